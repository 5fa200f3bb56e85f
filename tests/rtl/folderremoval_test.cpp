// Emptying folder trees through descriptors: what goes, what stays, and how far one call goes.
#include "platform/rtl/FolderRemoval.h"
#include "tests/support/DeepChain.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <pthread.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 4242;

bool Exists(const std::string& path)
{
    return fs::exists(fs::symlink_status(path));
}

rtl::TFd OpenDir(const std::string& path)
{
    return rtl::TFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The exit code of a child process running f (1 when f returns false, 2 when it cannot run).
template <class F>
int InChild(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(f() ? 0 : 1);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(FolderRemoval, RemovesTheTreeAndLeavesLinkTargetsOtherOwnersAndTheKeptName)
{
    zt_test::TempDir t;
    t.Write("top/a.txt", "a");
    t.Write("top/sub/deeper/b.txt", "b");
    t.Write("top/mark", "m");
    t.Write("outside/precious.txt", "mine");
    fs::create_directory_symlink(t / "outside", t / "top/sub/link");
    fs::create_symlink(t / "outside/precious.txt", t / "top/file-link");
    const bool root = ::geteuid() == 0;
    if (root) {
        // Another user's entries stay, and so do the folders that hold them.
        t.Write("top/theirs/x.txt", "x");
        t.Write("top/kept/their-file", "y");
        ASSERT_EQ(::chown((t / "top/theirs").c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chown((t / "top/kept/their-file").c_str(), kOtherUser, kOtherUser), 0);
    }

    rtl::TFolderRemoval how;
    how.KeepAtTop = "mark";
    const rtl::TFd top = OpenDir(t / "top");
    EXPECT_EQ(rtl::RemoveFolderContents(top.Get(), how), !root);
    EXPECT_EQ(t.Read("outside/precious.txt"), "mine");
    EXPECT_EQ(t.Read("top/mark"), "m");
    EXPECT_FALSE(Exists(t / "top/a.txt"));
    EXPECT_FALSE(Exists(t / "top/sub"));
    EXPECT_FALSE(Exists(t / "top/file-link"));
    if (root) {
        EXPECT_EQ(t.Read("top/theirs/x.txt"), "x");
        EXPECT_EQ(t.Read("top/kept/their-file"), "y");
        fs::remove_all(t / "top/theirs");
        fs::remove_all(t / "top/kept");
        EXPECT_TRUE(rtl::RemoveFolderContents(top.Get(), how));
    }
    EXPECT_EQ(zt_test::ListTree(t / "top"), std::vector<std::string>{"mark"});
}

TEST(FolderRemoval, AChainBelowTheDepthLimitGoesWithTwoDescriptorsAndAFlatStack)
{
    zt_test::TempDir t;
    constexpr size_t kLimit = 256;
    t.MakeDir("fits");
    t.MakeDir("too-deep");
    ASSERT_TRUE(zt_test::MakeChain(t / "fits", kLimit));
    ASSERT_TRUE(zt_test::MakeChain(t / "too-deep", kLimit + 1));
    // A child with a handful of descriptors and a small stack: a walk that holds a descriptor
    // or a call frame per level runs out of them.
    const int code = InChild([&t] {
        struct rlimit few {16, 16};
        if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return false;
        bool fits = false, tooDeep = true;
        pthread_attr_t attr;
        ::pthread_attr_init(&attr);
        ::pthread_attr_setstacksize(&attr, 64 * 1024);
        struct Args {
            const zt_test::TempDir* t;
            bool* fits;
            bool* tooDeep;
        } args{&t, &fits, &tooDeep};
        pthread_t thread;
        if (::pthread_create(&thread, &attr, [](void* p) -> void* {
                auto* a = static_cast<Args*>(p);
                rtl::TFolderRemoval how;
                how.MaxDepth = kLimit;
                *a->fits = rtl::RemoveFolderContents(OpenDir(*a->t / "fits").Get(), how);
                *a->tooDeep = rtl::RemoveFolderContents(OpenDir(*a->t / "too-deep").Get(), how);
                return nullptr;
            }, &args) != 0)
            return false;
        ::pthread_join(thread, nullptr);
        return fits && !tooDeep;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::is_empty(t / "fits"));
    EXPECT_TRUE(Exists(t / "too-deep/d/d/d"));
    zt_test::RemoveDeep(t / "too-deep");
}

TEST(FolderRemoval, AFileSystemMountedInsideStays)
{
    zt_test::TempDir t;
    t.Write("top/a.txt", "a");
    t.MakeDir("top/sub/mnt");
    // In a mount namespace of its own, so that the mount goes with the child.
    const int code = InChild([&t] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", (t / "top/sub/mnt").c_str(), "tmpfs", 0, nullptr) != 0)
            ::_exit(77);
        zt_test::WriteFile(t / "top/sub/mnt/theirs.txt", "on another file system");
        const bool removed = rtl::RemoveFolderContents(OpenDir(t / "top").Get());
        return !removed && Exists(t / "top/sub/mnt/theirs.txt") && !Exists(t / "top/a.txt");
    });
    if (code == 77) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(code, 0);
}

TEST(FolderRemoval, ABudgetSpreadsALargeTreeOverSeveralCalls)
{
    zt_test::TempDir t;
    for (int i = 0; i < 100; ++i) t.Write("top/f" + std::to_string(i), "x");
    const rtl::TFd top = OpenDir(t / "top");
    size_t budget = 30;
    rtl::TFolderRemoval how;
    how.Budget = &budget;
    EXPECT_FALSE(rtl::RemoveFolderContents(top.Get(), how));
    EXPECT_EQ(budget, 0u);
    EXPECT_EQ(zt_test::ListTree(t / "top").size(), 70u);
    budget = 1000;
    EXPECT_TRUE(rtl::RemoveFolderContents(top.Get(), how));
    EXPECT_TRUE(fs::is_empty(t / "top"));
}
