// The installation folder's lock: held against other processes and other spellings of the
// folder, released when its holder ends.
#include "setup/install/InstallLock.h"

#include "platform/rtl/Exceptions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether another process gets the lock on Folder (0: it does, 1: it is busy).
int LockInChild(const std::string& Folder)
{
    pid_t pid = fork();
    if (pid == 0) _exit(TInstallLock(Folder).Locked() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(InstallLock, OneInstallationPerFolder)
{
    zt_test::TempDir t;
    t.MakeDir("apps/ZTB_1.0");
    t.MakeDir("other/ZTB_1.0");
    fs::create_directory_symlink(t / "apps", t / "link");
    const std::string folder = t / "apps/ZTB_1.0";
    {
        TInstallLock held(folder);
        ASSERT_TRUE(held.Locked());
        EXPECT_EQ(LockInChild(folder), 1);
        EXPECT_EQ(LockInChild(t / "link/ZTB_1.0"), 1);      // the same folder by another path
        EXPECT_FALSE(TInstallLock(folder + "/").Locked());  // and within this process
        EXPECT_EQ(LockInChild(t / "other/ZTB_1.0"), 0);     // another folder is free
    }
    EXPECT_EQ(LockInChild(folder), 0);   // released with its holder
    EXPECT_TRUE(fs::is_empty(folder));   // and nothing left behind
    EXPECT_THROW(TInstallLock(t / "missing"), rtl::EPathError);
}
