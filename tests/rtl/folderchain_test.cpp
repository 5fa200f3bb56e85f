// Opening folder chains through descriptors: where a walk arrives, where it stops and why.
#include "platform/rtl/FolderChain.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether fd is open on the folder at path.
bool IsFolder(const rtl::TFd& fd, const std::string& path)
{
    // The descriptor counts as the folder only when its device and inode match those that stat
    // reports for the path, so an open descriptor on some other folder fails the check.
    struct stat a {}, b {};
    return fd.Valid() && ::fstat(fd.Get(), &a) == 0 && ::stat(path.c_str(), &b) == 0 && S_ISDIR(a.st_mode) &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Each test gets a fresh tree holding a/b, elsewhere/c and a/link, a symbolic link to elsewhere,
// with base open on the tree's top as the start of every walk.
class FolderChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.MakeDir("a/b");
        t.MakeDir("elsewhere/c");
        // The link stands at index 1 of a chain such as {"a", "link"}, where the link tests expect
        // the walk to stop.
        ASSERT_EQ(::symlink((t / "elsewhere").c_str(), (t / "a/link").c_str()), 0);
        base = rtl::TFd(::open(t.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(base.Valid());
    }

    zt_test::TempDir t;
    rtl::TFd base;
};

TEST_F(FolderChain, ArrivesAtTheLastFolderAndMakesMissingOnesWhenAsked)
{
    EXPECT_TRUE(IsFolder(rtl::OpenFolderChain(base.Get(), {}), t.Path()));
    EXPECT_TRUE(IsFolder(rtl::OpenFolderChain(base.Get(), {"a", "b"}), t / "a/b"));
    EXPECT_TRUE(IsFolder(rtl::OpenFolderChain(base.Get(), {"a", "b"}, rtl::fcPathOnly), t / "a/b"));

    rtl::TFolderChainStop stop;
    // Without fcCreate the walk stops at "new", index 1, with ENOENT; Link stays false because
    // nothing stood at that name.
    EXPECT_FALSE(rtl::OpenFolderChain(base.Get(), {"a", "new", "deeper"}, 0, &stop).Valid());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(stop.Index, 1u);
    EXPECT_FALSE(stop.Link);
    EXPECT_FALSE(fs::exists(t / "a/new"));

    EXPECT_TRUE(IsFolder(rtl::OpenFolderChain(base.Get(), {"a", "new", "deeper"}, rtl::fcCreate), t / "a/new/deeper"));
    EXPECT_TRUE(base.Valid());   // the walk leaves its start open
}

TEST_F(FolderChain, StopsAtASymbolicLinkAndMakesNothingBehindIt)
{
    const unsigned create = rtl::fcCreate, pathOnly = rtl::fcPathOnly;
    // All four combinations of fcCreate and fcPathOnly are tried, and none of them lets the walk
    // pass the link.
    for (unsigned flags : {0u, create, pathOnly, create | pathOnly}) {
        SCOPED_TRACE(flags);
        for (const std::vector<std::string>& parts :
             {std::vector<std::string>{"a", "link"}, std::vector<std::string>{"a", "link", "made"}}) {
            rtl::TFolderChainStop stop;
            EXPECT_FALSE(rtl::OpenFolderChain(base.Get(), parts, flags, &stop).Valid()) << parts.back();
            EXPECT_EQ(stop.Index, 1u);
            EXPECT_TRUE(stop.Link);
        }
    }
    // Following the link with fcCreate would have made "made" inside elsewhere, so its absence
    // shows nothing was created behind the link.
    EXPECT_FALSE(fs::exists(t / "elsewhere/made"));
}

TEST_F(FolderChain, TakesOneNameAStep)
{
    // Each bad name stands at index 1 and is refused with EINVAL even with fcCreate, so the walk
    // stops before making anything at or after it.
    for (const char* bad : {"", ".", "..", "b/../..", "/"}) {
        SCOPED_TRACE(bad);
        rtl::TFolderChainStop stop;
        EXPECT_FALSE(rtl::OpenFolderChain(base.Get(), {"a", bad, "b"}, rtl::fcCreate, &stop).Valid());
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(stop.Index, 1u);
        EXPECT_FALSE(stop.Link);
    }
    // A name holding a separator would follow a link inside it.
    EXPECT_FALSE(rtl::OpenFolderChain(base.Get(), {"a/link", "c"}).Valid());
}

TEST_F(FolderChain, OpensAnAbsolutePathFromTheRoot)
{
    EXPECT_TRUE(IsFolder(rtl::OpenFolderPath("/"), "/"));
    // Doubled and trailing separators are accepted and lead to the same folder.
    EXPECT_TRUE(IsFolder(rtl::OpenFolderPath(t.Path() + "//a/b/"), t / "a/b"));

    const struct {
        std::string path;
        int error;
    } refused[] = {
        {"", EINVAL},
        {"relative/a", EINVAL},
        {t / "a/../a", EINVAL},
        {t / "a/missing", ENOENT},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path);
        errno = 0;
        EXPECT_FALSE(rtl::OpenFolderPath(r.path).Valid());
        EXPECT_EQ(errno, r.error);
    }
    // A link on the way is something that stands there, not a missing folder.
    errno = 0;
    EXPECT_FALSE(rtl::OpenFolderPath(t / "a/link/c").Valid());
    EXPECT_NE(errno, ENOENT);
    EXPECT_NE(errno, 0);
}

} // namespace
