/*
 * Pins the string helpers with table-driven cases: dropping delimited parts from either end,
 * replacing characters, parsing integers with a fallback, looking up key names and listing the
 * shortcuts. Each failure message names the input string and count.
 */
#include "common/UMain_Strings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One row for the part-dropping helpers: the text, its delimiter, how many parts to drop and the
// expected result.
struct PartCase {
    std::string s;
    char delim;
    int n;
    std::string expected;
};

TEST(StringRoutines, ReverseStringTurnsNodeFirstPathsRootFirst)
{
    // ReverseString drops n parts from the front and joins the rest last-first. For
    // "node\tparent\troot" with n = 1, node goes and "root\tparent" remains, and any n at or past
    // the part count gives "".
    const PartCase cases[] = {
        {"node\tparent\troot", '\t', 1, "root\tparent"},
        {"node\tparent\troot", '\t', 0, "root\tparent\tnode"},
        {"node\tparent\troot", '\t', 3, ""},
        {"node\tparent\troot", '\t', 2, "root"},
        {"top", '\t', 1, ""},
        {"top", '\t', 0, "top"},
        {"a;b;", ';', 0, "b;a"},     // the empty last part leaves no delimiter behind
        {"a;;b", ';', 0, "b;;a"},    // an empty part later on keeps its delimiter
        {"", ';', 0, ""},
        {"a;b", ';', -1, "b;a"},     // a negative count is taken as 0
        {"a;b", ';', INT_MIN, "b;a"},
        {"a;b", ';', INT_MAX, ""},
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(TUStrings::ReverseString(c.s, c.delim, c.n), c.expected) << c.s << " n=" << c.n;
}

TEST(StringRoutines, LeftStringDropsPartsFromTheEnd)
{
    // LeftString drops n parts from the end and keeps the rest in order, so "a;b;c" with n = 1
    // loses c.
    const PartCase cases[] = {
        {"a;b;c", ';', 1, "a;b"},
        {"a;b;c", ';', 0, "a;b;c"},
        {"a;b;c", ';', 3, ""},
        {"a;b;c", ';', 7, ""},
        {";b;c", ';', 1, "b"},       // a leading empty part leaves no trace
        {"a;b;", ';', 1, "a;b"},
        {"a;b", ';', -2, "a;b"},
        {"a;b", ';', INT_MIN, "a;b"},
        {"a;b", ';', INT_MAX, ""},
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(TUStrings::LeftString(c.s, c.delim, c.n), c.expected) << c.s << " n=" << c.n;
}

TEST(StringRoutines, ChangeCharsReplacesEveryOccurrence)
{
    EXPECT_EQ(TUStrings::ChangeChars("File\tOpen\tRecent", '\t', '>'), "File>Open>Recent");
    EXPECT_EQ(TUStrings::ChangeChars("plain", '\t', '>'), "plain");
    EXPECT_EQ(TUStrings::ChangeChars("", '\t', '>'), "");
    // A byte with the high bit set is matched like any other char.
    EXPECT_EQ(TUStrings::ChangeChars("\xE4x\xE4", '\xE4', 'a'), "axa");
}

TEST(StringRoutines, StrToIntEFallsBackOnlyOnBadText)
{
    // -5 is the fallback; a leading blank and the "$" and "0x" hex prefixes parse.
    const struct {
        std::string s;
        int expected;
    } cases[] = {
        {"12", 12},        {" 12", 12},        {"12 ", -5},     {"", -5},
        {"abc", -5},       {"$1F", 31},        {"0x1F", 31},    {"-7", -7},
        {"2147483647", INT_MAX}, {"2147483648", -5}, {"-2147483648", INT_MIN}, {"-2147483649", -5},
        {"1e3", -5},       {"$", -5},          {"0x", -5},
    };
    for (const auto& c : cases) EXPECT_EQ(TUStrings::StrToIntE(c.s, -5), c.expected) << '"' << c.s << '"';
}

TEST(StringRoutines, VirtualKeyIgnoresLetterCase)
{
    // Names are matched whatever their case, and an unknown, empty or blank-padded name gives 0.
    EXPECT_EQ(TUStrings::VirtualKey("esc"), 27);
    EXPECT_EQ(TUStrings::VirtualKey("Esc"), 27);
    EXPECT_EQ(TUStrings::VirtualKey("ESCAPE"), 27);
    EXPECT_EQ(TUStrings::VirtualKey("PrtSc"), 42);
    EXPECT_EQ(TUStrings::VirtualKey("break"), 3);
    EXPECT_EQ(TUStrings::VirtualKey("f12"), 123);
    EXPECT_EQ(TUStrings::VirtualKey("scrolllock"), 145);
    EXPECT_EQ(TUStrings::VirtualKey("F13"), 0);
    EXPECT_EQ(TUStrings::VirtualKey(""), 0);
    EXPECT_EQ(TUStrings::VirtualKey(" ESC"), 0);
}

TEST(StringRoutines, ShortcutListHoldsTheCommonShortcutsInOrder)
{
    rtl::TStringList list = TUStrings::ShortcutList();
    // 199 = four entries for each of 10 digits (40), 12 function keys (48) and 26 letters (104),
    // plus 7 named keys.
    ASSERT_EQ(list.Count(), 199);
    EXPECT_EQ(list[0], "0");
    EXPECT_EQ(list[10], "Ctrl+0");
    EXPECT_EQ(list[39], "Shift+9");
    EXPECT_EQ(list[40], "F1");
    EXPECT_EQ(list[51], "F12");
    EXPECT_EQ(list[52], "Ctrl+F1");
    EXPECT_EQ(list[88], "A");
    EXPECT_EQ(list[113], "Z");
    EXPECT_EQ(list[114], "Ctrl+A");
    EXPECT_EQ(list[191], "Shift+Z");
    EXPECT_EQ(list[192], "Ins");
    EXPECT_EQ(list[198], "Alt+BkSp");
}

} // namespace
