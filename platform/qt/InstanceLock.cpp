#include "InstanceLock.h"

#include "platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::qt {

namespace {

// What is at the name changed under the start this many times in a row: someone keeps
// changing it, and the start goes on without a lock rather than wait.
constexpr int kTentativi = 16;

bool StessoFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the entry at the name is, still, the file open as fd.
bool AlNome(int dir, int fd) {
    struct stat aperto {
    }, ora{};
    return ::fstat(fd, &aperto) == 0 &&
           ::fstatat(dir, InstanceLock::FileName, &ora, AT_SYMLINK_NOFOLLOW) == 0 &&
           StessoFile(aperto, ora);
}

int Blocca(int fd) {
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

// The lock file's content, which only tells who holds it: the process number, the program
// and the computer, one a line.
std::string Contenuto() {
    char computer[256] = {};
    if (::gethostname(computer, sizeof computer - 1) != 0) computer[0] = '\0';
    return std::to_string(::getpid()) + "\ntalvo\n" + computer + "\n";
}

// The holder as its lock file says, for the message: "" when the file says nothing usable
// (a copy still writing it, or a file that is no lock of this program's).
std::string Detentore(int fd) {
    char buf[256];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    std::string_view testo(buf, static_cast<std::size_t>(n));
    std::string_view righe[3];
    for (std::string_view& riga : righe) {
        const auto fine = testo.find('\n');
        if (fine == std::string_view::npos) return {};
        riga = testo.substr(0, fine);
        testo.remove_prefix(fine + 1);
    }
    const auto soloDi = [](std::string_view t, std::string_view ammessi) {
        return !t.empty() && t.size() <= 64 && t.find_first_not_of(ammessi) == t.npos;
    };
    if (!soloDi(righe[0], "0123456789")) return {};
    std::string detentore = "nel processo " + std::string(righe[0]);
    if (soloDi(righe[2], "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-_"))
        detentore += " del computer " + std::string(righe[2]);
    return detentore;
}

} // namespace

InstanceLock::InstanceLock(const std::string& directory)
    : directory_(NativePath(directory)), path_(JoinPath(directory_, FileName)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        // Removed while still locked, and only when the name is still this file: a copy that
        // opened it meanwhile finds, once it has the lock, that the name is no longer it.
        if (AlNome(dir_, fd_)) ::unlinkat(dir_, FileName, 0);
        ::close(fd_);
    }
    if (dir_ >= 0) ::close(dir_);
}

InstanceLock::Result InstanceLock::TryLock() {
    if (fd_ >= 0) return Result::Taken;
    detail_.clear();
    if (dir_ < 0) {
        dir_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir_ < 0) return Result::Unavailable;
    }
    for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
        struct stat st {};
        if (::fstatat(dir_, FileName, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
            if (S_ISDIR(st.st_mode)) {
                detail_ = "c'è una cartella";
                return Result::NotAFile;
            }
            // The entry goes, not what it names.
            if (::unlinkat(dir_, FileName, 0) != 0 && errno != ENOENT) {
                detail_ = "c'è qualcosa che non è un file e che non si può togliere (" +
                          ErrnoText(errno) + ")";
                return Result::NotAFile;
            }
            continue;
        }
        // Never waits on what opens: a pipe or a device put there meanwhile is refused below.
        constexpr int kModo = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        bool scrivibile = true;
        int fd = ::openat(dir_, FileName, O_RDWR | O_CREAT | kModo, 0644);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // Another user's lock file, or a read-only one: locked as it is, not written.
            scrivibile = false;
            fd = ::openat(dir_, FileName, O_RDONLY | kModo);
        }
        if (fd < 0) {
            // Changed since it was looked at (a link, a folder, a pipe without reader).
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENOENT) {
                if (errno == ENOENT && !scrivibile) return Result::Unavailable;
                continue;
            }
            return Result::Unavailable;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        if (const int err = Blocca(fd); err != 0) {
            if (err == EWOULDBLOCK) detail_ = Detentore(fd);
            ::close(fd);
            return err == EWOULDBLOCK ? Result::AlreadyRunning : Result::Unavailable;
        }
        // Removed or replaced by its holder's release between the open and the lock.
        if (!AlNome(dir_, fd)) {
            ::close(fd);
            continue;
        }
        // A second name of another file (a backup made with hard links, taken while a copy
        // ran): the name goes and the lock gets a file of its own, never writing into the
        // other. Held meanwhile, so that a copy that opened it finds the name gone.
        if (::fstat(fd, &st) == 0 && st.st_nlink > 1) {
            if (::unlinkat(dir_, FileName, 0) == 0) {
                ::close(fd);
                continue;
            }
            scrivibile = false;
        }
        if (scrivibile) {
            const std::string testo = Contenuto();
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t n = ::pwrite(fd, testo.data(), testo.size(), 0);
            }
        }
        fd_ = fd;
        return Result::Taken;
    }
    return Result::Unavailable;
}

std::string InstanceLock::Refusal(Result result) const {
    switch (result) {
    case Result::AlreadyRunning:
        return "Il programma è già in esecuzione su questa cartella di lavoro (" + directory_ +
               ")" + (detail_.empty() ? "" : ", " + detail_) +
               ".\rChiudere l'altra copia prima di avviarne una nuova.";
    case Result::NotAFile:
        return "Al posto del file di blocco \"" + path_ + "\" " + detail_ +
               ": il programma non può sapere se un'altra sua copia è in esecuzione su questa "
               "cartella di lavoro.\rTogliere \"" +
               path_ + "\" e avviare di nuovo il programma.";
    case Result::Taken:
    case Result::Unavailable:
        break;
    }
    return {};
}

} // namespace platform::qt
