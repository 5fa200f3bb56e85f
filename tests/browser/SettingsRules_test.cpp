// Single settings values: picture names and window sizes.
#include "browser/SettingsRules.h"

#include <gtest/gtest.h>

using namespace browser;

TEST(SettingsRules, PictureSettingsAreBareFileNames)
{
    // Only the last part of a picture setting is kept, after either '\' or '/', so
    // "..\\..\\etc\\passwd" gives "passwd". A value that ends in a separator or names ".." gives
    // an empty name.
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
    // BoundedSize bounds an integer text, which may have leading spaces or a '$' hexadecimal
    // prefix, to between the given minimum and MaxWindowSize. Any other text, including trailing
    // letters or nothing at all, returns the current 684 unchanged.
    for (const auto& c : cases) EXPECT_EQ(BoundedSize(c.text, 684, c.min), c.expected) << c.text;
}

TEST(SettingsRules, WindowSidesAreReducedToTheScreen)
{
    struct Case {
        const char* name;
        int side, frame, available, expected;
    } cases[] = {
        {"fits", 684, 4, 1280, 684},
        {"fits exactly with its frame", 796, 4, 800, 796},
        {"one pixel too many with its frame", 797, 4, 800, 796},
        {"a 900 design on a 640 screen", 900, 0, 640, 640},
        {"the frame is part of the window", 700, 30, 512, 482},
        {"no frame known yet", 700, 0, 512, 512},
        {"unknown area", 900, 4, 0, 900},
        {"a frame larger than the screen", 300, 500, 400, 1},
    };
    // FitToScreen makes the side plus its frame fit the available length, so 797 + 4 > 800 gives
    // 796. An available length of 0 leaves the side unchanged, and a frame larger than the screen
    // gives 1.
    for (const auto& c : cases) EXPECT_EQ(FitToScreen(c.side, c.frame, c.available), c.expected) << c.name;
}
