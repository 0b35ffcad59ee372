#pragma once
// One running copy of the program per working tree: a lock file in the jobs directory, held
// while the program runs.
//
// The lock is the kernel's lock on the open file (flock), which ends with the process that
// holds it: a lock file left by a copy that died, one made empty by a copy killed while
// creating it, or one brought from another computer with the jobs folder holds nothing and is
// taken over, whatever it says. The file is opened without waiting and without following
// links; what is at its name and is no file of its own (a link, dangling or not, a pipe, a
// socket, a device, a second name of another file) is replaced by a file of its own, as a
// write replaces a link, never touching what it names. A folder at the name is not removed:
// the start is refused, naming it. Nothing found at the name makes the start wait.

#include <string>

namespace platform::qt {

class InstanceLock {
public:
    // The lock file's name inside the directory.
    static constexpr const char* FileName = ".talvo.lock";

    explicit InstanceLock(const std::string& directory);
    // Releases the lock, removing its file.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Taken,          // this copy holds the lock until it ends
        AlreadyRunning, // a running copy holds it
        NotAFile,       // a folder (or something that cannot be removed) is at the lock's name
        Unavailable     // no lock can be made here (directory missing or read-only, a file
                        // system without locks)
    };
    // Tries once, without waiting.
    Result TryLock();

    // The Italian message that ends the start for a result; empty when the program goes on.
    std::string Refusal(Result result) const;

    const std::string& Path() const { return path_; }

private:
    std::string directory_;
    std::string path_;
    int dir_ = -1; // the jobs directory, where the lock file is looked up and removed
    int fd_ = -1;  // the lock file, locked
    // Who holds the lock, as its file says (AlreadyRunning), or why what is at its name
    // stays (NotAFile).
    std::string detail_;
};

} // namespace platform::qt
