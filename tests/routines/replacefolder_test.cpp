// Putting a folder in the place of another: the new entries arrive in one step, and what can
// go wrong before that step leaves the old folder whole, or says where it is kept.
#include "common/UMain_Files_ReplaceFolder.h"

#include "tests/support/PrivateMount.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/TempDir.h"
#include "tests/support/WithoutFileOverride.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(ReplaceFolder, LeavesOnlyTheNewFilesOrTheOldOnesWhole)
{
    zt_test::TempDir t;
    t.Write("work/logo.jpg", "old logo");
    t.Write("work/other.jpg", "goes");
    t.Write("work/img/keep.jpg", "goes too");
    t.Write("outside/kept", "kept");
    ASSERT_EQ(::symlink((t / "outside").c_str(), (t / "work/link").c_str()), 0);
    t.Write("stage/logo.jpg", "new logo");
    t.Write("stage/img/a.jpg", "new a");
    ReplaceFolder(t / "stage/", t / "work/", t / "aside/");
    EXPECT_EQ(zt_test::ListTree(t.Path()), (std::vector<std::string>{"outside/", "outside/kept", "work/", "work/img/",
                                                                      "work/img/a.jpg", "work/logo.jpg"}));
    EXPECT_EQ(t.Read("work/logo.jpg"), "new logo");

    // A staged folder that cannot take the place: the old folder is back as it was.
    try {
        ReplaceFolder(t / "missing", t / "work", t / "aside");
        ADD_FAILURE() << "no error";
    } catch (const EReplaceFolderError& e) {
        EXPECT_EQ(e.KeptIn, "");
        EXPECT_NE(e.Reason, "");
    }
    EXPECT_EQ(zt_test::ListTree(t / "work"), (std::vector<std::string>{"img/", "img/a.jpg", "logo.jpg"}));
    EXPECT_FALSE(fs::exists(t / "aside"));
}

// Once the new folder is in place there is no way back: old entries that cannot be removed
// (a read-only sub-folder) stay aside, without an error. When the new folder cannot take the
// place and the old one cannot come back either (something took the place in between), the
// error names the folder aside, which keeps every old entry.
TEST(ReplaceFolder, AFailureAfterTheSwapIsNoneAndAFailedPutBackKeepsTheOldEntriesAside)
{
    {
        zt_test::TempDir t;
        t.Write("work/a.txt", "a");
        t.Write("work/sub/pic.txt", "pic");
        t.Write("stage/b.txt", "b");
        fs::permissions(t / "work/sub", fs::perms::owner_read | fs::perms::owner_exec);
        {
            zt_test::WithoutFileOverride asUser;
            EXPECT_NO_THROW(ReplaceFolder(t / "stage/", t / "work/", t / "aside/"));
        }
        EXPECT_EQ(zt_test::ListTree(t / "work"), std::vector<std::string>{"b.txt"});
        EXPECT_EQ(t.Read("aside/sub/pic.txt"), "pic");   // left where it is
        EXPECT_FALSE(fs::exists(t / "stage"));
        fs::permissions(t / "aside/sub", fs::perms::owner_all);
    }
    {
        zt_test::TempDir t;
        t.Write("work/a.txt", "a");
        t.Write("work/sub/pic.txt", "pic");
        t.Write("stage/b.txt", "b");
        zt_test::ScopedHook hook(SetReplaceFolderHook,
            [](const std::string&, const std::string& to, const std::string&) { zt_test::WriteFile(to + "/in-between", "x"); });
        try {
            ReplaceFolder(t / "stage/", t / "work/", t / "aside/");
            ADD_FAILURE() << "no error";
        } catch (const EReplaceFolderError& e) {
            EXPECT_EQ(e.KeptIn, t / "aside/");
            EXPECT_NE(std::string(e.what()).find(t / "aside"), std::string::npos) << e.what();
        }
        EXPECT_EQ(zt_test::ListTree(t / "aside"), (std::vector<std::string>{"a.txt", "sub/", "sub/pic.txt"}));
        EXPECT_EQ(zt_test::ListTree(t / "stage"), std::vector<std::string>{"b.txt"});
    }
}

// A folder of the user's bound into the old folder (the same file system) stays aside with
// everything in it: the clearing up enters no mount point.
TEST(ReplaceFolder, AMountPointAmongTheOldEntriesStaysAsideWithEverythingInIt)
{
    int ran = 0;
    for (const zt_test::TMountAs who : {zt_test::TMountAs::Root, zt_test::TMountAs::User}) {
        SCOPED_TRACE(zt_test::MountAsName(who));
        zt_test::TempDir t;
        const int code = zt_test::InMountNamespace(who, t.Path(), [&] {
            zt_test::WriteFile(t / "theirs/thesis.odt", "the user's");
            zt_test::WriteFile(t / "theirs/data/table.csv", "1,2");
            zt_test::WriteFile(t / "work/a.txt", "a");
            zt_test::WriteFile(t / "work/files/sub/.keep", "");
            zt_test::WriteFile(t / "stage/b.txt", "b");
            if (!zt_test::BindMount(t / "theirs", t / "work/files/sub")) ::_exit(zt_test::kNoMountNamespace);
            ReplaceFolder(t / "stage/", t / "work/", t / "aside/");
            const bool placed = zt_test::ListTree(t / "work") == std::vector<std::string>{"b.txt"};
            const bool kept = zt_test::ListTree(t / "aside") ==
                              std::vector<std::string>{"files/", "files/sub/", "files/sub/data/", "files/sub/data/table.csv",
                                                       "files/sub/thesis.odt"};
            if (!placed || !kept) std::fprintf(stderr, "placed %d, kept aside %d\n", placed, kept);
            return placed && kept;
        });
        if (!zt_test::RowRan(code, who, ran)) continue;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(zt_test::ListTree(t / "theirs"), (std::vector<std::string>{"data/", "data/table.csv", "thesis.odt"}));
    }
    if (ran == 0) GTEST_SKIP() << zt_test::kNoMountNamespaceWhy;
}

TEST(ReplaceFolder, AFreePathPassesOverWhatIsLeft)
{
    zt_test::TempDir t;
    EXPECT_EQ(FreePath(t / "aside/"), t / "aside/");
    t.MakeDir("aside");
    EXPECT_EQ(FreePath(t / "aside/"), t / "aside-2/");
    EXPECT_EQ(FreePath(t / "aside"), t / "aside-2");
    ASSERT_EQ(::symlink("nowhere", (t / "aside-2").c_str()), 0);   // a dangling link is something
    t.Write("aside-3", "");
    EXPECT_EQ(FreePath(t / "aside/"), t / "aside-4/");
}

} // namespace
