// Telling files apart through open folders: device, inode and mount, and the steps of a walk
// that acts only where it looked.
#include "platform/rtl/FolderIdentity.h"
#include "tests/support/PrivateMount.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

rtl::TFd OpenDir(const std::string& path)
{
    return rtl::TFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A file whose mount is unknown is the same as no other, itself included.
TEST(FolderIdentity, SameFileNeedsDeviceInodeAndAKnownMount)
{
    const rtl::TFileInfo base{.Dev = 1, .Ino = 2, .Mount = 3, .MountKnown = true};
    const struct {
        const char* change;
        rtl::TFileInfo other;
        bool sameFile, sameMount;
    } cases[] = {
        {"none", base, true, true},
        {"another inode", {.Dev = 1, .Ino = 9, .Mount = 3, .MountKnown = true}, false, true},
        {"another device", {.Dev = 9, .Ino = 2, .Mount = 3, .MountKnown = true}, false, true},
        {"another mount", {.Dev = 1, .Ino = 2, .Mount = 9, .MountKnown = true}, false, false},
        {"mount unknown", {.Dev = 1, .Ino = 2, .Mount = 3, .MountKnown = false}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(rtl::SameFile(base, c.other), c.sameFile);
        EXPECT_EQ(rtl::SameFile(c.other, base), c.sameFile);
        EXPECT_EQ(rtl::SameMount(base, c.other), c.sameMount);
    }
}

TEST(FolderIdentity, AnEntryIsLookedAtItselfAndTheOpenedFolderMatchesTheListedOne)
{
    zt_test::TempDir t;
    t.Write("dir/file.txt", "12345");
    fs::create_directory_symlink(t / "dir", t / "link");
    const rtl::TFd base = OpenDir(t.Path());
    rtl::TFileInfo dir, link, file, opened;
    ASSERT_TRUE(rtl::InfoAt(base.Get(), "dir", dir));
    ASSERT_TRUE(rtl::InfoAt(base.Get(), "link", link));
    EXPECT_TRUE(S_ISDIR(dir.Mode));
    EXPECT_TRUE(S_ISLNK(link.Mode));
    EXPECT_EQ(dir.Uid, ::geteuid());
    EXPECT_TRUE(dir.MountKnown);
    EXPECT_FALSE(rtl::SameFile(dir, link));
    const rtl::TFd dirFd = rtl::OpenListedFolder(base.Get(), "dir", dir, &opened);
    ASSERT_TRUE(dirFd.Valid());
    EXPECT_TRUE(rtl::SameFile(opened, dir));
    ASSERT_TRUE(rtl::InfoAt(dirFd.Get(), "file.txt", file));
    EXPECT_EQ(file.Size, 5);
    EXPECT_TRUE(rtl::SameMount(file, dir));

    EXPECT_FALSE(rtl::OpenFolderAt(base.Get(), "link").Valid());   // a link is not followed
    errno = 0;
    EXPECT_FALSE(rtl::OpenListedFolder(base.Get(), "missing", dir).Valid());
    EXPECT_EQ(errno, ENOENT);

    // Another folder moved in at the listed name: it is not opened, and an emptied folder
    // whose name now holds another one stays.
    fs::rename(t / "dir", t / "moved");
    t.MakeDir("dir");
    errno = 0;
    EXPECT_FALSE(rtl::OpenListedFolder(base.Get(), "dir", dir).Valid());
    EXPECT_EQ(errno, ESTALE);
    t.MakeDir("emptied");
    rtl::TFileInfo emptied;
    ASSERT_TRUE(rtl::InfoAt(base.Get(), "emptied", emptied));
    fs::rename(t / "emptied", t / "away");
    t.MakeDir("emptied");
    EXPECT_FALSE(rtl::RemoveEmptiedFolder(base.Get(), "emptied", emptied));
    EXPECT_TRUE(fs::exists(t / "emptied"));
    ASSERT_TRUE(rtl::InfoAt(base.Get(), "emptied", emptied));
    EXPECT_TRUE(rtl::RemoveEmptiedFolder(base.Get(), "emptied", emptied));
    EXPECT_FALSE(fs::exists(t / "emptied"));
}

// Both sources of the mount id tell a bind mount of the same file system from the folder
// around it, and agree; a folder listed before the mount is not the one found there after it.
TEST(FolderIdentity, BothSourcesTellABindMountFromTheFolderAroundIt)
{
    int ran = 0;   // the rows whose mounts could be made here
    for (const zt_test::TMountAs who : {zt_test::TMountAs::Root, zt_test::TMountAs::User}) {
        SCOPED_TRACE(zt_test::MountAsName(who));
        zt_test::TempDir t;
        const int code = zt_test::InMountNamespace(who, t.Path(), [&] {
            fs::create_directories(t / "top/bound");
            fs::create_directories(t / "theirs");
            const rtl::TFd top = OpenDir(t / "top");
            rtl::TFileInfo before, after, theirs;
            if (!rtl::InfoAt(top.Get(), "bound", before) || !rtl::InfoAt(top.Get(), "../theirs", theirs))
                return false;
            if (!zt_test::BindMount(t / "theirs", t / "top/bound")) ::_exit(zt_test::kNoMountNamespace);
            if (!rtl::InfoAt(top.Get(), "bound", after)) return false;
            uint64_t topStatx = 0, topHandle = 0, boundStatx = 0, boundHandle = 0;
            const bool sources = rtl::MountIdByStatx(top.Get(), "", topStatx) &&
                                 rtl::MountIdByHandle(top.Get(), "", topHandle) &&
                                 rtl::MountIdByStatx(top.Get(), "bound", boundStatx) &&
                                 rtl::MountIdByHandle(top.Get(), "bound", boundHandle);
            std::fprintf(stderr, "top %llu/%llu, bound %llu/%llu\n", (unsigned long long)topStatx,
                         (unsigned long long)topHandle, (unsigned long long)boundStatx, (unsigned long long)boundHandle);
            errno = 0;
            const bool refused = !rtl::OpenListedFolder(top.Get(), "bound", before).Valid() && errno == ESTALE;
            return sources && topStatx == topHandle && boundStatx == boundHandle && topStatx != boundStatx &&
                   after.Dev == theirs.Dev && after.Ino == theirs.Ino && !rtl::SameFile(after, theirs) &&
                   !rtl::SameMount(after, before) && refused;
        });
        if (!zt_test::RowRan(code, who, ran)) continue;
        EXPECT_EQ(code, 0);
    }
    if (ran == 0) GTEST_SKIP() << zt_test::kNoMountNamespaceWhy;
}

} // namespace
