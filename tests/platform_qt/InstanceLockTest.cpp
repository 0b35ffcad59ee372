#include "platform/qt/InstanceLock.h"

#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using platform::qt::InstanceLock;

// A second copy on the same tree finds the lock taken; a lock left by a copy that died is
// taken over; a directory that does not exist gives no lock and is not created.
TEST(InstanceLock, OneCopyPerTreeAndStaleLocksAreTakenOver) {
    TempDir dir;
    {
        InstanceLock prima(dir.path());
        ASSERT_EQ(prima.TryLock(), InstanceLock::Result::Taken);
        InstanceLock seconda(dir.path());
        EXPECT_EQ(seconda.TryLock(), InstanceLock::Result::AlreadyRunning);
        EXPECT_TRUE(std::filesystem::exists(prima.Path()));
    }
    // Released at the end of the first copy.
    EXPECT_FALSE(std::filesystem::exists(dir / InstanceLock::FileName));

    // A copy killed while holding the lock leaves it behind.
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        auto* blocco = new InstanceLock(dir.path()); // never released: the process dies
        ::_exit(blocco->TryLock() == InstanceLock::Result::Taken ? 0 : 1);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    ASSERT_TRUE(std::filesystem::exists(dir / InstanceLock::FileName));
    InstanceLock dopo(dir.path());
    EXPECT_EQ(dopo.TryLock(), InstanceLock::Result::Taken);

    InstanceLock altrove(dir / "manca/");
    EXPECT_EQ(altrove.TryLock(), InstanceLock::Result::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(dir / "manca"));
}
