// The settings list ("commands.dat"): reading values and switches, rewriting, adding and
// loading.
#include "common/UMain_Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Builds settings whose RecList holds the given lines in order, without going through LoadRec.
TUSettings With(std::initializer_list<const char*> lines)
{
    TUSettings s;
    for (const char* l : lines) s.RecList.Add(l);
    return s;
}

rtl::TStringList Lines(std::initializer_list<const char*> lines)
{
    rtl::TStringList l;
    for (const char* s : lines) l.Add(s);
    return l;
}

} // namespace

TEST(Settings, GetRecReadsTheFirstMatchingKey)
{
    // Near-miss lines on purpose: keys that differ only in case, blanks around a key, a bare
    // switch, a prefix of a longer key, an empty key and a non-ASCII byte.
    const TUSettings s = With({
        "",
        "Start=http://example.org/a=b",
        "title=first",
        "Title=second",
        "Title=a=b",
        " Width=100",
        "Height =200",
        "Logo=",
        "Navigation",
        "NavigationX=1",
        "=lead",
        "Splash=s.jpg",
        "Spl\xC4sh=x",
    });
    struct Case { const char* name; const char* value; };
    const Case cases[] = {
        {"Start", "http://example.org/a=b"},   // everything after the first "="
        {"Title", "first"},                    // first of the keys that differ in case only
        {"TITLE", "first"},
        {"Width", ""},                         // a blank before the key
        {"Height", ""},                        // a blank before "="
        {"Logo", ""},
        {"Navigation", ""},                    // a bare switch has no value
        {"Splash", "s.jpg"},
        {"spl\xE4sh", ""},                     // only ASCII letters fold
        {"Icon", ""},
        {"", "Navigation"},                    // the first non-empty line with an empty key
    };
    // The key is printed in brackets so that an empty key still shows in a failure message.
    for (const Case& c : cases) EXPECT_EQ(s.GetRec(c.name), c.value) << "[" << c.name << "]";
    // With "=lead" ahead of "Navigation", the empty key reads "lead", so the answer depends on
    // line order.
    EXPECT_EQ(With({"=lead", "Navigation"}).GetRec(""), "lead");
    // An empty list gives an empty string rather than a failure.
    EXPECT_EQ(TUSettings().GetRec("Title"), "");
}

TEST(Settings, IndexOfTextAndCountOfTextMatchPrefixes)
{
    const rtl::TStringList list = Lines({"apple", "Banana", "Avocado", "navigation=off", "NAVIGATIONBAR"});
    struct Case { const char* prefix; int first, last, count; };
    const Case cases[] = {
        {"a", 0, 2, 2},
        {"Navigation", 3, 4, 2},
        {"AddressBar", -1, -1, 0},
        {"", 0, 4, 5},                      // an empty prefix matches every line
        {"applesauce", -1, -1, 0},          // a line shorter than the prefix never matches
    };
    for (const Case& c : cases) {
        // false gives the first matching index and true the last: for "a", apple is at 0 and
        // Avocado at 2, while Banana has no leading "a".
        EXPECT_EQ(TUSettings::IndexOfText(list, c.prefix, false), c.first) << c.prefix;
        EXPECT_EQ(TUSettings::IndexOfText(list, c.prefix, true), c.last) << c.prefix;
        EXPECT_EQ(TUSettings::CountOfText(list, c.prefix), c.count) << c.prefix;
    }
    // On an empty list the search gives -1, even for the empty prefix that otherwise matches every
    // line.
    EXPECT_EQ(TUSettings::IndexOfText(rtl::TStringList(), "", true), -1);
    // Only the zero-length string counts as empty; a single blank does not.
    EXPECT_TRUE(TUSettings::Empty(""));
    EXPECT_FALSE(TUSettings::Empty(" "));
}

TEST(Settings, SaveToRecRewritesEveryKeyedLineOrRefuses)
{
    TUSettings s = With({"title=old", "Width=1", "TITLE=older", "Title", "Titles=x"});
    // Both "title=old" and "TITLE=older" become "Title=new", with the key spelled as passed; the
    // bare "Title" and "Titles=x" are left alone.
    EXPECT_TRUE(s.SaveToRec("Title", "new"));
    EXPECT_EQ(s.RecList.Items(), (std::vector<std::string>{"Title=new", "Width=1", "Title=new", "Title", "Titles=x"}));

    const std::vector<std::string> before = s.RecList.Items();
    // Each refusal below, for an absent key, a key holding "=", an empty key or an empty value,
    // leaves the list exactly as it was.
    EXPECT_FALSE(s.SaveToRec("Icon", "i.ico"));   // not added
    EXPECT_FALSE(s.SaveToRec("Ti=tle", "v"));
    EXPECT_FALSE(s.SaveToRec("", "v"));
    EXPECT_FALSE(s.SaveToRec("Width", ""));
    EXPECT_EQ(s.RecList.Items(), before);
}

TEST(Settings, AddRecReplacesTheFirstLineWithTheKeyElseAppends)
{
    TUSettings s = With({"Title=a", "width=1", "TITLE=b", "Navigation"});
    // "Width=640" replaces "width=1" in place; "TITLE=x=y" replaces only the first Title line, so
    // "TITLE=b" stays; "Height=480" and "AddressBar" are appended; "NAVIGATION" replaces the bare
    // switch; "" adds nothing.
    s.AddRec("Width=640");
    s.AddRec("TITLE=x=y");
    s.AddRec("Height=480");
    s.AddRec("NAVIGATION");
    s.AddRec("AddressBar");
    s.AddRec("");
    EXPECT_EQ(s.RecList.Items(),
              (std::vector<std::string>{"TITLE=x=y", "Width=640", "TITLE=b", "NAVIGATION", "Height=480", "AddressBar"}));
    EXPECT_EQ(s.GetRec("Title"), "x=y");
}

TEST(Settings, LoadRecSplitsAtEveryLineBreakAndStopsAtNul)
{
    zt_test::TempDir dir;
    // The explicit length of 58 keeps the embedded NUL; the text mixes CR LF, a lone CR and a lone
    // LF.
    zt_test::WriteFile(dir / "commands.dat", std::string("Logo=l.bmp\r\nTitle=T\rWidth=5\n\r\nNavigation\r\nStart=x\0Icon=i\r\n", 58));
    TUSettings s;
    s.LoadRec(dir / "commands.dat");
    // "\n\r\n" gives an empty line between Width and Navigation; everything after the NUL,
    // including Icon, is dropped.
    EXPECT_EQ(s.RecList.Items(), (std::vector<std::string>{"Logo=l.bmp", "Title=T", "Width=5", "", "Navigation", "Start=x"}));
    EXPECT_EQ(s.GetRec("Width"), "5");
    EXPECT_EQ(s.GetRec("Icon"), "");

    // Written back with CR LF after every line, the last too.
    s.RecList.SaveToFile(dir / "out.dat");
    EXPECT_EQ(zt_test::ReadFile(dir / "out.dat"), "Logo=l.bmp\r\nTitle=T\r\nWidth=5\r\n\r\nNavigation\r\nStart=x\r\n");

    // Loading a missing file leaves the list empty instead of keeping the lines loaded before.
    s.LoadRec(dir / "missing.dat");   // after a loaded list
    EXPECT_EQ(s.RecList.Count(), 0);
}
