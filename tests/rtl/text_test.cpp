/*
 * Tests the text helpers: line splitting and joining in TStringList with its index errors and its
 * file round trip, the character rule that CharLength and CutUtf8 share, the forms StrToInt
 * accepts and its error message, and date and time text under a fixed clock in several locales.
 * The DateTime test saves and restores TZ and the clock itself, since both are process-wide state.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"
#include "tests/support/CompiledLocale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A CR LF pair counts as one break while a lone CR or LF each counts as one. A break at the very
// end adds no empty line, and a NUL ends the text.
TEST(StringList, SplitsAtEveryLineBreakKindAndStopsAtNul)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},       // LF then CR are two breaks
        {"\r\n\r\n", {"", ""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
    };
    for (const auto& c : cases) {
        rtl::TStringList l;
        l.SetText(c.text);
        EXPECT_EQ(l.Items(), c.lines) << testing::PrintToString(c.text);
    }
    rtl::TStringList l;
    l.Add("x");
    l.Add("");
    // Text ends every item with CR LF, the last one too, so two items give two breaks.
    EXPECT_EQ(l.Text(), "x\r\n\r\n");
}

TEST(StringList, IndexErrorsAndFiles)
{
    rtl::TStringList l;
    l.Add("Alpha");
    // IndexOf finds the item without regard to letter case and returns -1 when nothing matches.
    EXPECT_EQ(l.IndexOf("ALPHA"), 0);
    EXPECT_EQ(l.IndexOf("beta"), -1);
    try {
        (void)l[1];
        FAIL();
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (1)");
    }
    // With one item, index 2 is past the end for Insert, and a negative index fails for Delete.
    EXPECT_THROW(l.Insert(2, "x"), rtl::EListError);
    EXPECT_THROW(l.Delete(-1), rtl::EListError);

    zt_test::TempDir t;
    l.Add("b\xE9ta");
    l.SaveToFile(t / "l.txt");
    // Saving writes each line's bytes unchanged, the high byte included, each followed by CR LF.
    EXPECT_EQ(t.Read("l.txt"), "Alpha\r\nb\xE9ta\r\n");
    rtl::TStringList back;
    back.LoadFromFile(t / "l.txt");
    EXPECT_EQ(back.Items(), l.Items());
    EXPECT_THROW(back.LoadFromFile(t / "none"), rtl::EFOpenError);
}

// One rule for both routines: a character is a whole UTF-8 sequence (a lead 0xC2 to 0xF4 and
// its continuation bytes), else one byte of the ANSI code page (documents written on Windows).
// Each row gives its characters' lengths; a cut at every width keeps exactly the characters
// that fit, so every cut inside a character is tried.
TEST(Text, CharLengthAndCutUtf8ReadOneCharacterAlike)
{
    struct Row {
        const char* what;
        std::string text;
        std::vector<size_t> lengths;
    };
    const Row rows[] = {
        {"ASCII", "ab", {1, 1}},
        {"empty", "", {}},
        {"ANSI letters", "caf\xE9 \xE9t\xE9", {1, 1, 1, 1, 1, 1, 1, 1}},
        {"ANSI bytes of the continuation range", "\x85\x93x\x94\xBF", {1, 1, 1, 1, 1}},
        {"a long ANSI text", std::string(300, '\x85'), std::vector<size_t>(300, 1)},
        {"overlong lead 0xC0", "\xC0\xAF", {1, 1}},
        {"overlong lead 0xC1", "a\xC1\xBF", {1, 1, 1}},
        {"2 bytes", "a\xC3\xB6\xC2\x80", {1, 2, 2}},
        {"3 bytes", "x\xE2\x82\xACy\xE0\xA4\x85", {1, 3, 1, 3}},
        {"4 bytes", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBFz", {4, 4, 1}},
        {"ANSI after UTF-8", "\xC3\xA9\xE9", {2, 1}},
        {"a lone continuation byte before UTF-8", "\x80\xC3\xA9", {1, 2}},
        {"2 bytes cut short at the end", "a\xC3", {1, 1}},
        {"3 bytes cut short at the end", "a\xE2\x82", {1, 1, 1}},
        {"4 bytes cut short at the end", "\xF0\x9F\x98", {1, 1, 1}},
        {"a lead followed by no continuation", "\xE2\x82x\xC3\xC3\xB6", {1, 1, 1, 1, 2}},
        {"no lead above 0xF4", "\xF5\x80\x80\x80\xFF", {1, 1, 1, 1, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<size_t> lengths;
        // Walks the text one character at a time, each step advancing by the length just found: a,
        // C3 B6, C2 80 gives 1, 2, 2.
        for (size_t at = 0; at < r.text.size(); at += lengths.back()) lengths.push_back(rtl::CharLength(r.text, at));
        EXPECT_EQ(lengths, r.lengths);
        std::vector<size_t> wrong;   // the widths whose cut is wrong
        std::string first;
        // Widths run to one past the text's length, so a cut wider than the text is tried as well.
        for (size_t max = 0; max <= r.text.size() + 1; ++max) {
            // fit is the byte count of the whole characters that fit in max: for lengths 1, 3, 1,
            // 3 and max 3 it stays 1, because 1 + 3 exceeds 3.
            size_t fit = 0;
            for (size_t n : r.lengths)
                if (fit + n <= max) fit += n;
                else break;
            const std::string cut = rtl::CutUtf8(r.text, max);
            if (cut == r.text.substr(0, fit)) continue;
            if (wrong.empty())
                first = testing::PrintToString(cut) + " instead of " + testing::PrintToString(r.text.substr(0, fit));
            wrong.push_back(max);
        }
        EXPECT_TRUE(wrong.empty()) << "cut to " << testing::PrintToString(wrong) << "; the first gave " << first;
    }
}

TEST(StrToInt, AcceptsWhatTheClassLibraryAccepts)
{
    struct Ok {
        const char* text;
        int value;
    } ok[] = {{"0", 0}, {"42", 42}, {"-7", -7}, {"+7", 7}, {" 12", 12}, {"$1F", 31}, {"0x10", 16},
              {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (const auto& c : ok) EXPECT_EQ(rtl::StrToInt(c.text), c.value) << c.text;
    // Rejected inputs are empty or blank text, a lone sign or $, trailing characters, inner
    // spaces, decimals and any value outside the 32-bit range.
    for (const char* bad : {"", " ", "-", "12a", "1 2", "2147483648", "-2147483649", "$", "1.0", "99999999999999999999"}) {
        try {
            rtl::StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

TEST(DateTime, ShortDateAndLongTimeFollowTheUsersLocale)
{
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    rtl::SetClock([] { return time_t(1797258605); });   // 14 December 2026, 14:30:05 UTC
    struct Case {
        const char* locale;
        const char* date;
        const char* time;
    } cases[] = {
        {"C", "12/14/26", "14:30:05"},
        {"en_US", "12/14/2026", "02:30:05 PM"},
        {"de_DE", "14.12.2026", "14:30:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        zt_test::CompiledLocale locale(c.locale);
        EXPECT_EQ(rtl::ShortDateText(rtl::Now()), c.date);
        EXPECT_EQ(rtl::LongTimeText(rtl::Now()), c.time);
    }
    // After SetClock({}), the check asks only that Now lie later than 3650 days before the fixed
    // time.
    rtl::SetClock({});
    EXPECT_GT(rtl::Now(), time_t(1797258605) - 86400 * 3650);
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

} // namespace
