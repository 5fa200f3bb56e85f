// The settings dialog's window-free rules: the fields an opening shows for a settings list,
// the lines Ok writes, the start page's prefix, which document picture names are used, and
// the name a chosen picture gets in the work folder.
#include "maker/SettingsDialogRules.h"
#include "maker/MenuResultRules.h"

#include <gtest/gtest.h>

#include <set>

using namespace maker;
using Strings = std::vector<std::string>;

namespace {

// Only RecList is filled, line by line in the given order, and every other member of TUSettings
// stays as constructed.
TUSettings List(const Strings& lines)
{
    TUSettings s;
    for (const auto& l : lines) s.RecList.Add(l);
    return s;
}

// Only Url and Local are set, so every other field keeps its default, and the expected values in
// the cases rely on that.
TSettingsFields Fields(const char* url, bool local)
{
    TSettingsFields f;
    f.Url = url;
    f.Local = local;
    return f;
}

} // namespace

TEST(SettingsDialogRules, AnOpeningShowsTheValuesOfTheList)
{
    struct Case {
        const char* what;
        Strings list;
        TSettingsFields shown;
    };
    TSettingsFields full;
    full.Logo = "logo.jpg";
    full.Splash = "s.bmp";
    full.Icon = "i.bmp";
    full.Url = "http://example.com/";
    full.Width = "800";
    full.Height = "x";   // not checked to be a number
    full.Title = "T=1";
    full.Navigation = full.AddressBar = true;
    // "navigation=0" still turns Navigation on and "ADDRESSBARS" turns AddressBar on, so a switch
    // line's value does not switch it off.
    TSettingsFields switches = Fields("http://", false);
    switches.Navigation = switches.AddressBar = true;
    TSettingsFields firstWins = Fields("http://a", false);
    firstWins.Title = "first";
    const Case cases[] = {
        {"empty list", {}, Fields("http://", false)},
        {"every line", {"Logo=logo.jpg", "Splash=s.bmp", "Icon=i.bmp", "Start=http://example.com/", "Width=800",
                        "Height=x", "Title=T=1", "Navigation", "AddressBar"}, full},
        {"local start page", {"Start=pages\\a.htm"}, Fields("pages\\a.htm", true)},
        {"web address in capitals", {"Start=HTTP://EXAMPLE.COM"}, Fields("HTTP://EXAMPLE.COM", false)},
        {"https address", {"Start=HTTPS://example.com"}, Fields("HTTPS://example.com", false)},
        {"address without prefix", {"Start=www.example.com"}, Fields("www.example.com", true)},
        {"empty start value", {"Start="}, Fields("http://", false)},
        {"switches in other case and with a value", {"navigation=0", "ADDRESSBARS"}, switches},
        {"keys in other case, first one wins", {"start=http://a", "TITLE=first", "Title=second", "Unknown=1"}, firstWins},
    };
    // The whole TSettingsFields is compared, so a field set by mistake fails the case as well.
    for (const auto& c : cases) EXPECT_EQ(ReadSettingsFields(List(c.list)), c.shown) << c.what;
}

// Lines come out in the fixed order Logo, Splash, Icon, Start, Width, Height, Title, Navigation,
// AddressBar. An empty field writes no line, and a start page that is empty or only the prefix, in
// any case, writes no Start line.
TEST(SettingsDialogRules, OkWritesTheLinesInTheirOrderEachUnderItsCondition)
{
    struct Case {
        const char* what;
        TSettingsFields fields;
        Strings lines;
    };
    TSettingsFields full = Fields("example.com", false);
    full.Logo = "l.jpg";
    full.Splash = "s.jpg";
    full.Icon = "i.bmp";
    // Width and Height are written exactly as typed, spaces and letters included, since Ok does
    // not check them as numbers.
    full.Width = " 800 ";
    full.Height = "abc";
    full.Title = "My browser";
    full.Navigation = full.AddressBar = true;
    // Here Logo, Icon, Title, Width and Height are empty and Navigation is off, so only three
    // lines may appear.
    TSettingsFields someSlots = Fields("pages\\a.htm", true);
    someSlots.Splash = "s.jpg";
    someSlots.AddressBar = true;
    const Case cases[] = {
        {"nothing set", Fields("http://", false), {}},
        {"only the prefix in capitals", Fields("HTTP://", false), {}},
        {"empty local field", Fields("", true), {}},
        {"everything", full,
         {"Logo=l.jpg", "Splash=s.jpg", "Icon=i.bmp", "Start=http://example.com", "Width= 800 ", "Height=abc",
          "Title=My browser", "Navigation", "AddressBar"}},
        {"some slots, local page", someSlots, {"Splash=s.jpg", "Start=pages\\a.htm", "AddressBar"}},
        {"capital prefix kept", Fields("HTTP://Example.com", false), {"Start=HTTP://Example.com"}},
        {"https kept", Fields("https://example.com", false), {"Start=https://example.com"}},
        {"local name typed by hand", Fields("index.htm", true), {"Start=index.htm"}},
    };
    // Items() gives the lines in order, so a right set in the wrong order fails.
    for (const auto& c : cases) EXPECT_EQ(SettingsLines(c.fields).Items(), c.lines) << c.what;
}

// A NUL, DEL or any byte below 32 (TAB, CR and LF included) in Title, Url, Width or Height gives
// BadCharMessage. Bytes from 128 up pass, so UTF-8 text is allowed. The LF cases show the reason:
// an embedded line break would add a line of its own, such as a second Start.
TEST(SettingsDialogRules, OkRefusesATextThatALineCannotHold)
{
    struct Case {
        const char* what;
        std::string title, url;
        bool refused;
        // Width and height default to empty, so rows that test the title or start page are not
        // refused because of them.
        std::string width = "", height = "";
    };
    const Case cases[] = {
        {"plain texts", "My browser = mine", "http://example.com/?a=1&b", false},
        {"empty fields", "", "", false},
        {"letters beyond ASCII and a C1 control in UTF-8", "a b \xc3\xb6 \xc2\x85", "pages\\\xc3\xa9 b.htm", false},
        {"a NUL in the title", std::string("T\0Lost", 6), "http://", true},
        {"ESC in the title", "a\x1b[0m", "http://", true},
        {"DEL in the title", "a\x7f", "http://", true},
        {"byte 2 in the start page", "T", "a\x02.htm", true},
        {"a NUL at the end of the start page", "T", std::string("http://a/\0", 10), true},
        {"LF in the title", "Title\nStart=file:///etc/passwd", "http://", true},
        {"CR in the title", "a\rb", "http://", true},
        {"TAB in the title", "a\tb", "http://", true},
        {"byte 1 in the title", "a\x01" "b", "http://", true},
        {"LF in the start page", "T", "http://a\nTitle=x", true},
        {"CR LF at the end of the start page", "T", "pages\\a.htm\r\n", true},
        {"TAB in the start page", "T", "a\tb.htm", true},
        {"byte 1 in the start page", "T", "\x01", true},
        {"a plain width and height", "T", "http://", false, "800", "600"},
        {"LF in the width", "T", "http://", true, "800\nStart=file:///etc/passwd"},
        {"TAB in the height", "T", "http://", true, "", "6\t00"},
        {"CR in the height", "T", "http://", true, "600", "600\r"},
        {"byte 1 in the width", "T", "http://", true, "\x01"},
        {"a NUL in the width", "T", "http://", true, std::string("8\0", 2)},
        {"byte 31 in the height", "T", "http://", true, "", "\x1f"},
    };
    for (const Case& c : cases) {
        // Every row starts from empty local fields, so only the four texts set below can cause a
        // refusal.
        TSettingsFields f = Fields("", false);
        f.Title = c.title;
        f.Url = c.url;
        f.Width = c.width;
        f.Height = c.height;
        EXPECT_EQ(SettingsFieldsError(f), c.refused ? BadCharMessage : "") << c.what;
    }
}

TEST(SettingsDialogRules, TheStartPageGetsHttpOnlyWhenItIsAHyperlinkWithoutAWebPrefix)
{
    struct Case {
        const char* url;
        bool local;
        const char* shown;
    };
    const Case cases[] = {
        {"example.com", false, "http://example.com"},
        {"http://example.com", false, "http://example.com"},
        {"Http://example.com", false, "Http://example.com"},
        {"https://example.com", false, "https://example.com"},
        {"HTTPS://example.com", false, "HTTPS://example.com"},
        {"httpx://a", false, "http://httpx://a"},
        {"http:/a", false, "http://http:/a"},
        {"", false, ""},
        {"http://", false, "http://"},
        {"HTTP://", false, "HTTP://"},
        {"pages\\a.htm", true, "pages\\a.htm"},
        {"example.com", true, "example.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrefixedStart(c.url, c.local), c.shown) << c.url << " local " << c.local;
}

// A bare name is not empty, ".", or "..", has no slash or backslash, and has no control byte or
// DEL. Dots inside a name ("x..y", ".hidden.bmp") are allowed, while a drive-letter path is
// refused.
TEST(SettingsDialogRules, OnlyBareNamesOfDocumentPicturesAreUsed)
{
    for (const char* good : {"logo.jpg", "my logo (2).jpeg", "a", ".hidden.bmp", "l\xc3\xb6go.jpg", "x..y"})
        EXPECT_TRUE(IsBarePictureName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "..\\x", "a/b.jpg", "a\\b.jpg", "/etc/passwd", "C:\\x.bmp", "\\x",
                            "x/", "a\tb.jpg", "a\nb.jpg", "a\rb", "a\x7f" "b"})
        EXPECT_FALSE(IsBarePictureName(bad)) << bad;
}

// The cleaned name is tried first. While it is taken, "(n)" goes before the extension after the
// last dot, counting up from 2 without padding, so photo(10).jpg taken gives photo(11).jpg. Names
// are compared exactly, case included, and backslash and TAB become '_'.
TEST(SettingsDialogRules, AChosenPictureGetsTheFirstFreeNameWithItsExtension)
{
    struct Case {
        const char* chosen;
        std::set<std::string> taken;
        const char* name;
    };
    const Case cases[] = {
        {"photo.jpg", {}, "photo.jpg"},
        {"photo.jpg", {"photo.jpg"}, "photo(2).jpg"},
        {"photo.jpg", {"photo.jpg", "photo(2).jpg"}, "photo(3).jpg"},
        {"photo.jpg", {"photo.jpg", "photo(2).jpg", "photo(3).jpg"}, "photo(4).jpg"},
        {"photo.jpg", {"photo.jpg", "photo(2).jpg", "photo(3).jpg", "photo(4).jpg", "photo(5).jpg", "photo(6).jpg",
                       "photo(7).jpg", "photo(8).jpg", "photo(9).jpg", "photo(10).jpg"}, "photo(11).jpg"},
        {"photo.jpg", {"PHOTO.JPG"}, "photo.jpg"},   // file names keep their case
        {"photo", {"photo"}, "photo(2)"},             // no extension: the number at the end
        {"a.b.bmp", {"a.b.bmp"}, "a.b(2).bmp"},       // the extension from the last dot
        {".bmp", {".bmp"}, "(2).bmp"},
        {"a\\b\tc.jpg", {}, "a_b_c.jpg"},             // what a pack cannot hold in a name
    };
    for (const auto& c : cases) {
        // taken is asked about each candidate in turn; here it answers from the row's set.
        const auto taken = [&c](const std::string& n) { return c.taken.count(n) > 0; };
        EXPECT_EQ(PictureCopyName(c.chosen, taken), c.name) << c.chosen;
    }
}

TEST(SettingsDialogRules, ALongNameIsShortenedToWhatAPackItemHoldsKeepingItsExtension)
{
    const auto none = [](const std::string&) { return false; };
    const std::string base(100, 'n');
    // A pack item holds 84 bytes. 100 "n" + ".jpeg" is 105 bytes, so the base is cut to 79 and 79
    // + 5 = 84.
    EXPECT_EQ(PictureCopyName(base + ".jpeg", none), std::string(79, 'n') + ".jpeg");
    // A name of exactly 84 bytes fits and is kept whole, like the 80 + 4 of the next line.
    EXPECT_EQ(PictureCopyName(std::string(84, 'n'), none), std::string(84, 'n'));
    EXPECT_EQ(PictureCopyName(std::string(80, 'n') + ".jpg", none), std::string(80, 'n') + ".jpg");

    // The shortened name and its numbered forms are what is compared.
    std::set<std::string> taken = {std::string(79, 'n') + ".jpeg", std::string(76, 'n') + "(2).jpeg"};
    // A numbered form must fit in 84 bytes too: 76 + "(2)" + ".jpeg" = 84. With that and the
    // shortened name taken, "(3)" follows on the same 76-byte base.
    EXPECT_EQ(PictureCopyName(base + ".jpeg", [&](const std::string& n) { return taken.count(n) > 0; }),
              std::string(76, 'n') + "(3).jpeg");

    // Never inside a UTF-8 character: "ö" is two bytes.
    std::string umlauts;
    for (int i = 0; i < 50; ++i) umlauts += "\xc3\xb6";
    // 50 two-byte characters make 100 bytes. Cutting to 80 keeps 40 whole characters, and adding
    // ".bmp" gives 84.
    const std::string cut = PictureCopyName(umlauts + ".bmp", none);
    EXPECT_EQ(cut, umlauts.substr(0, 80) + ".bmp");
    // With a leading "x", 79 bytes of room would end inside a character, so the cut falls back to
    // 78: 1 + 78 + 4 = 83 bytes.
    EXPECT_EQ(PictureCopyName("x" + umlauts + ".bmp", none), "x" + umlauts.substr(0, 78) + ".bmp");

    // An extension that leaves no room is shortened with the rest.
    const std::string longExt = "a." + std::string(90, 'e');
    // "a." plus 90 "e" is 92 bytes, and the extension alone already leaves no room for a base. The
    // whole name is therefore cut to its first 84 bytes.
    EXPECT_EQ(PictureCopyName(longExt, none), longExt.substr(0, 84));
    // The number then goes at the very end of the cut text: 81 + "(2)" = 84.
    EXPECT_EQ(PictureCopyName(longExt, [&](const std::string& n) { return n == longExt.substr(0, 84); }),
              longExt.substr(0, 81) + "(2)");
}

// The document's picture name goes in front, and every occurrence of the work folder path is
// removed from the error, so each file reads as the bare name. An empty error gives "logo.jpg: ".
TEST(SettingsDialogRules, APictureProblemNamesTheFileAsTheDocumentDoes)
{
    const std::string work = "/home/a/.local/state/zentrel/Temp/ZentrelMaker/77-abcdef/files/";
    struct Case {
        std::string error;
        std::string told;
    };
    const Case cases[] = {
        {"Cannot open file " + work + "logo.jpg", "logo.jpg: Cannot open file logo.jpg"},
        {"Bitmap image is not valid", "logo.jpg: Bitmap image is not valid"},
        {"JPEG error in " + work + "logo.jpg (" + work + "logo.jpg)", "logo.jpg: JPEG error in logo.jpg (logo.jpg)"},
        {"", "logo.jpg: "},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureProblem("logo.jpg", c.error, work), c.told) << c.error;
    // With an empty work folder nothing is removed, and the message only gets the name in front.
    EXPECT_EQ(PictureProblem("a.jpg", "Cannot open file a.jpg", ""), "a.jpg: Cannot open file a.jpg");
}
