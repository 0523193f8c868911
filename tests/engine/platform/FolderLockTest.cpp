// One game at a time on a data folder: nothing done to the folder's files frees the lock, and a
// holder that dies frees it at once.
#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sw_lock_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FolderLockTest, NoFileDeletedOrPutInTheFolderFreesAHeldLock) {
    FolderLock running;
    ASSERT_EQ(running.TryLock(dir), FolderLock::Result::Held);
    std::ofstream(dir / "siegeworks.lock") << "";
    FolderLock second;
    EXPECT_EQ(second.TryLock(dir), FolderLock::Result::Busy);
    // What a lock file could be freed by: deleted, or a folder of its name in its place.
    fs::remove(dir / "siegeworks.lock");
    EXPECT_EQ(second.TryLock(dir), FolderLock::Result::Busy);
    fs::create_directories(dir / "siegeworks.lock");
    EXPECT_EQ(second.TryLock(dir), FolderLock::Result::Busy);
    EXPECT_FALSE(second.IsHeld());
    running.Unlock();
    EXPECT_EQ(second.TryLock(dir), FolderLock::Result::Held);
    FolderLock inner;
    EXPECT_EQ(inner.TryLock(dir / "new" / "folder"), FolderLock::Result::Held);  // made when missing
}

TEST_F(FolderLockTest, AKilledHolderNeverBlocks) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FolderLock lock;
        const char held = lock.TryLock(dir) == FolderLock::Result::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'y');
    FolderLock second;
    EXPECT_EQ(second.TryLock(dir), FolderLock::Result::Busy);
    ::kill(holder, SIGKILL);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_EQ(second.TryLock(dir), FolderLock::Result::Held);
}

}  // namespace
