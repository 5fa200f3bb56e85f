#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "tests/support/CompiledLocale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(l.Text(), "x\r\n\r\n");
}

TEST(StringList, IndexErrorsAndFiles)
{
    rtl::TStringList l;
    l.Add("Alpha");
    EXPECT_EQ(l.IndexOf("ALPHA"), 0);
    EXPECT_EQ(l.IndexOf("beta"), -1);
    try {
        (void)l[1];
        FAIL();
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (1)");
    }
    EXPECT_THROW(l.Insert(2, "x"), rtl::EListError);
    EXPECT_THROW(l.Delete(-1), rtl::EListError);

    zt_test::TempDir t;
    l.Add("b\xE9ta");
    l.SaveToFile(t / "l.txt");
    EXPECT_EQ(t.Read("l.txt"), "Alpha\r\nb\xE9ta\r\n");
    rtl::TStringList back;
    back.LoadFromFile(t / "l.txt");
    EXPECT_EQ(back.Items(), l.Items());
    EXPECT_THROW(back.LoadFromFile(t / "none"), rtl::EFOpenError);
}

TEST(StrToInt, AcceptsWhatTheClassLibraryAccepts)
{
    struct Ok {
        const char* text;
        int value;
    } ok[] = {{"0", 0}, {"42", 42}, {"-7", -7}, {"+7", 7}, {" 12", 12}, {"$1F", 31}, {"0x10", 16},
              {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (const auto& c : ok) EXPECT_EQ(rtl::StrToInt(c.text), c.value) << c.text;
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
    rtl::SetClock({});
    EXPECT_GT(rtl::Now(), time_t(1797258605) - 86400 * 3650);
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

} // namespace
