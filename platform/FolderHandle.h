#pragma once
// A directory opened once, never through a link at its own name, whose entries are then reached
// through the handle: a link, or another folder, put at its path afterwards redirects nothing
// done through it. For the removals inside folders the program finds (which may not be its
// own): a check of what a folder holds and the removals that follow act on one directory.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FolderHandle {
public:
    // The directory at `path` (a link among the directories above it is followed, as for any
    // path); nullopt when nothing is at the path. A link, a file or anything else but a
    // directory at the path itself is refused with IoError, as is a directory that cannot be
    // opened.
    static std::optional<FolderHandle> Open(std::string_view path);
    // The subdirectory `name` of this one, opened the same way.
    std::optional<FolderHandle> OpenSub(std::string_view name) const;

    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The path it was opened at, for messages.
    const std::string& path() const { return path_; }
    // The path of its entry `name`, for messages.
    std::string PathOf(std::string_view name) const;

    // What an entry is, the entry itself (a link is not followed).
    enum class Kind { Missing, File, Directory, Other };
    Kind KindOf(std::string_view name) const;
    // The names of its entries, sorted. Throws IoError.
    std::vector<std::string> Names() const;

    // Removes the entry `name`, not a directory (a link goes as the link). Returns 0 or the
    // system's error number; counted, failed and recorded as RemoveFile is.
    int Remove(std::string_view name) const;
    // Removes the empty subdirectory `name`; a link there is not a directory (ENOTDIR).
    // Returns 0 or the system's error number, as RemoveDirectory.
    int RemoveDirectory(std::string_view name) const;
    // Puts its entries on disk, as SyncDirectory. Throws IoError.
    void Sync() const;

private:
    FolderHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

} // namespace platform
