#include "Files.h"

#include "Cp1252.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void Fail(std::string_view path, const char* operation, int err) {
    throw IoError(std::string(path), operation, Reason(err));
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return UpperText1252(a) == UpperText1252(b);
}

// Writes all bytes to a descriptor, retrying short writes.
bool WriteAll(int fd, const void* data, std::size_t size, off_t offset, bool positioned) {
    const auto* p = static_cast<const char*>(data);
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

IoError::IoError(std::string path, std::string operation, std::string reason)
    : std::runtime_error(operation + " " + path + ": " + reason), path_(std::move(path)),
      operation_(std::move(operation)), reason_(std::move(reason)) {}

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

void WriteFileAtomic(std::string_view path, const void* data, std::size_t size) {
    const std::string target = ResolvePath(path);
    static std::mt19937_64 rng{std::random_device{}()};
    const std::string temp = target + ".tmp" + std::to_string(rng() % 1000000);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Fail(path, "creazione", errno);
    if (!WriteAll(fd, data, size, 0, false) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(path, "scrittura", err);
    }
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "scrittura", err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "scrittura", err);
    }
}

void WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    WriteFileAtomic(path, bytes.data(), bytes.size());
}

void WriteFileAtomic(std::string_view path, std::string_view bytes) {
    WriteFileAtomic(path, bytes.data(), bytes.size());
}

int RemoveFile(std::string_view path) {
    const std::string p = ResolvePath(path);
    if (::unlink(p.c_str()) != 0) return errno;
    return 0;
}

void CopyFileKeepingDate(std::string_view from, std::string_view to) {
    const std::string src = ResolvePath(from);
    const std::string dst = ResolvePath(to);
    std::error_code ec;
    fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
    if (ec) throw IoError(std::string(from), "copia", ec.message());
    const auto time = fs::last_write_time(src, ec);
    if (!ec) fs::last_write_time(dst, time, ec);
    if (ec) throw IoError(std::string(to), "copia", ec.message());
}

void RenameFile(std::string_view from, std::string_view to) {
    const std::string src = ResolvePath(from);
    const std::string dst = NativePath(to);
    if (::rename(src.c_str(), dst.c_str()) != 0) Fail(from, "rinomina", errno);
}

void MakeDirectories(std::string_view path) {
    std::error_code ec;
    fs::create_directories(fs::path(NativePath(path)), ec);
    if (ec) throw IoError(std::string(path), "creazione cartella", ec.message());
}

std::string ExecutableDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

BinaryFile::BinaryFile(std::string_view path, Mode mode) : path_(path) {
    const std::string p = mode == Mode::CreateOrTruncate ? NativePath(path) : ResolvePath(path);
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadOnly: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::CreateOrTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    fd_ = ::open(p.c_str(), flags, 0644);
    if (fd_ < 0) Fail(path, "apertura", errno);
    RefuseDirectory();
}

// open() succeeds on a directory for reading; a directory is never a file of ours.
void BinaryFile::RefuseDirectory() {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        Fail(path_, "apertura", EISDIR);
    }
}

std::optional<BinaryFile> BinaryFile::OpenIfExists(std::string_view path, Mode mode) {
    BinaryFile file;
    file.path_ = std::string(path);
    const std::string p = ResolvePath(path);
    const int flags = O_CLOEXEC | (mode == Mode::ReadOnly ? O_RDONLY : O_RDWR);
    file.fd_ = ::open(p.c_str(), flags);
    if (file.fd_ < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail(path, "apertura", errno);
    }
    file.RefuseDirectory();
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
    if (!WriteAll(fd_, data, size, static_cast<off_t>(offset), true))
        Fail(path_, "scrittura", errno);
}

void BinaryFile::WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
    WriteAt(offset, bytes.data(), bytes.size());
}

void BinaryFile::Truncate(std::uint64_t size) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) Fail(path_, "scrittura", errno);
}

void BinaryFile::Flush() {
    if (::fsync(fd_) != 0) Fail(path_, "scrittura", errno);
}

} // namespace platform
