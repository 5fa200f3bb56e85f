// The programs' private work folders: one per instance under the Windows folder, scratch
// room beside the document's files, and nothing left behind.
#include "common/UMain_WorkFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

TEST(WorkFolder, EachLoadHasItsOwnFolderAndLeavesNothing)
{
    zt_test::TempDir win;
    std::string a, b;
    {
        TWorkFolder one(win.Path(), "ZentrelBrowser");
        TWorkFolder two(win.Path(), "ZentrelBrowser");
        a = one.Root();
        b = two.Root();
        EXPECT_NE(a, b);
        EXPECT_EQ(a.rfind(win.Path() + "/Temp/ZentrelBrowser/", 0), 0u);
        EXPECT_EQ(one.PackCopy("/opt/app/Demo.ztb"), a + "Demo.ztb_");
        EXPECT_EQ(one.Files(), a + "files/");
        std::filesystem::create_directories(one.Files() + "sub");
        zt_test::WriteFile(one.Files() + "sub/x.jpg", "x");
        // A link inside is removed, what it points to stays.
        win.Write("keep/precious.txt", "mine");
        std::filesystem::create_directory_symlink(win / "keep", one.Files() + "link");
        one.Remove();
        EXPECT_FALSE(std::filesystem::exists(a));
        EXPECT_TRUE(std::filesystem::exists(b));  // the other browser's folder is untouched
        EXPECT_EQ(win.Read("keep/precious.txt"), "mine");
    }
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_FALSE(std::filesystem::exists(win / "Temp/ZentrelBrowser"));
}

TEST(WorkFolder, EachProgramHasItsOwnPrivateFolder)
{
    zt_test::TempDir win;
    TWorkFolder maker(win.Path(), "ZentrelMaker");
    TWorkFolder browser(win.Path(), "ZentrelBrowser");
    EXPECT_EQ(maker.Root().rfind(win.Path() + "/Temp/ZentrelMaker/", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(maker.Root().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    maker.Remove();
    EXPECT_FALSE(std::filesystem::exists(win / "Temp/ZentrelMaker"));
    EXPECT_TRUE(std::filesystem::exists(browser.Root()));
}
