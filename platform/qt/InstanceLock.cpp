#include "InstanceLock.h"

#include "platform/Files.h"

#include <QString>

namespace platform::qt {

InstanceLock::InstanceLock(const std::string& directory)
    : path_(JoinPath(NativePath(directory), FileName)),
      lock_(std::make_unique<QLockFile>(QString::fromStdString(path_))) {
    // Only a lock of a process that no longer runs is stale, however old it is.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::TryLock() {
    if (lock_->tryLock(0)) return Result::Taken;
    return lock_->error() == QLockFile::LockFailedError ? Result::AlreadyRunning
                                                        : Result::Unavailable;
}

} // namespace platform::qt
