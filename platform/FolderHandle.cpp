#include "FolderHandle.h"

#include "Files.h"
#include "FilesDetail.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A name of one entry: no separator, neither "." nor "..".
bool NomeSemplice(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

[[noreturn]] void Fail(const std::string& path, const char* operation, int err) {
    throw IoError(path, operation, ErrnoText(err));
}

// Opens `name` relative to `dir` (AT_FDCWD: a path) as a directory, the last name never
// followed; -1 with errno ENOENT when nothing is there.
int OpenDirectory(int dir, const std::string& name, const std::string& path) {
    int fd;
    do {
        fd = ::openat(dir, name.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return fd;
    const int err = errno;
    if (err == ENOENT) return -1;
    // O_NOFOLLOW on a link gives ELOOP, O_DIRECTORY on one ENOTDIR: say which it is.
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        Fail(path, "apertura cartella", ELOOP);
    Fail(path, "apertura cartella", err);
}

} // namespace

std::optional<FolderHandle> FolderHandle::Open(std::string_view path) {
    std::string p = ResolvePath(path);
    // The folder itself, not the one a link at its name points to: no separator at the end,
    // which would follow it.
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty()) p = ".";
    const int fd = OpenDirectory(AT_FDCWD, p, std::string(path));
    if (fd < 0) return std::nullopt;
    return FolderHandle(fd, p);
}

std::optional<FolderHandle> FolderHandle::OpenSub(std::string_view name) const {
    const std::string path = PathOf(name);
    if (!NomeSemplice(name)) Fail(path, "apertura cartella", EINVAL);
    const int fd = OpenDirectory(fd_, std::string(name), path);
    if (fd < 0) return std::nullopt;
    return FolderHandle(fd, path);
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

std::string FolderHandle::PathOf(std::string_view name) const {
    return JoinPath(path_, name);
}

FolderHandle::Kind FolderHandle::KindOf(std::string_view name) const {
    struct stat st {};
    if (!NomeSemplice(name) ||
        ::fstatat(fd_, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Directory;
    return Kind::Other;
}

std::vector<std::string> FolderHandle::Names() const {
    // The listing reads through a descriptor of its own, so this handle's stays as it is.
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(path_, "lettura cartella", errno);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        Fail(path_, "lettura cartella", err);
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
        errno = 0;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0) Fail(path_, "lettura cartella", err);
    std::sort(names.begin(), names.end());
    return names;
}

int FolderHandle::Remove(std::string_view name) const {
    if (!NomeSemplice(name)) return EINVAL;
    if (detail::FailsHere(false)) return errno;
    if (::unlinkat(fd_, std::string(name).c_str(), 0) != 0) return errno;
    detail::Note(faults::Op::Remove, PathOf(name));
    return 0;
}

int FolderHandle::RemoveDirectory(std::string_view name) const {
    if (!NomeSemplice(name)) return EINVAL;
    if (detail::FailsHere(false)) return errno;
    if (::unlinkat(fd_, std::string(name).c_str(), AT_REMOVEDIR) != 0) return errno;
    detail::Note(faults::Op::RemoveDir, PathOf(name));
    return 0;
}

void FolderHandle::Sync() const {
    if (detail::FailsHere(false)) Fail(path_, "scrittura", errno);
    const int rc = detail::Sync(fd_, path_, faults::Op::SyncDir);
    const int err = errno;
    // Some file systems cannot sync a directory; only a real I/O failure counts.
    if (rc != 0 && err == EIO) Fail(path_, "scrittura", err);
}

} // namespace platform
