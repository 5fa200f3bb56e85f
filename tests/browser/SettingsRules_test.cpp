// Single settings values: picture names, window sizes, and the private work folder.
#include "browser/SettingsRules.h"
#include "browser/WorkFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace browser;

TEST(SettingsRules, PictureSettingsAreBareFileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"logo.jpg", "logo.jpg"},
        {"C:\\Pictures\\logo.jpg", "logo.jpg"},
        {"..\\..\\etc\\passwd", "passwd"},
        {"../../.bashrc", ".bashrc"},
        {"/etc/", ""},
        {"..", ""},
        {"a/..", ""},
        {"", ""},
    };
    for (const auto& [value, name] : cases) EXPECT_EQ(PictureFileName(value), name) << value;
}

TEST(SettingsRules, WindowSizesAreBounded)
{
    struct Case {
        const char* text;
        int min;
        int expected;
    } cases[] = {
        {"800", MinWindowWidth, 800},
        {" 640", MinWindowWidth, 640},
        {"$320", MinWindowWidth, 800},          // hexadecimal 0x320
        {"12", MinWindowWidth, MinWindowWidth},
        {"-5", MinWindowHeight, MinWindowHeight},
        {"99999", MinWindowWidth, MaxWindowSize},
        {"2147483647", MinWindowHeight, MaxWindowSize},
        {"wide", MinWindowWidth, 684},           // no integer: the current size stays
        {"800px", MinWindowWidth, 684},
        {"", MinWindowWidth, 684},
    };
    for (const auto& c : cases) EXPECT_EQ(BoundedSize(c.text, 684, c.min), c.expected) << c.text;
}

TEST(WorkFolder, EachLoadHasItsOwnFolderAndLeavesNothing)
{
    zt_test::TempDir win;
    std::string a, b;
    {
        TWorkFolder one(win.Path());
        TWorkFolder two(win.Path());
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
