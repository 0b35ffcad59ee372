#pragma once
// One running copy of the program per working tree: a lock file in the jobs directory, held
// while the program runs. A lock left by a copy that ended without releasing it (a crash, a
// kill) belongs to no running process and is taken over.

#include <QLockFile>

#include <memory>
#include <string>

namespace platform::qt {

class InstanceLock {
public:
    // The lock file's name inside the directory.
    static constexpr const char* FileName = ".talvo.lock";

    explicit InstanceLock(const std::string& directory);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Taken,          // this copy holds the lock until it ends
        AlreadyRunning, // another running copy holds it
        Unavailable     // the lock file cannot be made (directory missing or not writable)
    };
    // Tries once, without waiting.
    Result TryLock();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace platform::qt
