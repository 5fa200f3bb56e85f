// Single settings values: picture names and window sizes.
#include "browser/SettingsRules.h"

#include <gtest/gtest.h>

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
