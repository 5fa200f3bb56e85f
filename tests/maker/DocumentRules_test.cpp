// The authoring program's window-free document rules: the saved name, the command line, the
// caption, the kind of a tree text, and the tree's reading and writing of menu tree lines.
#include "maker/DocumentRules.h"
#include "maker/EditorRules.h"
#include "menu/dinamic_menu.h"
#include "tests/support/MenuDump.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace maker;

namespace {

rtl::TStringList Lines(std::initializer_list<std::string> lines)
{
    rtl::TStringList l;
    for (const auto& s : lines) l.Add(s);
    return l;
}

// A menu file as the preview's model builds it: "caption#kind{entries},...".
std::string ModelReading(const std::string& file)
{
    zt_test::TempDir dir;
    dir.Write("menu.dat", file);
    ui::TMainMenu menu;
    TDinamicMenu model(&menu, false, true, nullptr);
    model.LoadFromFile(dir / "menu.dat", '\t');
    return menu_test::Dump(menu, {true, false});
}

// The tree's reading in the same form.
std::string TreeReading(const std::vector<TTreeLine>& lines)
{
    std::string out;
    int previous = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int depth = lines[i].Depth;
        if (i && depth > previous) out += '{';
        if (i && depth <= previous) out += std::string(static_cast<size_t>(previous - depth), '}') + ',';
        out += ItemTitle(lines[i].Text) + "#" + std::to_string(TreeTextKind(lines[i].Text));
        previous = depth;
    }
    return out + std::string(static_cast<size_t>(previous), '}');
}

} // namespace

TEST(DocumentRules, SavedNamesEndInZtbWithoutRegardToCase)
{
    const struct {
        const char* name;
        const char* saved;
    } cases[] = {
        {"/home/a/menu", "/home/a/menu.ztb"},
        {"/home/a/menu.ztb", "/home/a/menu.ztb"},
        {"/home/a/MENU.ZTB", "/home/a/MENU.ZTB"},
        {"/home/a/menu.ztb.bak", "/home/a/menu.ztb.bak.ztb"},
        {"/home/a/menuztb", "/home/a/menuztb.ztb"},
        {".ztb", ".ztb"},
        {"ztb", "ztb.ztb"},   // shorter than four characters: compared whole
        {"a", "a.ztb"},
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentFileName(c.name), c.saved) << c.name;
}

TEST(DocumentRules, TheCommandLineIsOnePathWhateverTheShellSplitOrQuoted)
{
    const struct {
        std::vector<std::string> args;
        const char* path;
    } cases[] = {
        {{}, ""},
        {{"/docs/menu.ztb"}, "/docs/menu.ztb"},
        {{"/my", "docs/menu", "file.ztb"}, "/my docs/menu file.ztb"},         // unquoted %1 from a desktop
        {{"/my docs/menu file.ztb"}, "/my docs/menu file.ztb"},              // one argument
        {{"  \"/my docs/menu.ztb\"  "}, "/my docs/menu.ztb"},                // quotes and blanks around it
        {{"\"/my", "docs/a.ztb\""}, "/my docs/a.ztb"},
        {{"\" \"/x\" \""}, "/x"},                                            // quotes and blanks alternate
        {{"/a\"b.ztb"}, "/a\"b.ztb"},                                       // a quote inside stays
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(CommandLineDocument(c.args), c.path) << joined;
    }
}

TEST(DocumentRules, TheCaptionNamesTheFileWithoutItsFolder)
{
    EXPECT_EQ(MainCaption("1.0", "Untitled"), "Zentrel Browser 1.0 - Untitled");
    EXPECT_EQ(MainCaption("1.0", "/home/a b/menu.ztb"), "Zentrel Browser 1.0 - menu.ztb");
}

TEST(DocumentRules, TheKindOfATreeTextFollowsItsFields)
{
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"-", ikLine},
        {"- ", ikMenuGroup},
        {"Group", ikMenuGroup},
        {"", ikMenuGroup},
        {"a\x01(http://x.org/)", ikHyperlink},
        {"a\x01(HTTP://X)\x01(Ctrl+A)", ikHyperlink},
        {"a\x01(https://x.org/)", ikHyperlink},
        {"a\x01(HtTpS://x.org/)", ikHyperlink},
        {"a\x01(https:/x)", ikLocalFile},
        {"a\x01(http:/)", ikLocalFile},
        {"a\x01(pages\\a.htm)", ikLocalFile},
        {"a\x01()", ikLocalFile},
        {"a\x01", ikLocalFile},
        {"a\x01(http://x)\x01(F2)\x01(more)", ikHyperlink},   // more than three fields: the first two
    };
    for (const auto& c : cases) EXPECT_EQ(TreeTextKind(c.text), c.kind) << c.text;
}

TEST(DocumentRules, TreeLinesKeepDepthsAndTextsExactly)
{
    // Blanks at the start of a caption are text, not depth; bytes are kept as they are.
    const std::vector<TTreeLine> lines = {
        {0, "  Spaced"}, {1, "a\x01(x.htm)\x01(Ctrl+1)"}, {1, "-"}, {1, "Sub"}, {2, "caf\xe9\x01(http://c/)"}, {0, "End"},
    };
    const rtl::TStringList written = WriteTreeLines(lines);
    EXPECT_EQ(written.Text(), "  Spaced\r\n\ta\x01(x.htm)\x01(Ctrl+1)\r\n\t-\r\n\tSub\r\n\t\tcaf\xe9\x01(http://c/)\r\nEnd\r\n");
    EXPECT_EQ(ReadTreeLines(written), lines);
    EXPECT_TRUE(ReadTreeLines(rtl::TStringList()).empty());
}

TEST(DocumentRules, ANodeGoesUnderTheNearestEarlierLineOneLevelShallower)
{
    const std::vector<TTreeLine> lines = {{0, "A"}, {1, "b"}, {2, "c"}, {2, "d"}, {1, "e"}, {0, "F"}, {1, "g"}, {2, "h"}, {0, "I"}};
    EXPECT_EQ(TreeParents(lines), (std::vector<int>{-1, 0, 1, 1, 0, -1, 5, 6, -1}));
    EXPECT_TRUE(TreeParents({}).empty());
}

TEST(DocumentRules, ALineTwoLevelsDeeperIsRefusedNamingItsDepthAndText)
{
    const struct {
        rtl::TStringList lines;
        const char* message;
    } cases[] = {
        {Lines({"G", "\t\tx"}), "Invalid level (2) for item \"x\""},
        {Lines({"\tfirst"}), "Invalid level (1) for item \"first\""},
        {Lines({"A", "\tB", "\t\tC", "D", "\t\t\tE"}), "Invalid level (3) for item \"E\""},
    };
    for (const auto& c : cases) {
        try {
            ReadTreeLines(c.lines);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ETreeViewError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Any number of levels shallower is fine.
    EXPECT_EQ(ReadTreeLines(Lines({"A", "\tB", "\t\tC", "D"})).size(), 4u);
}

// The tree and the preview read one menu file; the editor finds a node's preview entry by its
// place, so the tree takes only files the two read alike and refuses every line the preview
// would read otherwise, naming it.
TEST(DocumentRules, TheTreeReadsAMenuFileAsThePreviewDoesOrRefusesTheLine)
{
    const struct {
        const char* file;      // '~' stands for TAB, '|' for byte 1
        const char* refusal;   // nullptr: read alike
    } cases[] = {
        {"A\r\n~b|(b.htm)\r\n~-\r\n~Sub\r\n~~c|(http://c/)|(Ctrl+1)\r\nEnd\r\n", nullptr},
        {"  Spaced\r\n~- \r\n~|(untitled.htm)\r\n~a|\r\n~b|(x)|\r\n", nullptr},
        {"G\r~a|(a)\n~b|(b)", nullptr},
        {"top|(t.htm)|(F2)\r\n-\r\n", nullptr},
        {"", nullptr},
        {"A\r\n\r\nB\r\n", "Menu line 2 has no text."},
        {"A\r\n~x|(x)\r\n\r\n", "Menu line 3 has no text."},
        {"G\r\n~\r\n~x|(x)\r\n", "Menu line 2 has no text."},
        {"~~\r\n", "Menu line 1 has no text."},
        {"G\r\n~a~b\r\n", "Menu line 2 (\"a\tb\") holds a TAB after its leading TABs."},
        {"G\r\n~x|(x.htm)~\r\n", "Menu line 2 (\"x\") holds a TAB after its leading TABs."},
        {"G~\r\n", "Menu line 1 (\"G\t\") holds a TAB after its leading TABs."},
        {"G\r\n~l|(x.htm)|(F2)|(more)\r\n~m|(m.htm)\r\n", "Menu line 2 (\"l\") has more than three fields."},
        {"G\r\n~l|||\r\n", "Menu line 2 (\"l\") has more than three fields."},
    };
    for (const auto& c : cases) {
        const std::string file = menu_test::FileText(c.file);
        SCOPED_TRACE(c.file);
        rtl::TStringList lines;
        lines.SetText(file);
        if (!c.refusal) {
            EXPECT_EQ(TreeReading(ReadTreeLines(lines)), ModelReading(file));
            continue;
        }
        try {
            ReadTreeLines(lines);
            ADD_FAILURE() << "read";
        } catch (const ETreeViewError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
    }
}

// A refusal quotes a short start of the line's text, so that a huge line never fills the box.
TEST(DocumentRules, ARefusalQuotesOnlyAShortStartOfTheLine)
{
    const std::string forty(40, 'a');
    const struct {
        std::string text, quoted;
    } cases[] = {
        {"", ""},
        {"Short", "Short"},
        {forty, forty},
        {forty + "b", forty + "..."},
        // Whole UTF-8 sequences: 39 letters and a two-byte letter are 40 characters.
        {std::string(39, 'a') + "\xc3\xa9" + "z", std::string(39, 'a') + "\xc3\xa9..."},
        {std::string(39, 'a') + "\xe2\x82\xac\xe2\x82\xac", std::string(39, 'a') + "\xe2\x82\xac..."},
        // A byte that starts no sequence (Windows-1252 text) is one character.
        {std::string(39, 'a') + "\xe9\xe9", std::string(39, 'a') + "\xe9..."},
        {std::string(39, 'a') + "\xe2\x82", std::string(39, 'a') + "\xe2..."},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedLineStart(c.text), c.quoted) << c.text;

    const std::string huge(10u << 20, 'a');
    const struct {
        std::string file;
        std::string refusal;
    } refused[] = {
        {"G\r\n\t\t" + huge + "\r\n", "Invalid level (2) for item \"" + forty + "...\""},
        {"G\r\n\t" + huge + "\ty\r\n", "Menu line 2 (\"" + forty + "...\") holds a TAB after its leading TABs."},
        {"G\r\n\t" + huge + "\x01(a)\x01(b)\x01(c)\r\n", "Menu line 2 (\"" + forty + "...\") has more than three fields."},
    };
    for (const auto& c : refused) {
        zt_test::TempDir t;
        t.Write("menu.dat", c.file);
        try {
            ReadTreeFile(t / "menu.dat");
            ADD_FAILURE() << "read: " << c.refusal;
        } catch (const ETreeViewError& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
    }
}

// A string list ends at a NUL byte, the preview's model reads past it: such a file is refused.
TEST(DocumentRules, AMenuFileHoldingANulIsRefused)
{
    zt_test::TempDir t;
    const std::string file = menu_test::FileText("G\r\n~a|(a.htm)\r\n") + std::string(1, '\0') +
                             menu_test::FileText("~b|(b.htm)\r\n");
    t.Write("menu.dat", file);
    ASSERT_NE(ModelReading(file), ModelReading(file.substr(0, file.find('\0'))));
    EXPECT_THROW(ReadTreeFile(t / "menu.dat"), ETreeViewError);
    t.Write("plain.dat", menu_test::FileText("G\r\n~a|(a.htm)\r\n"));
    EXPECT_EQ(TreeReading(ReadTreeFile(t / "plain.dat")), ModelReading(menu_test::FileText("G\r\n~a|(a.htm)\r\n")));
}
