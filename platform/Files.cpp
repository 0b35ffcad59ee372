#include "Files.h"

#include "Cp1252.h"
#include "FilesDetail.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string Reason(int err) {
    return ErrnoText(err);
}

[[noreturn]] void Fail(std::string_view path, const char* operation, int err) {
    throw IoError(std::string(path), operation, Reason(err));
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The fault-injection switch.
struct FaultSwitch {
    std::uint64_t count = 0;
    std::uint64_t nth = 0; // 0: disarmed
    faults::Mode mode = faults::Mode::Fail;
    std::uint64_t span = 1; // FailThenHeal
    int err = EIO;
    bool killed = false;
};
FaultSwitch faultSwitch;
bool skipSyncs = false;
bool recording = false;
std::vector<faults::Recorded> recorded;
std::function<void(const faults::Recorded&)> observer;
bool observing = false; // the observer is running

std::string Absolute(std::string_view path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(NativePath(path)), ec).lexically_normal();
    std::string out = p.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

void Note(faults::Op op, std::string_view path, std::string_view to = {}) {
    if (!recording && (!observer || observing)) return;
    faults::Recorded r{op, Absolute(path), to.empty() ? std::string() : Absolute(to)};
    if (observer && !observing) {
        observing = true;
        struct Fine {
            ~Fine() { observing = false; }
        } fine;
        observer(r);
    }
    if (recording) recorded.push_back(std::move(r));
}

int Sync(int fd, std::string_view path, faults::Op op = faults::Op::SyncFile) {
    Note(op, path);
    return skipSyncs ? 0 : ::fsync(fd);
}

enum class Fault { None, Fail, Tear };

// Counts one operation; throws SimulatedKill where the process is to stop. Fail means the
// operation fails with faultSwitch.err; Tear that a write puts half its bytes, then stops.
Fault CountOperation(bool allocates = true) {
    FaultSwitch& f = faultSwitch;
    if (f.killed) throw SimulatedKill{};
    ++f.count;
    if (f.nth == 0 || f.count < f.nth) return Fault::None;
    switch (f.mode) {
    case faults::Mode::Fail:
        return f.count == f.nth ? Fault::Fail : Fault::None;
    case faults::Mode::FailFrom:
        return Fault::Fail;
    case faults::Mode::FullDisk:
        return allocates ? Fault::Fail : Fault::None;
    case faults::Mode::FailThenHeal:
        return f.count - f.nth < f.span ? Fault::Fail : Fault::None;
    case faults::Mode::Kill:
        f.killed = true;
        throw SimulatedKill{};
    case faults::Mode::TornKill:
        f.killed = true;
        return Fault::Tear;
    }
    return Fault::None;
}

// For operations that are not writes: a torn kill stops them like a kill.
bool FailsHere(bool allocates = true) {
    switch (CountOperation(allocates)) {
    case Fault::None:
        return false;
    case Fault::Fail:
        errno = faultSwitch.err;
        return true;
    case Fault::Tear:
        throw SimulatedKill{};
    }
    return false;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return UpperText1252(a) == UpperText1252(b);
}

// Writes all bytes to a descriptor, retrying short writes.
bool WriteAll(int fd, const void* data, std::size_t size, off_t offset, bool positioned) {
    const auto* p = static_cast<const char*>(data);
    switch (CountOperation()) {
    case Fault::None:
        break;
    case Fault::Fail:
        errno = faultSwitch.err;
        return false;
    case Fault::Tear: {
        const std::size_t half = size / 2;
        if (half > 0) {
            if (positioned)
                (void)!::pwrite(fd, p, half, offset);
            else
                (void)!::write(fd, p, half);
        }
        throw SimulatedKill{};
    }
    }
    while (size > 0) {
        const ssize_t n = positioned ? ::pwrite(fd, p, size, offset) : ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

} // namespace

namespace faults {

void Arm(std::uint64_t nth, Mode mode, int err, std::uint64_t span) {
    // Operations before the arm (a start-up, a setup) never shift the point it stops at.
    faultSwitch.count = 0;
    faultSwitch.nth = nth;
    faultSwitch.mode = mode;
    faultSwitch.span = span;
    faultSwitch.err = err;
    faultSwitch.killed = false;
}

void Disarm() {
    faultSwitch = FaultSwitch{};
}

std::uint64_t Count() {
    return faultSwitch.count;
}

void SkipDiskSyncs(bool skip) {
    skipSyncs = skip;
}

void Record(bool on) {
    recording = on;
    recorded.clear();
}

const std::vector<Recorded>& Recording() {
    return recorded;
}

void Observe(std::function<void(const Recorded&)> o) {
    observer = std::move(o);
}

} // namespace faults

std::string ErrnoText(int err) {
    switch (err) {
    case ENOENT:
        return "il file o la cartella non esiste";
    case ENOSPC:
        return "il disco è pieno";
    case EDQUOT:
        return "lo spazio disponibile sul disco è esaurito";
    case EACCES:
    case EPERM:
        return "accesso negato: mancano i permessi";
    case EROFS:
        return "il disco è di sola lettura";
    case EISDIR:
        return "è una cartella, non un file";
    case ENOTDIR:
        return "una parte del percorso non è una cartella";
    case EEXIST:
        return "il file esiste già";
    case EIO:
        return "errore di lettura o scrittura del disco";
    case ENAMETOOLONG:
        return "il nome del file è troppo lungo";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case EBUSY:
    case ETXTBSY:
        return "il file è in uso";
    case ENOTEMPTY:
        return "la cartella non è vuota";
    case ELOOP:
        return "il percorso passa per un collegamento simbolico che non viene seguito";
    case ENXIO:
    case ENODEV:
        return "non è un file su disco ma un dispositivo o una pipe";
    case EXDEV:
        return "il file non può essere spostato su un altro disco";
    case EWOULDBLOCK:
        return "il file o la cartella è in uso da parte di un altro programma";
    case EFBIG:
    case EOVERFLOW:
        return "il file è troppo grande";
    case EMLINK:
        return "la cartella contiene troppi elementi";
    case ENOTSUP:
        return "l'operazione non è possibile su questo disco";
    case EINVAL:
        return "il nome o l'operazione non è valida su questo disco";
    default:
        return std::strerror(err);
    }
}

IoError::IoError(std::string path, std::string operation, std::string reason)
    : std::runtime_error(operation + " " + NativePath(path) + ": " + reason),
      path_(std::move(path)), operation_(std::move(operation)), reason_(std::move(reason)) {}

std::string NativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out(dir);
    if (!IsSeparator(out.back())) out += '/';
    out += name;
    return out;
}

std::string ResolvePath(std::string_view path) {
    const std::string native = NativePath(path);
    std::error_code ec;
    if (native.empty() || fs::exists(fs::path(native), ec)) return native;

    // Walk the components, replacing each missing one by a case-insensitive match.
    std::string resolved;
    std::size_t pos = 0;
    if (native.front() == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= native.size()) {
        std::size_t next = native.find('/', pos);
        if (next == std::string::npos) next = native.size();
        const std::string part = native.substr(pos, next - pos);
        if (!part.empty()) {
            std::string candidate = resolved + part;
            if (!fs::exists(fs::path(candidate), ec) && part != "." && part != "..") {
                const fs::path dir = resolved.empty() ? fs::path(".") : fs::path(resolved);
                bool found = false;
                for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                    const std::string name = it->path().filename().string();
                    if (SameNameIgnoringCase(name, part)) {
                        candidate = resolved + name;
                        found = true;
                        break;
                    }
                }
                if (!found) return native;
            }
            resolved = candidate;
            if (next < native.size()) resolved += '/';
        }
        pos = next + 1;
    }
    return resolved;
}

bool FileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(ResolvePath(path)), ec);
}

bool DirectoryExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(fs::path(ResolvePath(path)), ec);
}

std::optional<std::vector<std::uint8_t>> ReadFileIfExists(std::string_view path) {
    auto file = BinaryFile::OpenIfExists(path, BinaryFile::Mode::ReadOnly);
    if (!file) return std::nullopt;
    return file->ReadAt(0, static_cast<std::size_t>(file->Size()));
}

std::vector<std::uint8_t> ReadWholeFile(std::string_view path) {
    BinaryFile file(path, BinaryFile::Mode::ReadOnly);
    return file.ReadAt(0, static_cast<std::size_t>(file.Size()));
}

namespace {

std::vector<std::uint8_t> ReadUpTo(const BinaryFile& file, std::uint64_t maxSize) {
    const std::uint64_t size = file.Size();
    if (size > maxSize)
        throw IoError(file.path(), "lettura",
                      "il file è troppo grande (" + std::to_string(size) +
                          " byte; il suo formato ne ammette al massimo " + std::to_string(maxSize) +
                          ")");
    return file.ReadAt(0, static_cast<std::size_t>(size));
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadFileIfExistsUpTo(std::string_view path,
                                                              std::uint64_t maxSize) {
    auto file = BinaryFile::OpenIfExists(path, BinaryFile::Mode::ReadOnly);
    if (!file) return std::nullopt;
    return ReadUpTo(*file, maxSize);
}

std::vector<std::uint8_t> ReadWholeFileUpTo(std::string_view path, std::uint64_t maxSize) {
    return ReadUpTo(BinaryFile(path, BinaryFile::Mode::ReadOnly), maxSize);
}

namespace {

// The temporaries of a target: its name, the mark ".talvo~", the writing process's id, a
// sequence number and a random number, then a check of the whole name before it. The process
// id is part of a new name, so processes forked from one another never pick the same one. No
// user's file carries the mark with a check that agrees: only such names are ever removed.
constexpr std::string_view kTempMark = ".talvo~";
// The temporaries of the earlier release: the target's name, ".tmp", digits and dashes. A
// user's file may carry such a name ("Offerta.tmp2026-12-18"): they are recognised, so that
// they are never taken for files of a job, but never removed.
constexpr std::string_view kEarlierTempMark = ".tmp";
constexpr std::size_t kCheckDigits = 8;

bool AllDigits(std::string_view t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The check of a temporary's name: 32 bits of FNV-1a over the program's own prefix and the
// name, in hexadecimal.
std::string CheckOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    const auto add = [&h](std::string_view t) {
        for (const char c : t) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
    };
    add("Talvo: file temporaneo\n");
    add(name);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kCheckDigits, '0');
    for (std::size_t i = kCheckDigits; i-- > 0; h >>= 4) out[i] = kHex[h & 15];
    return out;
}

std::string TemporaryNameOf(const std::string& target, std::uint64_t sequence,
                            std::uint64_t random) {
    const std::string name = target + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                             std::to_string(sequence) + "-" + std::to_string(random);
    return name + "-" + CheckOf(fs::path(name).filename().string());
}

// A name of the program's temporaries taken apart: the target's name and the writer's id.
struct Temporary {
    std::string_view target;
    pid_t pid = 0;
};

// The parts of a temporary's name; nullopt for every other name, and for one whose check does
// not agree.
std::optional<Temporary> ParseTemporary(std::string_view name) {
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    std::string_view tail = name.substr(mark + kTempMark.size());
    std::string_view parts[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t dash = tail.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        parts[i] = tail.substr(0, dash);
        tail.remove_prefix(dash + 1);
    }
    parts[3] = tail;
    for (int i = 0; i < 3; ++i)
        if (!AllDigits(parts[i])) return std::nullopt;
    if (parts[0].size() > 9 || parts[3].size() != kCheckDigits) return std::nullopt;
    const std::string_view checked = name.substr(0, name.size() - kCheckDigits - 1);
    if (CheckOf(checked) != parts[3]) return std::nullopt;
    Temporary t;
    t.target = name.substr(0, mark);
    t.pid = static_cast<pid_t>(std::stol(std::string(parts[0])));
    return t;
}

bool IsEarlierTemporaryName(std::string_view name) {
    const std::size_t mark = name.rfind(kEarlierTempMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view tail = name.substr(mark + kEarlierTempMark.size());
    return !tail.empty() && std::all_of(tail.begin(), tail.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// Whether a temporary was made by another process still running, which may be writing it at
// this moment.
bool MadeByAnotherLiveProcess(pid_t pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes from the directory open at `dirFd` the program's temporaries that `wanted` picks
// (given the name and its parts) and no running process is writing: regular files only, each
// by its name in that directory, so nothing found meanwhile can lead the removal elsewhere.
template <typename Wanted> std::size_t RemoveTemporariesIn(int dirFd, Wanted wanted) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return 0;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(list)) {
        const std::string_view name(e->d_name);
        if (const auto t = ParseTemporary(name); t && wanted(name, *t)) names.emplace_back(name);
    }
    ::closedir(list);
    std::size_t removed = 0;
    for (const std::string& name : names) {
        if (MadeByAnotherLiveProcess(ParseTemporary(name)->pid)) continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        removed += ::unlinkat(dirFd, name.c_str(), 0) == 0;
    }
    return removed;
}

// Leftovers of interrupted writes of the same target; other files are never touched.
void RemoveTemporariesOf(const fs::path& target, const std::string& keep) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string targetName = target.filename().string();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    RemoveTemporariesIn(fd, [&](std::string_view name, const Temporary& t) {
        return name != keep && t.target == targetName;
    });
    ::close(fd);
}

void SyncDirectoryOf(const std::string& target, std::string_view path) {
    const fs::path p(target);
    const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    if (FailsHere(false)) Fail(path, "scrittura", errno);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return; // the rename is done; a directory we cannot open is not a failed save
    const int rc = Sync(fd, dir, faults::Op::SyncDir);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a directory; only a real I/O failure counts.
    if (rc != 0 && err == EIO) Fail(path, "scrittura", err);
}

[[noreturn]] void FailReadOnly(std::string_view path) {
    throw IoError(std::string(path), "scrittura",
                  "il file è di sola lettura e non viene sostituito");
}

// Writes a new file through a temporary beside the target, renamed over it. `write` puts the
// contents into the temporary's descriptor and returns false with errno set on failure.
// `mode` is the new file's permissions when the target does not exist or is a link.
template <typename Writer>
void ReplaceAtomically(std::string_view path, mode_t mode, bool keepTargetMode, Writer write) {
    const std::string target = ResolvePath(path);
    // A file the user made read-only is not replaced, as desktop programs do. A link at the
    // target is replaced by the new file, so its own target is neither read nor written.
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (exists && (st.st_mode & 0222) == 0) FailReadOnly(path);
    if (exists && keepTargetMode) mode = st.st_mode & 07777;

    static std::mt19937_64 rng{std::random_device{}()};
    static std::uint64_t sequence = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = TemporaryNameOf(target, ++sequence, rng() % 1000000);
        // The temporary is never readable by more users than the file it replaces, not even
        // before its permissions are set or when the save is interrupted.
        fd = FailsHere()
                 ? -1
                 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0666);
        if (fd >= 0) Note(faults::Op::Create, temp);
        // A name taken (by a leftover or another process) is retried with the next one.
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) Fail(path, "creazione", errno);
    }
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(path, "scrittura", err);
    };
    ::fchmod(fd, mode);
    Note(faults::Op::Write, temp);
    if (!write(fd)) fail(errno);
    if (FailsHere() || Sync(fd, temp) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "scrittura", err);
    }
    if (FailsHere(false) || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "scrittura", err);
    }
    Note(faults::Op::Rename, temp, target);
    SyncDirectoryOf(target, path);
    RemoveTemporariesOf(fs::path(target), fs::path(temp).filename().string());
}

} // namespace

void WriteFileAtomic(std::string_view path, const void* data, std::size_t size) {
    ReplaceAtomically(path, 0644, true, [&](int fd) { return WriteAll(fd, data, size, 0, false); });
}

void WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    WriteFileAtomic(path, bytes.data(), bytes.size());
}

void WriteFileAtomic(std::string_view path, std::string_view bytes) {
    WriteFileAtomic(path, bytes.data(), bytes.size());
}

void RefuseReadOnly(std::string_view path) {
    struct stat st {};
    if (::lstat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & 0222) == 0)
        FailReadOnly(path);
}

int RemoveFile(std::string_view path) {
    const std::string p = ResolvePath(path);
    if (FailsHere(false)) return errno;
    if (::unlink(p.c_str()) != 0) return errno;
    Note(faults::Op::Remove, p);
    return 0;
}

void CopyFileKeepingDate(std::string_view from, std::string_view to) {
    const BinaryFile source(from, BinaryFile::Mode::ReadOnly);
    struct stat st {};
    if (::fstat(source.fd_, &st) != 0) Fail(from, "copia", errno);
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    try {
        ReplaceAtomically(to, st.st_mode & 07777, false, [&](int fd) {
            // In pieces: a large file is never held whole in memory.
            std::vector<std::uint8_t> piece(
                static_cast<std::size_t>(std::min<std::uint64_t>(size, std::uint64_t{1} << 20)));
            for (std::uint64_t done = 0; done < size;) {
                const std::size_t n =
                    static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - done));
                source.ReadAt(done, piece.data(), n);
                if (!WriteAll(fd, piece.data(), n, 0, false)) return false;
                done += n;
            }
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ::futimens(fd, times);
            return true;
        });
    } catch (const IoError& e) {
        throw IoError(e.path(), "copia", e.reason());
    }
}

bool IsTemporaryName(std::string_view name) {
    return ParseTemporary(name).has_value() || IsEarlierTemporaryName(name);
}

int RemoveDirectory(std::string_view path) {
    const std::string p = ResolvePath(path);
    if (FailsHere(false)) return errno;
    if (::rmdir(p.c_str()) != 0) return errno;
    Note(faults::Op::RemoveDir, p);
    return 0;
}

void SyncDirectory(std::string_view path) {
    const std::string p = ResolvePath(path);
    if (FailsHere(false)) Fail(path, "scrittura", errno);
    const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(path, "scrittura", errno);
    const int rc = Sync(fd, p, faults::Op::SyncDir);
    const int err = errno;
    ::close(fd);
    if (rc != 0 && err == EIO) Fail(path, "scrittura", err);
}

std::optional<FileStamp> StampOf(std::string_view path) {
    struct stat st {};
    if (::lstat(ResolvePath(path).c_str(), &st) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                       static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

void RenameFile(std::string_view from, std::string_view to) {
    const std::string src = ResolvePath(from);
    const std::string dst = NativePath(to);
    if (FailsHere(false)) Fail(from, "rinomina", errno);
    if (::rename(src.c_str(), dst.c_str()) != 0) Fail(from, "rinomina", errno);
    Note(faults::Op::Rename, src, dst);
}

void MakeDirectories(std::string_view path) {
    if (FailsHere()) Fail(path, "creazione cartella", errno);
    // The levels missing, outermost first; each is created, then put on disk in its parent,
    // so that what is written inside it later is never found without the directory.
    std::vector<fs::path> missing;
    std::error_code ec;
    fs::path p = fs::path(NativePath(path)).lexically_normal();
    if (!p.empty() && p.filename().empty()) p = p.parent_path();
    while (!p.empty() && !fs::exists(fs::symlink_status(p, ec))) {
        missing.push_back(p);
        const fs::path up = p.parent_path();
        if (up == p) break;
        p = up;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
            throw IoError(std::string(path), "creazione cartella", ErrnoText(errno));
        Note(faults::Op::MakeDir, it->string());
        const std::string parent =
            it->has_parent_path() ? it->parent_path().string() : std::string(".");
        const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            const int rc = Sync(fd, parent, faults::Op::SyncDir);
            const int err = errno;
            ::close(fd);
            if (rc != 0 && err == EIO)
                throw IoError(std::string(path), "creazione cartella", ErrnoText(err));
        }
    }
    if (!fs::is_directory(fs::path(NativePath(path)), ec))
        throw IoError(std::string(path), "creazione cartella", ErrnoText(ENOTDIR));
}

std::size_t RemoveStaleTemporaries(std::string_view dir) {
    const std::string d = ResolvePath(dir.empty() ? std::string_view(".") : dir);
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const std::size_t removed =
        RemoveTemporariesIn(fd, [](std::string_view, const Temporary&) { return true; });
    ::close(fd);
    return removed;
}

std::optional<DirectoryLock> DirectoryLock::Lock(std::string_view dir) {
    const std::string p = ResolvePath(dir);
    DirectoryLock lock;
    lock.fd_ = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock.fd_ < 0) Fail(dir, "apertura", errno);
    while (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return std::nullopt;
        Fail(dir, "apertura", errno);
    }
    return lock;
}

bool DirectoryLock::Holds(std::string_view dir) const {
    struct stat held {
    }, now{};
    if (::fstat(fd_, &held) != 0) return false;
    if (::lstat(ResolvePath(dir).c_str(), &now) != 0) return false;
    return S_ISDIR(now.st_mode) && held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

std::string ExecutableDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

namespace {

// A link where a file is to be written in place is replaced by a copy of the file it names,
// so the write stays inside the job's directory; the file outside is only read. A file with
// more than one hard link (a backup made with links) is copied the same way first: the write
// goes to a file of its own, and the other names keep the file as it was.
void ReplaceLinkForWriting(const std::string& p, std::string_view path) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return;
    if (S_ISLNK(st.st_mode)) {
        if (::stat(p.c_str(), &st) != 0) return; // dangling: the open says the file is missing
    } else if (!S_ISREG(st.st_mode) || st.st_nlink < 2) {
        return;
    }
    CopyFileKeepingDate(path, path);
}

} // namespace

BinaryFile::BinaryFile(std::string_view path, Mode mode) : path_(path) {
    const std::string p = mode == Mode::CreateOrTruncate ? NativePath(path) : ResolvePath(path);
    // Never waits on a pipe or a device: what opens is checked to be a regular file.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::CreateOrTruncate:
        flags |= O_RDWR | O_CREAT | O_NOFOLLOW;
        break;
    }
    if (mode == Mode::ReadWrite) {
        ReplaceLinkForWriting(p, path);
        flags |= O_NOFOLLOW;
    }
    if (mode != Mode::ReadOnly && FailsHere(mode == Mode::CreateOrTruncate))
        Fail(path, "apertura", errno);
    fd_ = ::open(p.c_str(), flags, 0644);
    if (fd_ < 0 && errno == ELOOP && mode == Mode::CreateOrTruncate) {
        // A link at the target is replaced by a new file, never written through.
        if (::unlink(p.c_str()) != 0) Fail(path, "apertura", errno);
        fd_ = ::open(p.c_str(), flags | O_EXCL, 0644);
    }
    if (fd_ < 0) Fail(path, "apertura", errno);
    RefuseNonRegular();
    if (mode == Mode::CreateOrTruncate) {
        // Truncated only once it is known to be a file of its own: a name with other hard
        // links is replaced by a new file, and the others keep theirs whole.
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && st.st_nlink > 1) {
            ::close(fd_);
            fd_ = -1;
            if (::unlink(p.c_str()) != 0) Fail(path, "apertura", errno);
            fd_ = ::open(p.c_str(), flags | O_EXCL, st.st_mode & 0777);
            if (fd_ < 0) Fail(path, "apertura", errno);
            RefuseNonRegular();
        }
        if (::ftruncate(fd_, 0) != 0) {
            const int err = errno;
            ::close(fd_);
            fd_ = -1;
            Fail(path, "apertura", err);
        }
        Note(faults::Op::Create, p);
        Note(faults::Op::Truncate, p);
    } else if (mode == Mode::ReadWrite) {
        RefuseSharedForWriting();
    }
}

// A file opened for writing in place that has other hard links still (one made since it was
// copied for the write) is not written: the write would change the others too.
void BinaryFile::RefuseSharedForWriting() {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_nlink <= 1) return;
    ::close(fd_);
    fd_ = -1;
    throw IoError(path_, "apertura",
                  "il file ha altri collegamenti fisici (hard link) e non viene scritto, per "
                  "non cambiare anche gli altri");
}

// open() succeeds on a directory for reading, and on a pipe or a device: none is a file of
// ours, and reading a pipe could wait for ever.
void BinaryFile::RefuseNonRegular() {
    struct stat st {};
    const bool stat = ::fstat(fd_, &st) == 0;
    const int err = errno;
    if (stat && S_ISREG(st.st_mode)) {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return;
    }
    ::close(fd_);
    fd_ = -1;
    if (!stat) Fail(path_, "apertura", err);
    if (S_ISDIR(st.st_mode)) Fail(path_, "apertura", EISDIR);
    throw IoError(path_, "apertura",
                  "non è un file normale (è una pipe, un dispositivo o un socket) e non viene "
                  "letto né scritto");
}

std::optional<BinaryFile> BinaryFile::OpenIfExists(std::string_view path, Mode mode) {
    BinaryFile file;
    file.path_ = std::string(path);
    const std::string p = ResolvePath(path);
    int flags = O_CLOEXEC | O_NONBLOCK | (mode == Mode::ReadOnly ? O_RDONLY : O_RDWR);
    if (mode != Mode::ReadOnly) {
        ReplaceLinkForWriting(p, path);
        flags |= O_NOFOLLOW;
    }
    if (mode != Mode::ReadOnly && FailsHere(false)) Fail(path, "apertura", errno);
    file.fd_ = ::open(p.c_str(), flags);
    if (file.fd_ < 0) {
        if (errno == ENOENT) return std::nullopt;
        // A dangling link, for writing, is no file either.
        if (errno == ELOOP && mode != Mode::ReadOnly) {
            struct stat st {};
            if (::stat(p.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
            errno = ELOOP;
        }
        Fail(path, "apertura", errno);
    }
    file.RefuseNonRegular();
    if (mode != Mode::ReadOnly) file.RefuseSharedForWriting();
    return file;
}

BinaryFile::~BinaryFile() {
    if (fd_ >= 0) ::close(fd_);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

std::uint64_t BinaryFile::Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(path_, "lettura", errno);
    return static_cast<std::uint64_t>(st.st_size);
}

void BinaryFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    auto* p = static_cast<char*>(buffer);
    auto pos = static_cast<off_t>(offset);
    while (size > 0) {
        const ssize_t n = ::pread(fd_, p, size, pos);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path_, "lettura", errno);
        }
        if (n == 0) throw IoError(path_, "lettura", "fine del file inattesa");
        p += n;
        size -= static_cast<std::size_t>(n);
        pos += n;
    }
}

std::vector<std::uint8_t> BinaryFile::ReadAt(std::uint64_t offset, std::size_t size) const {
    std::vector<std::uint8_t> out(size);
    ReadAt(offset, out.data(), size);
    return out;
}

void BinaryFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    Note(faults::Op::Write, path_);
    if (!WriteAll(fd_, data, size, static_cast<off_t>(offset), true))
        Fail(path_, "scrittura", errno);
}

void BinaryFile::WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
    WriteAt(offset, bytes.data(), bytes.size());
}

void BinaryFile::Truncate(std::uint64_t size) {
    if (FailsHere()) Fail(path_, "scrittura", errno);
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) Fail(path_, "scrittura", errno);
    Note(faults::Op::Truncate, path_);
}

void BinaryFile::Flush() {
    if (FailsHere()) Fail(path_, "scrittura", errno);
    if (Sync(fd_, path_) != 0) Fail(path_, "scrittura", errno);
}

// The fault switch and the record, for the file operations of the other files of this layer.
namespace detail {

bool FailsHere(bool allocates) {
    return platform::FailsHere(allocates);
}

void Note(faults::Op op, std::string_view path, std::string_view to) {
    platform::Note(op, path, to);
}

int Sync(int fd, std::string_view path, faults::Op op) {
    return platform::Sync(fd, path, op);
}

} // namespace detail

} // namespace platform
