// Putting a folder in the place of another.
#include "common/UMain_Files_ReplaceFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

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
    EXPECT_THROW(ReplaceFolder(t / "missing", t / "work", t / "aside"), std::filesystem::filesystem_error);
    EXPECT_EQ(zt_test::ListTree(t / "work"), (std::vector<std::string>{"img/", "img/a.jpg", "logo.jpg"}));
    EXPECT_FALSE(std::filesystem::exists(t / "aside"));
}

} // namespace
