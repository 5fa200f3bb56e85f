// Emptying folder trees through descriptors: what goes, what stays, and how far one call goes.
#include "platform/rtl/FolderRemoval.h"
#include "tests/support/DeepChain.h"
#include "tests/support/NeedsRoot.h"
#include "tests/support/PrivateMount.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

TEST(FolderRemoval, RemovesTheTreeAndLeavesLinkTargetsAndTheKeptName)
{
    zt_test::TempDir t;
    t.Write("top/a.txt", "a");
    t.Write("top/sub/deeper/b.txt", "b");
    t.Write("top/mark", "m");
    t.Write("top/sub/mark", "only the top's is kept");
    t.Write("outside/precious.txt", "mine");
    fs::create_directory_symlink(t / "outside", t / "top/sub/link");
    fs::create_symlink(t / "outside/precious.txt", t / "top/file-link");

    rtl::TFolderRemoval how;
    how.KeepAtTop = "mark";
    const rtl::TFd top = OpenDir(t / "top");
    EXPECT_TRUE(rtl::RemoveFolderContents(top.Get(), how));
    EXPECT_EQ(t.Read("outside/precious.txt"), "mine");
    EXPECT_EQ(zt_test::ListTree(t / "top"), std::vector<std::string>{"mark"});
    EXPECT_EQ(t.Read("top/mark"), "m");
}

// What stands at a path goes, itself: a folder with all it holds, a file, a link (never what
// it leads to); a trailing separator names the same.
TEST(FolderRemoval, ATreeGoesWithItsTopAndALinkGoesWithoutWhatItLeadsTo)
{
    for (const std::string at : {"folder/", "folder", "file.txt", "link-to-outside", "missing"}) {
        SCOPED_TRACE(at);
        zt_test::TempDir t;
        t.Write("folder/a.txt", "a");
        t.Write("folder/sub/b.txt", "b");
        t.Write("file.txt", "f");
        t.Write("outside/precious.txt", "mine");
        fs::create_directory_symlink(t / "outside", t / "folder/sub/link");
        fs::create_directory_symlink(t / "outside", t / "link-to-outside");
        EXPECT_TRUE(rtl::RemoveTree(t / at));
        std::string name = at;
        if (name.back() == '/') name.pop_back();
        EXPECT_FALSE(Exists(t / name));
        EXPECT_EQ(zt_test::ListTree(t / "outside"), std::vector<std::string>{"precious.txt"});
    }
}

TEST(FolderRemovalAsRoot, AnotherUsersEntriesStayAndSoDoTheFoldersHoldingThem)
{
    ZT_NEEDS_ROOT("only root can give an entry to another user");
    zt_test::TempDir t;
    t.Write("top/a.txt", "a");
    t.Write("top/mark", "m");
    // More of them than a slice of a folder never keep the walk from the rest of it.
    t.Write("top/theirs/x.txt", "x");
    t.Write("top/kept/their-file", "y");
    ASSERT_EQ(::chown((t / "top/theirs").c_str(), zt_test::kOtherUser, zt_test::kOtherUser), 0);
    ASSERT_EQ(::chown((t / "top/kept/their-file").c_str(), zt_test::kOtherUser, zt_test::kOtherUser), 0);
    for (int i = 0; i < 150; ++i) {
        const std::string name = "top/kept/many" + std::to_string(i);
        t.Write(name, "y");
        ASSERT_EQ(::chown((t / name).c_str(), zt_test::kOtherUser, zt_test::kOtherUser), 0);
    }
    t.Write("top/kept/sub/ours.txt", "z");

    rtl::TFolderRemoval how;
    how.KeepAtTop = "mark";
    const rtl::TFd top = OpenDir(t / "top");
    EXPECT_FALSE(rtl::RemoveFolderContents(top.Get(), how));
    EXPECT_FALSE(Exists(t / "top/a.txt"));
    EXPECT_EQ(t.Read("top/theirs/x.txt"), "x");
    EXPECT_EQ(t.Read("top/kept/their-file"), "y");
    EXPECT_EQ(t.Read("top/kept/many149"), "y");
    EXPECT_FALSE(Exists(t / "top/kept/sub"));
    fs::remove_all(t / "top/theirs");
    fs::remove_all(t / "top/kept");
    EXPECT_TRUE(rtl::RemoveFolderContents(top.Get(), how));
    EXPECT_EQ(zt_test::ListTree(t / "top"), std::vector<std::string>{"mark"});
}

// What stays is passed over in the next slices: a folder holding more entries that stay than
// a slice takes is still read to its end. A walk that read them again would never return; the
// alarm ends its child.
TEST(FolderRemoval, MoreEntriesThatStayThanASliceTakesDoNotHoldTheWalk)
{
    zt_test::TempDir t;
    std::vector<std::string> staying;
    for (int i = 0; i < 65; ++i) {
        t.MakeDir("top/d" + std::to_string(i));
        staying.push_back("d" + std::to_string(i) + "/");
    }
    std::sort(staying.begin(), staying.end());
    for (int i = 0; i < 10; ++i) t.Write("top/f" + std::to_string(i), "x");
    const int code = InChild([&t] {
        ::alarm(60);
        rtl::TFolderRemoval how;
        how.MaxDepth = 0;   // every sub-folder of the top stays
        return !rtl::RemoveFolderContents(OpenDir(t / "top").Get(), how);
    });
    EXPECT_EQ(code, 0) << "142 (SIGALRM): the walk was still going after 60 s";
    EXPECT_EQ(zt_test::ListTree(t / "top"), staying);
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

// Whatever is mounted, wherever in the tree, and whoever mounted it: the walk never goes in.
// A bind mount of a folder of the same file system shares its device with the tree around it.
TEST(FolderRemoval, AMountPointStaysWithEverythingInIt)
{
    const struct {
        const char* mount;   // where in the tree, below top
        bool bind;           // a bind mount of the user's folder "theirs", else a tmpfs
    } cases[] = {
        {"mnt", true}, {"sub/mnt", true}, {"sub/deeper/mnt", true}, {"", true}, {"sub/mnt", false}, {"", false},
    };
    int ran = 0;   // the rows whose mounts could be made here
    for (const zt_test::TMountAs who : {zt_test::TMountAs::Root, zt_test::TMountAs::User}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zt_test::MountAsName(who)) + ", " + (c.bind ? "bind mount at top/" : "tmpfs at top/") +
                         c.mount);
            zt_test::TempDir t;
            const std::string top = t / "top", at = top + (*c.mount ? "/" : "") + c.mount;
            const int code = zt_test::InMountNamespace(who, t.Path(), [&] {
                zt_test::WriteFile(top + "/a.txt", "a");
                fs::create_directories(at);
                zt_test::WriteFile(t / "theirs/thesis.odt", "the user's");
                zt_test::WriteFile(t / "theirs/sub/data.csv", "1,2");
                if (c.bind ? !zt_test::BindMount(t / "theirs", at) : ::mount("none", at.c_str(), "tmpfs", 0, nullptr) != 0)
                    ::_exit(zt_test::kNoMountNamespace);
                if (!c.bind) {
                    zt_test::WriteFile(at + "/thesis.odt", "the user's");
                    zt_test::WriteFile(at + "/sub/data.csv", "1,2");
                }
                const bool removed = rtl::RemoveFolderContents(OpenDir(top).Get());
                // The removal of the whole tree, top and all, keeps them as well.
                const bool treeRemoved = rtl::RemoveTree(top);
                const bool kept = Exists(at + "/thesis.odt") && Exists(at + "/sub/data.csv");
                if (removed || treeRemoved || !kept)
                    std::fprintf(stderr, "removed %d, tree removed %d, kept %d\n", removed, treeRemoved, kept);
                return !removed && !treeRemoved && kept;
            });
            if (!zt_test::RowRan(code, who, ran)) continue;
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(Exists(t / "theirs/thesis.odt"));
        }
    }
    if (ran == 0) GTEST_SKIP() << zt_test::kNoMountNamespaceWhy;
}

// A walk with a budget removes something at every call, whatever the tree's shape, and the
// next call goes on from there.
TEST(FolderRemoval, ABudgetSpreadsALargeTreeOverSeveralCalls)
{
    const struct {
        const char* shape;
        size_t folders, filesEach;   // sub-folders of top/wide (none: the files lie in it)
        size_t budget;
    } cases[] = {
        {"files", 0, 100, 30},
        {"more folders than the budget, each with a file", 100, 1, 30},
        {"more empty folders than the budget", 100, 0, 30},
        {"a folder holding more than the budget", 3, 40, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        zt_test::TempDir t;
        t.MakeDir("top/wide");
        for (size_t i = 0; i < std::max<size_t>(c.folders, 1); ++i) {
            const std::string folder = c.folders ? "top/wide/d" + std::to_string(i) : "top/wide";
            t.MakeDir(folder);
            for (size_t f = 0; f < c.filesEach; ++f) t.Write(folder + "/f" + std::to_string(f), "x");
        }
        const rtl::TFd top = OpenDir(t / "top");
        rtl::TFolderRemoval how;
        size_t before = zt_test::ListTree(t / "top").size(), calls = 0;
        for (;;) {
            size_t budget = c.budget;
            how.Budget = &budget;
            const bool done = rtl::RemoveFolderContents(top.Get(), how);
            ++calls;
            const size_t now = zt_test::ListTree(t / "top").size();
            if (done) {
                EXPECT_EQ(now, 0u);
                break;
            }
            EXPECT_EQ(budget, 0u);
            ASSERT_LT(now, before) << "call " << calls << " removed nothing";
            before = now;
        }
        EXPECT_GE(calls, 3u);
    }
}
