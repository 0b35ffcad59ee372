#pragma once
// Files and paths.
//
// Paths are UTF-8 and may use '\' or '/' as separators: the program builds its file names as
// a directory prefix plus a name, the way its settings give them. A failing open, read or
// write throws IoError. Only a file that does not exist counts as missing; any other failure
// is an error and never a reason to create, truncate or overwrite.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IoError : public std::runtime_error {
public:
    IoError(std::string path, std::string operation, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& operation() const { return operation_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string operation_;
    std::string reason_;
};

// The system's reason for an error number, in Italian for the errors a user meets with files
// (full or read-only disk, permissions, missing or misplaced names); others keep the
// system's text.
std::string ErrnoText(int err);

// The path with every '\' turned into '/'.
std::string NativePath(std::string_view path);

// Joins a directory prefix and a name: the prefix is used as it is when it already ends with
// a separator, otherwise one '/' is put between them. An empty prefix gives the name.
std::string JoinPath(std::string_view dir, std::string_view name);

// The path of an existing file or directory: the path itself when it exists, otherwise the
// first entry of each directory level whose name matches case-insensitively. When nothing
// matches, the native form of the path is returned, so a later create uses the given spelling.
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

// Whole-file reads. ReadFileIfExists gives nullopt only when the file does not exist.
std::optional<std::vector<std::uint8_t>> ReadFileIfExists(std::string_view path);
std::vector<std::uint8_t> ReadWholeFile(std::string_view path);
// The same for a file whose format allows at most maxSize bytes: a larger file is refused
// with IoError before anything is read.
std::optional<std::vector<std::uint8_t>> ReadFileIfExistsUpTo(std::string_view path,
                                                              std::uint64_t maxSize);
std::vector<std::uint8_t> ReadWholeFileUpTo(std::string_view path, std::uint64_t maxSize);

// Writes the whole file through a temporary file beside it that is renamed over the target,
// so an interrupted write leaves the old file intact. A symbolic link at the target is
// replaced by the file, never written through; other hard links of the target keep the old
// file, since the new one is another.
void WriteFileAtomic(std::string_view path, const void* data, std::size_t size);
void WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes);
void WriteFileAtomic(std::string_view path, std::string_view bytes);

// Refuses a file the user made read-only (no write permission for anyone), which a write
// replacing it leaves as it is: IoError naming the file. Judged on the permissions, so it
// holds for every user, the administrator too. Nothing for a missing file or a link.
void RefuseReadOnly(std::string_view path);

// Deletes a file. Returns 0 on success, otherwise the system's error number.
int RemoveFile(std::string_view path);

// Copies a file, keeping its modification time and permissions. The copy is written as
// WriteFileAtomic writes: an interrupted copy leaves the target as it was, and a link at the
// target is replaced, never written through. Throws IoError.
void CopyFileKeepingDate(std::string_view from, std::string_view to);

// Whether a file name is one of the temporary names WriteFileAtomic and CopyFileKeepingDate
// write before their rename (the target's name, ".talvo~", the writer's process id, two
// numbers and a check of the name), or one the earlier release wrote (the target's name,
// ".tmp", then digits and dashes). Such names are never taken for files of a job.
bool IsTemporaryName(std::string_view name);

// Removes an empty directory. Returns 0 on success, otherwise the system's error number.
int RemoveDirectory(std::string_view path);

// Puts the entries of a directory (renames and deletions in it) on disk. Throws IoError.
void SyncDirectory(std::string_view path);

// The size and modification time of a file itself (a link is not followed).
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(std::string_view path);

// Renames a file. Throws IoError.
void RenameFile(std::string_view from, std::string_view to);

// Creates a directory and its parents; each directory created is put on disk in its parent.
// Throws IoError.
void MakeDirectories(std::string_view path);

// Removes from a directory the temporaries that interrupted writes of this program left
// (regular files whose names carry the mark and check of WriteFileAtomic's, made by a process
// that is no longer running). Every other file stays, the earlier release's temporaries too:
// their names are ones a user's file may have. Returns how many went.
std::size_t RemoveStaleTemporaries(std::string_view dir);

// An exclusive lock on a directory, held while the object lives; a process that ends drops
// its locks. Lock gives nullopt when another holder has it, and throws IoError when the
// directory cannot be opened.
class DirectoryLock {
public:
    static std::optional<DirectoryLock> Lock(std::string_view dir);
    // Whether the directory locked is the one at the path now (not removed or replaced).
    bool Holds(std::string_view dir) const;
    ~DirectoryLock();
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    DirectoryLock() = default;
    int fd_ = -1;
};

// Directory of the running executable, with a trailing '/'.
std::string ExecutableDirectory();

// Fault injection, for tests only. The file layer counts its operations that change the disk
// or may create a file (an open for writing, a write, a truncation, a sync, a rename, a
// deletion, a copy, a directory creation). Armed, it makes the Nth of them fail with a chosen
// error number (Fail: that one only; FailFrom: that one and every later one; FullDisk: that one
// and every later one that may take space, as a real full disk fails writes, creations and
// syncs but still renames and removes; FailThenHeal: that one and the span - 1 after it, as a
// disk error that lasts through a retry and then goes away, the later ones working again),
// or stops there as if the process had been killed (Kill: the operation is not done; TornKill:
// a write puts only its first half on disk): SimulatedKill is thrown, nothing is cleaned up,
// and every later operation stops the same way until the switch is disarmed.
namespace faults {
enum class Mode { Fail, FailFrom, FullDisk, Kill, TornKill, FailThenHeal };
// Restarts the count: nth counts from the first operation after the arm. span: how many
// operations FailThenHeal fails.
void Arm(std::uint64_t nth, Mode mode, int err = 5 /* EIO */, std::uint64_t span = 1);
// Disarms the switch and restarts the count.
void Disarm();
// Operations counted since the last Disarm.
std::uint64_t Count();
// Syncs to disk are counted but not made, for tests that run a command thousands of times
// (a simulated kill loses nothing that is not on disk). Disarm leaves it as it is.
void SkipDiskSyncs(bool skip);

// What the file layer did to the disk, in order, while recording is on: the changes the
// operations above count, and the syncs of files and directories, counted or not, so a test
// can see what was on disk before each step of a switch. Paths are absolute.
enum class Op { Create, Write, Truncate, SyncFile, Rename, Remove, MakeDir, RemoveDir, SyncDir };
struct Recorded {
    Op op;
    std::string path;
    std::string to; // the new name of a rename
};
// Starts (clearing what was recorded) or stops recording.
void Record(bool on);
const std::vector<Recorded>& Recording();
// Calls `observer` after each change the file layer makes, as Recording would list it, whether
// recording is on or not, so a test can act at a chosen point of a command (the observer's own
// file operations are not observed); an empty one stops it.
void Observe(std::function<void(const Recorded&)> observer);
} // namespace faults

// What a simulated kill throws; deliberately not a std::exception.
struct SimulatedKill {};

// A binary file opened for random access, closed by its destructor.
class BinaryFile {
public:
    enum class Mode {
        ReadOnly,  // must exist
        ReadWrite, // must exist
        CreateOrTruncate
    };

    BinaryFile(std::string_view path, Mode mode);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;

    // Opens an existing file, or returns nullopt when it does not exist. Only a regular file
    // opens: a directory, a pipe or a device is refused with IoError, never waited on. Opened
    // for writing, a symbolic link at the path is first replaced by a copy of the file it
    // names, so the write never reaches outside, and so is a file with other hard links, so
    // the write never reaches them; created or truncated, such a name gets a new file.
    static std::optional<BinaryFile> OpenIfExists(std::string_view path, Mode mode);

    const std::string& path() const { return path_; }
    std::uint64_t Size() const;
    // Reads exactly size bytes at offset; a short read throws IoError.
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const;
    std::vector<std::uint8_t> ReadAt(std::uint64_t offset, std::size_t size) const;
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    void WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes);
    void Truncate(std::uint64_t size);
    void Flush();

private:
    friend void CopyFileKeepingDate(std::string_view from, std::string_view to);
    BinaryFile() = default;
    void RefuseNonRegular();
    void RefuseSharedForWriting();
    int fd_ = -1;
    std::string path_;
};

} // namespace platform
