// The menu model: reading menu tree files, the group paths and the editing operations.
#include "menu/dinamic_menu.h"
#include "tests/support/MenuDump.h"
#include "tests/support/TempDir.h"

#include "platform/rtl/KeyNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using menu_test::Dump;
using menu_test::DumpOptions;
using menu_test::FileText;

namespace {

// kFull adds each entry's kind number to the dump; in these trees #0 is a group, #1 a hyperlink,
// #2 a local file and #3 a line. kDetails shows only targets and shortcuts.
constexpr DumpOptions kFull{true, true};
constexpr DumpOptions kDetails{false, true};

// The browser's model: it has no "Add" entries, and it records every click in order.
struct Browser {
    ui::TMainMenu menu;
    std::vector<ui::TMenuItem*> clicks;
    TDinamicMenu model{&menu, false, true, [this](ui::TMenuItem* s) { clicks.push_back(s); }};
};

// The authoring program's model: each group, and the top level, ends with an "Add" entry.
struct Maker {
    ui::TMainMenu menu;
    TDinamicMenu model{&menu, true, false, nullptr};
};

// The text is written to a file in a fresh temporary directory and loaded from there, with the tab
// as the depth character.
void Load(TDinamicMenu& model, const std::string& text)
{
    zt_test::TempDir dir;
    dir.Write("menu.dat", text);
    model.LoadFromFile(dir / "menu.dat", '\t');
}

TEST(MenuFileTest, LinesGiveTheTreeTheirDepthsAndFieldsSay)
{
    struct Case {
        const char* name;
        const char* file;
        const char* tree;
    };
    const Case cases[] = {
        {"empty file", "", ""},
        {"each kind", "G\r\n~a|(http://x.org/)|(Ctrl+A)\r\n~-\r\n~b|(help\\b.htm)\r\nt|(t.htm)\r\n",
         "G#0{a#1<http://x.org/>[Ctrl+A],-#3,b#2<help\\b.htm>},t#2<t.htm>"},
        {"nested group", "A\r\n~B\r\n~~x|(x)\r\n~y|(y)\r\n", "A#0{B#0{x#2<x>},y#2<y>}"},
        {"scheme in capitals", "a|(HTTP://X)\r\n", "a#1<HTTP://X>"},
        {"https in any case is a hyperlink", "a|(HTTPS://x)\r\n", "a#1<HTTPS://x>"},
        {"short target", "a|(http:/)\r\n", "a#2<http:/>"},
        {"short and empty fields", "a|()\r\nb|x\r\nc|\r\nd|(x)|\r\n", "a#2,b#2,c#2,d#2<x>"},
        {"unparenthesised field", "a|[f.htm]\r\n", "a#2<f.htm>"},
        {"top-level link keeps a third field", "a|(f)|(F2)\r\n", "a#2<f>[F2]"},
        {"modifiers in any order and case", "G\r\n~a|(f)|(ctrl+SHIFT+a)\r\n~b|(f)|(^Alt+f4)\r\n",
         "G#0{a#2<f>[Shift+Ctrl+A],b#2<f>[Ctrl+Alt+F4]}"},
        {"unknown shortcut text", "G\r\n~a|(f)|(Hyper+Q)\r\n~b|(f)|(Ctrl+)\r\n", "G#0{a#2<f>,b#2<f>}"},
        {"more than three fields", "G\r\n~a|(x)|(y)|(z)\r\n~b|(b)\r\n", "G#0{b#2<b>}"},
        {"child of a four-field line", "G\r\n~a|(x)|(y)|(z)\r\n~~b|(b)\r\n", "G#0,b#2<b>"},
        {"empty line", "G\r\n\r\n~x|(x)\r\n", "G#0,x#2<x>"},
        {"first line indented", "~a|(f)\r\nb|(g)\r\n", "a#2<f>,b#2<g>"},
        {"two levels deeper", "G\r\n~~~x|(x)\r\n~~~y|(y)\r\n", "G#0{x#2<x>,y#2<y>}"},
        {"back from too deep", "G\r\n~~~x|(x)\r\n~y|(y)\r\n", "G#0{x#2<x>},y#2<y>"},
        {"shallower by two", "A\r\n~B\r\n~~x|(x)\r\nC\r\n~y|(y)\r\n", "A#0{B#0{x#2<x>}},C#0{y#2<y>}"},
        {"line endings CR, LF, none at the end", "G\r~a|(a)\n~b|(b)", "G#0{a#2<a>,b#2<b>}"},
        {"sibling groups differing in case and &", "A\r\n~x|(x)\r\n&a\r\n~y|(y)\r\n",
         "A#0{x#2<x>},&a#0{y#2<y>}"},
        {"a link and a group with one caption", "B|(b)\r\nB\r\n~y|(y)\r\n", "B#2<b>,B#0{y#2<y>}"},
        {"an entry under a link", "a|(a)\r\n~x|(x)\r\n", "a#2<a>{x#2<x>}"},
    };
    // A fresh model is used for each case, so no case sees what an earlier one loaded.
    for (const Case& c : cases) {
        Browser b;
        Load(b.model, FileText(c.file));
        EXPECT_EQ(Dump(b.menu, kFull), c.tree) << c.name;
    }
}

// Loading a missing file clears what was there before: only the top-level "Add" entry is left, and
// no shortcuts stay listed.
TEST(MenuFileTest, MissingFileIsAnEmptyMenu)
{
    Maker m;
    m.model.AddItem("", "G", ikMenuGroup, "", "");
    m.model.LoadFromFile("/nonexistent/menu.dat", '\t');
    EXPECT_EQ(Dump(m.menu), "Add");
    EXPECT_EQ(m.model.UsedShortcuts.Count(), 0);
}

TEST(MenuFileTest, AuthoringModelEndsEveryGroupWithItsAddEntry)
{
    Maker m;
    Load(m.model, FileText("A\r\n~x|(f)|(F3)\r\n~B\r\n~~y|(f)|(Ctrl+Y)\r\nC\r\n"));
    EXPECT_EQ(Dump(m.menu), "A{x,B{y,Add},Add},C{Add},Add");
    // An "Add" entry's hint is its group's path; the dump shows the tab in that path as ">". The
    // top-level "Add" has an empty hint.
    EXPECT_EQ(Dump(m.menu, kDetails), "A{x<f>[F3],B{y<f>[Ctrl+Y],Add<A>B>},Add<A>},C{Add<C>},Add");
    EXPECT_TRUE(TDinamicMenu::IsAddItem(m.menu.Items()->Items(2)));
    // Shortcuts are listed in the order the file gives them.
    EXPECT_EQ(m.model.UsedShortcuts.Items(), (std::vector<std::string>{"F3", "Ctrl+Y"}));
}

TEST(MenuFileTest, LoadingTwiceGivesTheSameMenu)
{
    Maker m;
    const std::string text = FileText("A\r\n~x|(f)|(F3)\r\n~B\r\n~~y|(f)|(Ctrl+Y)\r\nz|(g)\r\n");
    Load(m.model, text);
    const std::string first = Dump(m.menu, kDetails);
    const auto shortcuts = m.model.UsedShortcuts.Items();
    // Loading again replaces the tree instead of appending to it, and lists no shortcut twice.
    Load(m.model, text);
    EXPECT_EQ(Dump(m.menu, kDetails), first);
    EXPECT_EQ(m.model.UsedShortcuts.Items(), shortcuts);
}

TEST(MenuFileTest, EveryEntryClicksTheModelHandler)
{
    Browser b;
    Load(b.model, FileText("G\r\n~a|(http://a)\r\n"));
    ui::TMenuItem* group = b.menu.Items()->Items(0);
    // Clicking a group also reaches the handler, not only clicking its entries.
    group->Click();
    group->Items(0)->Click();
    ASSERT_EQ(b.clicks.size(), 2u);
    EXPECT_EQ(b.clicks[0], group);
    EXPECT_EQ(b.clicks[1]->Hint(), "http://a");
    EXPECT_EQ(group->OnClick().Owner, &b.model);
}

TEST(MenuTextTest, Helpers)
{
    auto split = [](const std::string& s) { return TDinamicMenu::SplitText(s, ',').Items(); };
    EXPECT_TRUE(split("").empty());
    EXPECT_EQ(split("a"), (std::vector<std::string>{"a"}));
    // A trailing separator gives an empty last part, while an empty string gives no parts at all.
    EXPECT_EQ(split("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));

    EXPECT_EQ(TDinamicMenu::CountChar("\ta\tb\t", '\t'), 3);
    EXPECT_EQ(TDinamicMenu::RemoveChar("\ta\tb\t", '\t'), "ab");

    struct Cut {
        const char* s;
        int k;
        const char* out;
    };
    const Cut cuts[] = {
        {"A\tB\tC\t", 0, "A\tB\tC"}, {"A\tB\tC\t", 1, "A\tB"}, {"A\tB\tC\t", 3, ""}, {"A\tB\tC\t", 5, ""},
        {"A\tB\tC", 0, "A\tB"},      {"\t\tA\t", 0, "A"},      {"A\t\tB\t", 0, "A\t\tB"}, {"", 0, ""},
        // A negative count is taken as 0; the extremes neither overflow nor read past the parts.
        {"A\tB\tC\t", -1, "A\tB\tC"}, {"A\tB\t", INT_MIN, "A\tB"}, {"A\tB\t", INT_MAX, ""}, {"", -1, ""},
    };
    // CutPath drops a trailing separator and then the last k parts. For example, "A\tB\tC\t" with
    // k = 1 gives "A\tB", and k = 3 or more gives "". Leading empty parts are dropped, but inner
    // ones are kept.
    for (const Cut& c : cuts) EXPECT_EQ(TDinamicMenu::CutPath(c.s, '\t', c.k), c.out) << c.s << " " << c.k;
}

TEST(MenuShortcutTest, TextRoundTrips)
{
    struct Case {
        uint16_t value;
        const char* text;
        uint16_t readBack;
    };
    const Case cases[] = {
        {rtl::scCtrl | 'A', "Ctrl+A", rtl::scCtrl | 'A'},
        {rtl::scShift | rtl::scCtrl | rtl::scAlt | 112, "Shift+Ctrl+Alt+F1", rtl::scShift | rtl::scCtrl | rtl::scAlt | 112},
        {46, "Del", 46},
        {33, "PgUp", 33},
        {135, "F24", 135},
        {rtl::scCtrl | 101, "Ctrl+5", rtl::scCtrl | '5'},  // keypad digit reads back as the main digit
        {8, "BkSp", 8},
        {0, "", 0},
    };
    for (const Case& c : cases) {
        // Modifiers are flag bits added to the key value, and the text always names them in the
        // order Shift, Ctrl, Alt.
        EXPECT_EQ(rtl::ShortCutToText(c.value), c.text);
        EXPECT_EQ(rtl::TextToShortCut(c.text), c.readBack) << c.text;
    }
}

TEST(MenuPathTest, FindGroupTakesGroupsBeforeOtherEntries)
{
    Browser b;
    Load(b.model, FileText("B|(b)\r\n&b\r\n~C\r\n~~x|(x)\r\n"));
    ui::TMenuItem* top = b.menu.Items();
    // A path ends in a tab, and each caption in it matches regardless of case and "&". A group is
    // taken over the link "B" that has the same caption.
    EXPECT_EQ(b.model.FindGroup(top, "B\t"), top->Items(1));
    EXPECT_EQ(b.model.FindGroup(top, "b\tc\t"), top->Items(1)->Items(0));
    EXPECT_EQ(b.model.FindGroup(top, "B\tX\t"), nullptr);
    // A path with an empty caption names no group.
    EXPECT_EQ(b.model.FindGroup(top, "\t"), nullptr);
    // PathOf keeps the captions exactly as they are, "&" included, and has no trailing tab.
    EXPECT_EQ(TDinamicMenu::PathOf(top->Items(1)->Items(0)), "&b\tC");
}

// Groups read under links (and links that share a group's caption): every "Add" entry's path
// names its own group, so what the authoring program adds through it lands there.
TEST(MenuPathTest, EveryAddEntryResolvesToItsOwnGroup)
{
    Maker m;
    // The tree has a group S under the link X, a group X after that link, and group G holding an
    // empty group H under the link L. Only groups get "Add" entries, links never do.
    Load(m.model, FileText("X|(x)\r\n~S\r\n~~y|(y)\r\nX\r\n~z|(z)\r\nL|(http://l)\r\n~G\r\n~~H\r\n"));
    ui::TMenuItem* top = m.menu.Items();
    std::vector<ui::TMenuItem*> adds;
    // Depth-first walk over the whole tree, collecting every "Add" entry.
    std::vector<ui::TMenuItem*> todo{top};
    while (!todo.empty()) {
        ui::TMenuItem* item = todo.back();
        todo.pop_back();
        for (int i = 0; i < item->Count(); ++i) {
            if (TDinamicMenu::IsAddItem(item->Items(i))) adds.push_back(item->Items(i));
            todo.push_back(item->Items(i));
        }
    }
    // The five "Add" entries belong to S, the group X, G, H and the top level.
    ASSERT_EQ(adds.size(), 5u);
    for (ui::TMenuItem* add : adds) {
        ui::TMenuItem* group = m.model.FindGroup(top, add->Hint() + '\t');
        // The top-level "Add" entry's empty hint resolves to no group, so the top level stands in
        // for it.
        EXPECT_EQ(group ? group : top, add->Parent()) << add->Hint();
    }
    // Each entry added through an "Add" entry's hint lands just before that "Add" entry.
    for (ui::TMenuItem* add : adds) m.model.AddItem(add->Hint(), "n", ikLocalFile, "n", "");
    EXPECT_EQ(Dump(m.menu), "X{S{y,n,Add}},X{z,n,Add},L{G{H{n,Add},n,Add}},n,Add");

    // The entries under a link are edited where they stand; a group of the caption comes first.
    m.model.DeleteItem("L", 0);
    // "X" names the group X, not the link X, so z is deleted and S under the link stays.
    m.model.DeleteItem("X", 0);
    EXPECT_EQ(Dump(m.menu), "X{S{y,n,Add}},X{n,Add},L,n,Add");
}

// ---- editing ----

struct Edited : Maker {
    Edited()
    {
        // Tree A{x, B{y}, z}, C, t, with shortcuts F3 (on x) and Ctrl+Y (on y).
        Load(model, FileText("A\r\n~x|(f)|(F3)\r\n~B\r\n~~y|(f)|(Ctrl+Y)\r\n~z|(g)\r\nC\r\nt|(t)\r\n"));
    }
    std::string Tree() { return Dump(menu); }
    std::string Details() { return Dump(menu, kDetails); }
    std::vector<std::string> Shortcuts() { return menu_test::Sorted(model.UsedShortcuts); }
};

TEST(MenuEditTest, InsertAddAndLines)
{
    Edited e;
    // Indexes count within the addressed group. After N is inserted at 0, A holds N, x, B, z, so
    // index 3 puts w between B and z.
    e.model.InsertItem(0, "A", "N", ikMenuGroup, "", "");
    e.model.InsertItem(3, "A", "w", ikLocalFile, "w", "Ctrl+W");
    e.model.AddLine("A");
    e.model.InsertLine(0, "A\tN");
    e.model.AddItem("A\tB", "v", ikHyperlink, "http://v", "F5");
    EXPECT_EQ(e.Details(), "A{N{-,Add<A>N>},x<f>[F3],B{y<f>[Ctrl+Y],v<http://v>[F5],Add<A>B>},w<w>[Ctrl+W],z<g>,-,"
                           "Add<A>},C{Add<C>},t<t>,Add");
    // ItemKind holds the kind of the entry most recently added, here v's.
    EXPECT_EQ(e.model.ItemKind, ikHyperlink);
    EXPECT_EQ(e.Shortcuts(), (std::vector<std::string>{"Ctrl+W", "Ctrl+Y", "F3", "F5"}));
}

TEST(MenuEditTest, UnresolvedPathWorksOnTheTopLevel)
{
    Edited e;
    e.model.AddItem("Nowhere", "G", ikMenuGroup, "", "");
    // An unresolved path behaves like the empty one: G goes last on the top level, before its
    // "Add" entry, and gets an "Add" entry of its own.
    EXPECT_EQ(e.Details(), "A{x<f>[F3],B{y<f>[Ctrl+Y],Add<A>B>},z<g>,Add<A>},C{Add<C>},t<t>,G{Add<G>},Add");
}

TEST(MenuEditTest, DeleteUnlistsEveryShortcutItTakesAway)
{
    Edited e;
    // Deleting group B also takes away y, so Ctrl+Y is unlisted; deleting A then unlists F3.
    e.model.DeleteItem("A", 1);
    EXPECT_EQ(e.Tree(), "A{x,z,Add},C{Add},t,Add");
    EXPECT_EQ(e.Shortcuts(), (std::vector<std::string>{"F3"}));
    e.model.DeleteItem("", 0);
    EXPECT_EQ(e.Tree(), "C{Add},t,Add");
    EXPECT_TRUE(e.Shortcuts().empty());
}

TEST(MenuEditTest, MoveWithinAGroup)
{
    Edited e;
    // The last argument says whether the entry moves up: false swaps x with the B below it; the
    // true below swaps t with the C above it.
    e.model.MoveItem(0, "A", false);
    EXPECT_EQ(e.Tree(), "A{B{y,Add},x,z,Add},C{Add},t,Add");
    e.model.MoveItem(2, "", true);
    EXPECT_EQ(e.Tree(), "A{B{y,Add},x,z,Add},t,C{Add},Add");
}

TEST(MenuEditTest, MoveToGroup)
{
    Edited e;
    e.model.MoveToGroup(2, "A", "C");  // z goes last in C, before its "Add"
    EXPECT_EQ(e.Tree(), "A{x,B{y,Add},Add},C{z,Add},t,Add");

    e.model.MoveToGroup(1, "A", "C");  // a group moves with its entries; its "Add" follows
    EXPECT_EQ(e.Details(), "A{x<f>[F3],Add<A>},C{z<g>,B{y<f>[Ctrl+Y],Add<C>B>},Add<C>},t<t>,Add");

    e.model.MoveToGroup(0, "A", "");  // to the top level: the shortcut goes
    EXPECT_EQ(e.Details(), "A{Add<A>},C{z<g>,B{y<f>[Ctrl+Y],Add<C>B>},Add<C>},t<t>,x<f>,Add");
    EXPECT_EQ(e.Shortcuts(), (std::vector<std::string>{"Ctrl+Y"}));

    // y leaves the group C\tB for the top level, so Ctrl+Y goes too.
    e.model.MoveToGroup(0, "C\tB", "Nowhere");  // an unresolved path is the top level too
    EXPECT_EQ(e.Details(), "A{Add<A>},C{z<g>,B{Add<C>B>},Add<C>},t<t>,x<f>,y<f>,Add");
    EXPECT_TRUE(e.Shortcuts().empty());
}

TEST(MenuEditTest, GroupNeverMovesIntoItsOwnSubtree)
{
    Edited e;
    const std::string before = e.Details();
    // Moving A into A itself, or into A\tB inside it, is refused without an error and changes
    // nothing.
    e.model.MoveToGroup(0, "", "A");
    e.model.MoveToGroup(0, "", "A\tB");
    EXPECT_EQ(e.Details(), before);

    // A path through the moved group may still name another group of that caption.
    Maker m;
    Load(m.model, FileText("G\r\n~x|(x)\r\ng\r\n"));
    // The path "G" skips the moving group G itself and matches g by case, so G moves into g and
    // its "Add" entry's hint becomes the path g, G.
    m.model.MoveToGroup(0, "", "G");
    EXPECT_EQ(Dump(m.menu, kDetails), "g{G{x<x>,Add<g>G>},Add<g>},Add");
}

// Addressed by the group's own entry, every operation works on that very group, also where
// sibling captions differ only in case or "&" or a link bears a group's caption.
TEST(MenuEditTest, OperationsAddressedByTheGroupEntryHitThatGroup)
{
    Maker m;
    Load(m.model, FileText("G\r\n~x|(x)\r\n&g\r\nG|(http://l)\r\n~y|(y)\r\n"));
    ui::TMenuItem* top = m.menu.Items();
    ui::TMenuItem* second = top->Items(1);  // "&g": the path "g" would name the first group
    ui::TMenuItem* link = top->Items(2);    // the link "G" holding y

    // These overloads address a group by its entry instead of by a caption path, so they reach
    // "&g" and the link that holds y.
    m.model.AddItem(second, "a", ikLocalFile, "a", "F2");
    m.model.InsertItem(0, second, "b", ikMenuGroup, "", "");
    m.model.AddLine(second);
    m.model.InsertLine(0, link);
    // After the calls above, "&g" holds b, a and the line; moving index 1 down gives b, the line,
    // a.
    m.model.MoveItem(1, second, false);
    EXPECT_EQ(Dump(m.menu, kDetails), "G{x<x>,Add<G>},&g{b{Add<&g>b>},-,a<a>[F2],Add<&g>},"
                                      "G<http://l>{-,y<y>},Add");

    // Editing a into c replaces F2 by F3 in the list of shortcuts.
    m.model.EditItem(second, 2, ikLocalFile, "c", "c", "F3");
    m.model.DeleteItem(link, 0);
    EXPECT_EQ(Dump(m.menu, kDetails), "G{x<x>,Add<G>},&g{b{Add<&g>b>},-,c<c>[F3],Add<&g>},G<http://l>{y<y>},Add");
    EXPECT_EQ(menu_test::Sorted(m.model.UsedShortcuts), (std::vector<std::string>{"F3"}));

    // Moves: into the second group, out to the top level (the shortcut goes), never into itself.
    m.model.MoveToGroup(0, top->Items(0), second);
    m.model.MoveToGroup(2, second, nullptr);
    const std::string before = Dump(m.menu, kDetails);
    EXPECT_EQ(before, "G{Add<G>},&g{b{Add<&g>b>},-,x<x>,Add<&g>},G<http://l>{y<y>},c<c>,Add");
    EXPECT_EQ(m.model.UsedShortcuts.Count(), 0);
    // Both calls try to move a group into itself or into its own sub-group b, so the tree stays as
    // it was.
    m.model.MoveToGroup(1, top, second->Items(0));
    m.model.MoveToGroup(0, second, second->Items(0));
    EXPECT_EQ(Dump(m.menu, kDetails), before);

    // An entry of another menu is no group of this one.
    Maker other;
    // The entry belongs to another model's menu, so an EMenuError is thrown and nothing changes.
    EXPECT_THROW(m.model.AddItem(other.menu.Items()->Items(0), "n", ikMenuGroup, "", ""), ui::EMenuError);
    EXPECT_EQ(Dump(m.menu, kDetails), before);
}

TEST(MenuEditTest, EditItem)
{
    Edited e;
    // Renaming a group also renames the paths in its "Add" entries and in the "Add" entries of its
    // sub-groups (Add<Ay>Bee>).
    e.model.EditItem("A", 1, ikMenuGroup, "Bee", "ignored", "F9");  // a group: only its caption
    e.model.EditItem("", 0, ikMenuGroup, "Ay", "", "");
    EXPECT_EQ(e.Details(), "Ay{x<f>[F3],Bee{y<f>[Ctrl+Y],Add<Ay>Bee>},z<g>,Add<Ay>},C{Add<C>},t<t>,Add");

    e.model.EditItem("Ay", 0, ikLocalFile, "x2", "http://x", "Alt+X");
    e.model.EditItem("Ay", 2, ikLocalFile, "z", "g", "");
    // "ctrl+y" reads back as the Ctrl+Y already listed, so it stays listed once.
    e.model.EditItem("Ay\tBee", 0, ikHyperlink, "y", "f", "ctrl+y");  // the same shortcut
    EXPECT_EQ(e.Details(), "Ay{x2<http://x>[Alt+X],Bee{y<f>[Ctrl+Y],Add<Ay>Bee>},z<g>,Add<Ay>},C{Add<C>},t<t>,Add");
    EXPECT_EQ(e.Shortcuts(), (std::vector<std::string>{"Alt+X", "Ctrl+Y"}));

    const std::string before = e.Details();
    // Index 1 on the top level is group C; neither call changes the tree.
    e.model.EditItem("", 1, ikLine, "q", "q", "F1");
    e.model.EditItem("", 1, ikMenuGroup, "C", "", "");
    EXPECT_EQ(e.Details(), before);
}

TEST(MenuEditTest, AuthorsAddEntryIsNotTheModels)
{
    Maker m;
    m.model.AddItem("", "add", ikMenuGroup, "", "");
    m.model.AddItem("", "&Add", ikLocalFile, "a", "");
    m.model.AddItem("add", "x", ikLocalFile, "x", "");
    // Captions that merely look like "add" are entries of the author's, not the model's "Add"
    // entries.
    EXPECT_EQ(Dump(m.menu), "add{x,Add},&Add,Add");
    EXPECT_FALSE(TDinamicMenu::IsAddItem(m.menu.Items()->Items(1)));
}

TEST(MenuEditTest, BadIndexesChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(TDinamicMenu&)> op;
        const char* error;
    };
    // Valid indexes end at the last real entry: an "Add" entry can't be deleted, moved past or
    // inserted after. A move reports the index it would move to, such as -1 for moving the first
    // entry up.
    const Case cases[] = {
        {"delete past the end", [](TDinamicMenu& m) { m.DeleteItem("A", 3); }, "List index out of bounds (3)"},
        {"delete the Add entry", [](TDinamicMenu& m) { m.DeleteItem("C", 0); }, "List index out of bounds (0)"},
        {"delete negative", [](TDinamicMenu& m) { m.DeleteItem("", -1); }, "List index out of bounds (-1)"},
        {"edit past the end", [](TDinamicMenu& m) { m.EditItem("A\tB", 1, ikHyperlink, "q", "q", "F1"); },
         "List index out of bounds (1)"},
        {"move to group past the end", [](TDinamicMenu& m) { m.MoveToGroup(9, "A", "C"); },
         "List index out of bounds (9)"},
        {"move the first up", [](TDinamicMenu& m) { m.MoveItem(0, "A", true); }, "List index out of bounds (-1)"},
        {"move the last down past Add", [](TDinamicMenu& m) { m.MoveItem(2, "A", false); },
         "List index out of bounds (3)"},
        {"move outside", [](TDinamicMenu& m) { m.MoveItem(5, "A", true); }, "List index out of bounds (5)"},
        {"insert after Add", [](TDinamicMenu& m) { m.InsertItem(4, "A", "q", ikLocalFile, "q", "F1"); },
         "List index out of bounds (4)"},
        {"insert line negative", [](TDinamicMenu& m) { m.InsertLine(-1, "A"); }, "List index out of bounds (-1)"},
    };
    for (const Case& c : cases) {
        Edited e;
        // An unlikely ItemKind is set first, to show that a failed operation leaves it untouched
        // too.
        e.model.SetItemKind(7);
        const std::string before = e.Details();
        const auto shortcuts = e.model.UsedShortcuts.Items();
        try {
            c.op(e.model);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const rtl::Exception& ex) {
            EXPECT_EQ(ex.Message(), c.error) << c.name;
        }
        EXPECT_EQ(e.Details(), before) << c.name;
        EXPECT_EQ(e.model.UsedShortcuts.Items(), shortcuts) << c.name;
        EXPECT_EQ(e.model.ItemKind, 7) << c.name;
    }

    // A group without entries, as the browser's model builds it.
    Browser b;
    // The raw text is loaded without "~" or "|" conversion. The browser's model gives the group no
    // "Add" entry, so the error comes from the menu itself rather than from the model's index
    // check.
    Load(b.model, "G\r\n");
    try {
        b.model.DeleteItem("G", 0);
        ADD_FAILURE() << "no error";
    } catch (const ui::EMenuError& ex) {
        EXPECT_STREQ(ex.what(), "Menu index out of range");
    }
}

// A seeded run of random edits; after it the model must be what loading its saved tree gives.
TEST(MenuEditTest, RandomEditsMatchAFreshLoadOfTheSavedTree)
{
    // The captions are chosen to clash by case, by "&" and with "add"; the shortcuts include
    // lower-case, "^" and unreadable forms.
    const char* captions[] = {"A", "a", "&A", "B", "b&x", "add", "C"};
    const char* targets[] = {"http://x.org/", "HTTP://Y", "page.htm", "help\\p.htm", ""};
    const char* shortcuts[] = {"", "", "Ctrl+A", "F5", "shift+alt+z", "Del", "^Q", "Nope"};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        Maker m;
        int errors = 0;
        for (int step = 0; step < 150; ++step) {
            // Collect the groups (the top level first) and choose one.
            std::vector<ui::TMenuItem*> groups{m.menu.Items()};
            for (size_t i = 0; i < groups.size(); ++i)
                for (int j = 0; j < groups[i]->Count(); ++j)
                    if (TDinamicMenu::KindOf(groups[i]->Items(j)) == ikMenuGroup) groups.push_back(groups[i]->Items(j));
            ui::TMenuItem* g = groups[static_cast<size_t>(pick(static_cast<int>(groups.size())))];
            const std::string path = TDinamicMenu::PathOf(g);
            // n counts the group's entries without its trailing "Add" entry.
            const int n = g->Count() - (g->Count() && TDinamicMenu::IsAddItem(g->Items(g->Count() - 1)) ? 1 : 0);
            // index runs from -1 to n, so some steps go out of range on purpose.
            const int index = pick(n + 2) - 1;  // now and then one outside
            const int kind = pick(3);
            const std::string caption = captions[pick(7)];
            // Kind 0 is a group, and groups get neither target nor shortcut.
            const std::string url = kind ? targets[pick(5)] : "";
            const std::string shortcut = kind ? shortcuts[pick(8)] : "";
            const std::string before = Dump(m.menu, kDetails);
            const auto listed = m.model.UsedShortcuts.Items();
            try {
                switch (pick(8)) {
                case 0: m.model.AddItem(path, caption, kind, url, shortcut); break;
                case 1: m.model.InsertItem(index, path, caption, kind, url, shortcut); break;
                // Lines are added only inside groups, never on the top level.
                case 2: if (!path.empty()) m.model.AddLine(path); break;
                case 3: if (!path.empty()) m.model.InsertLine(index, path); break;
                case 4: m.model.DeleteItem(path, index); break;
                case 5: m.model.MoveItem(index, path, pick(2) == 0); break;
                case 6: {
                    ui::TMenuItem* to = groups[static_cast<size_t>(pick(static_cast<int>(groups.size())))];
                    m.model.MoveToGroup(index, path, TDinamicMenu::PathOf(to));
                    break;
                }
                default: {
                    // An edit keeps the entry's kind, so only the caption, target and shortcut
                    // change.
                    if (index < 0 || index >= n) break;
                    const int k = TDinamicMenu::KindOf(g->Items(index));
                    m.model.EditItem(path, index, k, caption, url, shortcut);
                }
                }
            } catch (const rtl::Exception&) {
                ++errors;
                // A step that throws must leave both the tree and the shortcut list exactly as
                // they were.
                ASSERT_EQ(Dump(m.menu, kDetails), before) << "seed " << seed << " step " << step;
                ASSERT_EQ(m.model.UsedShortcuts.Items(), listed);
            }
        }
        Maker fresh;
        // The edited model must equal a fresh load of its saved text, shortcut list included.
        Load(fresh.model, menu_test::SaveText(m.menu));
        ASSERT_EQ(Dump(fresh.menu, kDetails), Dump(m.menu, kDetails)) << "seed " << seed;
        EXPECT_EQ(menu_test::Sorted(fresh.model.UsedShortcuts), menu_test::Sorted(m.model.UsedShortcuts))
            << "seed " << seed;
        // Each seed must hit at least one error, so the error paths are exercised as well.
        EXPECT_GT(errors, 0);
    }
}

} // namespace
