// The menu tree editor through its handlers: the commands over selections, the delete
// questions, inserting and moving at the ends of a group, every drop rule by the nodes'
// rectangles, and the preview's "Add" entries, also where captions collide.
#include "tests/maker/EditorFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBridge.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace zt_test;
using maker::TFrMain;

namespace {

// The tree of a menu file, read into the tree and the preview as Open reads a document.
void LoadMenu(EditorSetup& s, const std::string& text)
{
    s.env.Dir().Write("in/menu.dat", text);
    const std::string file = s.env.Dir() / "in/menu.dat";
    s.m.LoadTree(file);
    s.m.FMenu->LoadFromFile(file, '\t');
    s.m.RefreshMenuStyle();
    s.m.FSaved = true;
    s.m.TBSave->setEnabled(false);
}

std::string Scratch(const EditorSetup& s) { return s.env.Dir() / "scratch.dat"; }

// ---- the commands over selections ----

TEST(MakerEditor, CommandsOverSelections)
{
    using Handler = void (TFrMain::*)();
    struct Case {
        const char* name;
        std::vector<int> select;               // empty: nothing selected
        Handler command;
        std::vector<EntryInput> dialog;        // the dialog's answer, when it is shown
        const char* tree;
        const char* commands;                  // enabled afterwards
        int shortcutOffered = -1;              // whether the dialog offered a shortcut
    };
    const Case cases[] = {
        {"a group at the top level", {}, &TFrMain::TBMenuGroupClick, {{-1, "N"}},
         "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0,N#0", "Add", 0},
        {"a top-level link gets no shortcut", {}, &TFrMain::TBHyperlinkClick, {{-1, "h", "h.org", "Ctrl+H"}},
         "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0,h#1", "Add", 0},
        {"no line at the top level", {}, &TFrMain::TBLineClick, {}, kBase, "Add"},
        {"a line into a group", {0}, &TFrMain::TBLineClick, {},
         "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2},-#3},w#1,C#0", "Del Edit Ins Down Add AddLine"},
        {"a local file with a shortcut into an inner group", {0, 2}, &TFrMain::TBLocalfileClick,
         {{-1, "p", "p.htm", "Ctrl+P"}}, "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2,p#2[Ctrl+P]}},w#1,C#0",
         "Del Edit Ins InsLine Up Add AddLine", 1},
        {"the author picks another kind", {0}, &TFrMain::TBMenuGroupClick, {{ikHyperlink, "k", "k.org"}},
         "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2},k#1},w#1,C#0", "Del Edit Ins Down Add AddLine", 1},
        {"nothing is added into a link", {1}, &TFrMain::TBLocalfileClick, {}, kBase, "Del Edit Ins Up Down"},
        {"Cancel adds nothing", {0}, &TFrMain::TBHyperlinkClick, {{-1, "c", "c.org", "", false}}, kBase,
         "Del Edit Ins Down Add AddLine"},
        {"Insert puts a group above", {1}, &TFrMain::TBInsertClick, {{-1, "T"}},
         "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},T#0,w#1,C#0", "Del Edit Ins Up Down", 0},
        {"insert above a link in a group", {0, 0}, &TFrMain::MNMenugroup2Click, {{-1, "G"}},
         "A#0{G#0,a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0", "Del Edit Ins InsLine Up Down", 0},
        {"a line below a link", {0, 0}, &TFrMain::MNLine3Click, {},
         "A#0{a1#1[Ctrl+1],-#3,-#3,B#0{b1#2}},w#1,C#0", "Del Edit Ins InsLine Down"},
        {"a local file below a link", {0, 0}, &TFrMain::MNLocalfile3Click, {{-1, "q", "q.htm"}},
         "A#0{a1#1[Ctrl+1],q#2,-#3,B#0{b1#2}},w#1,C#0", "Del Edit Ins InsLine Down", 1},
        {"no line above a top-level entry", {1}, &TFrMain::MNLine2Click, {}, kBase, "Del Edit Ins Up Down"},
        {"edit a group", {0, 2}, &TFrMain::TBEditClick, {{-1, "D"}},
         "A#0{a1#1[Ctrl+1],-#3,D#0{b1#2}},w#1,C#0", "Del Edit Ins InsLine Up Add AddLine", 0},
        {"edit a link's title, target and shortcut", {0, 0}, &TFrMain::TBEditClick, {{-1, "a2", "a2.org", "F2"}},
         "A#0{a2#1[F2],-#3,B#0{b1#2}},w#1,C#0", "Del Edit Ins InsLine Down", 1},
        {"a line is not edited", {0, 1}, &TFrMain::TBEditClick, {}, kBase, "Del Ins InsLine Up Down"},
        {"move down", {0, 0}, &TFrMain::TBDownClick, {}, "A#0{-#3,a1#1[Ctrl+1],B#0{b1#2}},w#1,C#0",
         "Del Edit Ins InsLine Up Down"},
        {"move up at the top level", {1}, &TFrMain::TBUpClick, {}, "w#1,A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},C#0",
         "Del Edit Ins Down"},
        {"no move down of the last entry", {0, 2}, &TFrMain::TBDownClick, {}, kBase,
         "Del Edit Ins InsLine Up Add AddLine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSetup s;
        BuildBase(s.m);
        Select(s.m, c.select.empty() ? nullptr : NodeAt(s.m, c.select));
        QTreeWidgetItem* selected = s.m.Selected();
        EntryOffer seen;
        for (const EntryInput& in : c.dialog) s.dialogs.Modal(Fill(in, &seen));
        (s.m.*c.command)();
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        EXPECT_EQ(Tree(s.m), c.tree);
        EXPECT_TRUE(InStep(s.m, Scratch(s)));
        EXPECT_EQ(s.m.Selected(), selected);   // the selection stays
        EXPECT_EQ(Commands(s.m), c.commands);
        const bool changed = std::string(c.tree) != kBase;
        EXPECT_EQ(s.m.FSaved, !changed);
        EXPECT_EQ(s.m.TBSave->isEnabled(), changed);
        if (c.shortcutOffered >= 0) {
            EXPECT_EQ(seen.shortcutOffered, c.shortcutOffered == 1);
        }
        EXPECT_EQ(s.dialog.FResult.ItemText, "");   // the next use of the dialog adds
    }
}

TEST(MakerEditor, EditShowsTheEntryAndKeepsItsKindAndPicture)
{
    EditorSetup s;
    BuildBase(s.m);
    QTreeWidgetItem* b1 = NodeAt(s.m, {0, 2, 0});
    const QIcon before = b1->icon(0);
    Select(s.m, b1);
    EntryOffer seen;
    s.dialogs.Modal(Fill({-1, "b2", "http://web.org/"}, &seen));
    s.m.TBEditClick();
    EXPECT_EQ(seen.heading, "Edit menu item:");
    EXPECT_EQ(seen.kind, ikLocalFile);
    EXPECT_TRUE(seen.kindFixed);
    EXPECT_EQ(seen.title, "b1");
    EXPECT_EQ(seen.url, "b1.htm");
    EXPECT_EQ(seen.shortcut, "[None]");
    // A local file stays one, target and all, until the document is opened again.
    EXPECT_EQ(TFrMain::NodeText(b1), LinkText("b2", "http://web.org/"));
    EXPECT_EQ(TFrMain::NodeKind(b1), ikLocalFile);
    EXPECT_EQ(b1->icon(0).cacheKey(), before.cacheKey());
    EXPECT_EQ(Preview(s.m), "A#0{a1#1<http://a1>[Ctrl+1],-#3,B#0{b2#2<http://web.org/>,Add+<A\tB>},Add+<A>},"
                            "w#1<http://w>,C#0{Add+<C>},Add+");

    // A top-level link from a document that gave it a shortcut: no shortcut is offered, and Ok
    // takes it away.
    EditorSetup t;
    LoadMenu(t, "top\x01(top.htm)\x01(F7)\r\n");
    Select(t.m, NodeAt(t.m, {0}));
    t.dialogs.Modal(Fill({-1, "top"}, &seen));
    t.m.TBEditClick();
    EXPECT_FALSE(seen.shortcutOffered);
    EXPECT_EQ(seen.shortcut, "[None]");
    EXPECT_EQ(Tree(t.m), "top#2");
    EXPECT_TRUE(InStep(t.m, Scratch(t)));
}

TEST(MakerEditor, TheTreeRefusesEditingInPlace)
{
    EditorSetup s;
    BuildBase(s.m);
    bool allow = true;
    s.m.TreeMainEditing(NodeAt(s.m, {1}), allow);
    EXPECT_FALSE(allow);
    s.m.TreeMain->editItem(NodeAt(s.m, {1}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.m.TreeMain->viewport()->findChildren<QLineEdit*>().isEmpty());
}

// ---- delete ----

TEST(MakerEditor, DeleteAsksTheRightQuestionAndRemovesFromTreeAndPreview)
{
    EditorSetup s;
    BuildBase(s.m);
    const std::string shortQuestion = "Do you really want to delete this menu item?";
    const std::string longQuestion = "This menu item has one or more subitems. Do you really want to delete this menu "
                                     "item and all subitems?";

    Select(s.m, NodeAt(s.m, {1}));
    s.dialogs.Box(ui::mrNo);
    s.m.TBDeleteClick();
    EXPECT_EQ(Tree(s.m), kBase);
    EXPECT_TRUE(s.m.FSaved);
    ASSERT_EQ(s.dialogs.Asked().size(), 1u);
    EXPECT_EQ(s.dialogs.Asked()[0].text, shortQuestion);
    EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Question);
    EXPECT_EQ(s.dialogs.Asked()[0].buttons, ui::BoxButtons::YesNo);

    s.dialogs.Box(ui::mrYes);
    s.m.TBDeleteClick();
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},C#0");
    EXPECT_FALSE(s.m.FSaved);
    EXPECT_TRUE(InStep(s.m, Scratch(s)));
    // The tree chose a neighbour, and the commands follow it.
    ASSERT_NE(s.m.Selected(), nullptr);
    EXPECT_EQ(Commands(s.m), s.m.Selected() == NodeAt(s.m, {1}) ? "Del Edit Ins Up Add AddLine" : "Del Edit Ins Down Add AddLine");

    // A group with entries: the longer question; its entries and their shortcuts go too.
    Select(s.m, NodeAt(s.m, {0}));
    s.dialogs.Box(ui::mrYes);
    s.m.TBDeleteClick();
    EXPECT_EQ(s.dialogs.Asked().back().text, longQuestion);
    EXPECT_EQ(Tree(s.m), "C#0");
    EXPECT_TRUE(InStep(s.m, Scratch(s)));
    EXPECT_TRUE(UsedShortcuts(s.m).empty());

    // The last entry: the tree is empty, nothing is left to save, and only adding remains.
    Select(s.m, NodeAt(s.m, {0}));
    s.dialogs.Box(ui::mrYes);
    s.m.TBDeleteClick();
    EXPECT_EQ(Tree(s.m), "");
    EXPECT_EQ(Preview(s.m), "Add+");
    EXPECT_TRUE(s.m.FSaved);
    EXPECT_FALSE(s.m.TBSave->isEnabled());
    EXPECT_EQ(Commands(s.m), "Add");
}

// ---- the popup's Insert above and Insert below ----

// The action of the tree's popup menu reached by its captions, as the author opens it.
QAction* PopupAction(TFrMain& m, const QString& submenu, const QString& entry)
{
    m.PopupBridge().Sync();
    m.PopupBridge().PopulateAll();
    for (QAction* a : m.PopupBridge().PopupMenu()->actions()) {
        if (a->text() != submenu || !a->menu()) continue;
        for (QAction* e : a->menu()->actions())
            if (e->text() == entry) return e;
    }
    return nullptr;
}

// Each of the eight entries, chosen in the popup on a link inside a group: the kind the dialog
// preselects (a line needs none) and where the new entry lands, just above or just below.
TEST(MakerEditor, ThePopupInsertsAboveAndBelow)
{
    struct Case {
        const char* submenu;
        const char* entry;
        int preselected;   // -1: no dialog
        std::optional<std::string> url;
        const char* tree;
    };
    const Case cases[] = {
        {"Insert above", "Menu group", ikMenuGroup, std::nullopt, "A#0{n#0,a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0"},
        {"Insert above", "Horizontal line", -1, std::nullopt, "A#0{-#3,a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0"},
        {"Insert above", "Hyperlink", ikHyperlink, "n.org", "A#0{n#1,a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0"},
        {"Insert above", "Local HTML file", ikLocalFile, "n.htm", "A#0{n#2,a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0"},
        {"Insert below", "Menu group", ikMenuGroup, std::nullopt, "A#0{a1#1[Ctrl+1],n#0,-#3,B#0{b1#2}},w#1,C#0"},
        {"Insert below", "Horizontal line", -1, std::nullopt, "A#0{a1#1[Ctrl+1],-#3,-#3,B#0{b1#2}},w#1,C#0"},
        {"Insert below", "Hyperlink", ikHyperlink, "n.org", "A#0{a1#1[Ctrl+1],n#1,-#3,B#0{b1#2}},w#1,C#0"},
        {"Insert below", "Local HTML file", ikLocalFile, "n.htm", "A#0{a1#1[Ctrl+1],n#2,-#3,B#0{b1#2}},w#1,C#0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.submenu) + ", " + c.entry);
        EditorSetup s;
        BuildBase(s.m);
        QTreeWidgetItem* a1 = NodeAt(s.m, {0, 0});
        Select(s.m, a1);
        EntryOffer seen;
        if (c.preselected >= 0) s.dialogs.Modal(Fill({-1, "n", c.url}, &seen));
        QAction* action = PopupAction(s.m, c.submenu, c.entry);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        if (c.preselected >= 0) {
            EXPECT_EQ(seen.kind, c.preselected);
            EXPECT_FALSE(seen.kindFixed);
        }
        EXPECT_EQ(Tree(s.m), c.tree);
        EXPECT_EQ(s.m.Selected(), a1);
        EXPECT_TRUE(InStep(s.m, Scratch(s)));
    }
}

// ---- the ends of a group ----

TEST(MakerEditor, InsertBelowTheLastEntryOfAGroupKeepsTheAddEntryLast)
{
    EditorSetup s;
    BuildBase(s.m);
    QTreeWidgetItem* b1 = NodeAt(s.m, {0, 2, 0});
    Select(s.m, b1);
    s.dialogs.Modal(Fill({-1, "h", "h.org", "F9"}));
    s.m.MNHyperlink3Click();
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2,h#1[F9]}},w#1,C#0");
    EXPECT_EQ(DumpItems(s.m.MainMenu.Items()->Items(0)->Items(2)), "b1#2<b1.htm>,h#1<http://h.org>[F9],Add+<A\tB>");
    EXPECT_EQ(s.m.Selected(), b1);
    EXPECT_EQ(Commands(s.m), "Del Edit Ins InsLine Down");
    EXPECT_TRUE(InStep(s.m, Scratch(s)));
}

TEST(MakerEditor, MovingUpToTheFirstPlaceDisablesMoveUpAtOnce)
{
    EditorSetup s;
    BuildBase(s.m);
    QTreeWidgetItem* b = NodeAt(s.m, {0, 2});
    Select(s.m, b);
    s.m.TBUpClick();
    EXPECT_EQ(Commands(s.m), "Del Edit Ins InsLine Up Down Add AddLine");
    s.m.TBUpClick();
    EXPECT_EQ(Tree(s.m), "A#0{B#0{b1#2},a1#1[Ctrl+1],-#3},w#1,C#0");
    EXPECT_EQ(s.m.Selected(), b);
    EXPECT_EQ(Commands(s.m), "Del Edit Ins InsLine Down Add AddLine");
    EXPECT_FALSE(s.m.TBUp->isEnabled());
    EXPECT_FALSE(s.m.MNUp->Enabled());
    s.m.TBUpClick();   // nothing above: nothing moves
    s.m.MoveSelected(0, ikMenuGroup, true);
    EXPECT_EQ(Tree(s.m), "A#0{B#0{b1#2},a1#1[Ctrl+1],-#3},w#1,C#0");
    EXPECT_TRUE(InStep(s.m, Scratch(s)));
}

// ---- drag and drop ----

TEST(MakerEditor, DropsByTheNodesRectangles)
{
    struct Case {
        const char* name;
        std::vector<int> dragged;
        std::vector<int> target;   // empty: none (the empty area, outside)
        Spot spot;
        int answer;                // the answer to the shortcut question; 0: none asked
        bool accepted;             // while dragging over the spot
        const char* tree;
    };
    const Case cases[] = {
        {"a link onto a group's text", {1}, {2}, Spot::Text, 0, true, "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},C#0{w#1}"},
        {"onto a group's indentation", {1}, {0, 2}, Spot::Indent, 0, true,
         "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2,w#1}},C#0"},
        {"a group into another group", {0, 2}, {2}, Spot::Text, 0, true,
         "A#0{a1#1[Ctrl+1],-#3},w#1,C#0{B#0{b1#2}}"},
        {"into its own group: to its end", {0, 0}, {0}, Spot::Text, 0, true,
         "A#0{-#3,B#0{b1#2},a1#1[Ctrl+1]},w#1,C#0"},
        {"a group onto the empty area", {0, 2}, {}, Spot::Below, 0, true, "A#0{a1#1[Ctrl+1],-#3},w#1,C#0,B#0{b1#2}"},
        {"a link without shortcut onto the empty area", {0, 2, 0}, {}, Spot::Below, 0, true,
         "A#0{a1#1[Ctrl+1],-#3,B#0},w#1,C#0,b1#2"},
        {"a link with a shortcut, Yes", {0, 0}, {}, Spot::Below, ui::mrYes, true, "A#0{-#3,B#0{b1#2}},w#1,C#0,a1#1"},
        {"a link with a shortcut, No", {0, 0}, {}, Spot::Below, ui::mrNo, true, kBase},
        {"onto a link: refused", {2}, {1}, Spot::Text, 0, false, kBase},
        {"onto a line: refused", {1}, {0, 1}, Spot::Text, 0, false, kBase},
        {"onto a group's expand button: refused", {1}, {0}, Spot::Button, 0, false, kBase},
        {"right of a group's text: refused", {1}, {2}, Spot::Right, 0, false, kBase},
        {"outside the view: refused", {1}, {}, Spot::Outside, 0, false, kBase},
        {"a line onto the empty area: refused", {0, 1}, {}, Spot::Below, 0, false, kBase},
        {"a group onto itself: refused", {0}, {0}, Spot::Text, 0, false, kBase},
        {"a group into its own subtree: refused", {0}, {0, 2}, Spot::Text, 0, false, kBase},
        {"nothing selected: refused", {}, {2}, Spot::Text, 0, false, kBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSetup s;
        ShowBaseOpen(s.m);
        QTreeWidgetItem* dragged = c.dragged.empty() ? nullptr : NodeAt(s.m, c.dragged);
        QTreeWidgetItem* target = c.target.empty() ? nullptr : NodeAt(s.m, c.target);
        const QPoint at = PointOn(s.m, target, c.spot);
        Select(s.m, dragged);

        bool accept = true;
        s.m.TreeMainDragOver(s.m.TreeMain, at.x(), at.y(), maker::dsDragMove, accept);
        EXPECT_EQ(accept, c.accepted);
        if (c.answer) s.dialogs.Box(c.answer);
        s.m.TreeMainDragDrop(s.m.TreeMain, at.x(), at.y());
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        if (c.answer) {
            EXPECT_EQ(s.dialogs.Asked().back().text,
                      "If you place a link here, the shortcut will be deleted. Do you want to continue?");
            EXPECT_EQ(s.dialogs.Asked().back().icon, ui::BoxIcon::Information);
            EXPECT_EQ(s.dialogs.Asked().back().buttons, ui::BoxButtons::YesNo);
        }
        EXPECT_EQ(Tree(s.m), c.tree);
        EXPECT_TRUE(InStep(s.m, Scratch(s)));
        const bool changed = std::string(c.tree) != kBase;
        EXPECT_EQ(s.m.FSaved, !changed);
        EXPECT_EQ(s.m.TBSave->isEnabled(), changed);
        EXPECT_EQ(s.m.Selected(), dragged);
        if (dragged) {
            EXPECT_TRUE(s.m.TBDelete->isEnabled());
        }
    }

    // A drag from anywhere else is refused.
    EditorSetup s;
    BuildBase(s.m);
    Select(s.m, NodeAt(s.m, {1}));
    bool accept = true;
    s.m.TreeMainDragOver(nullptr, 5, 5, maker::dsDragEnter, accept);
    EXPECT_FALSE(accept);
}

TEST(MakerEditor, AMovedGroupKeepsItsEntriesAndWhatWasOpen)
{
    EditorSetup s;
    BuildBase(s.m);
    s.m.show();
    QCoreApplication::processEvents();
    QTreeWidgetItem* a = NodeAt(s.m, {0});
    QTreeWidgetItem* b = NodeAt(s.m, {0, 2});
    a->setExpanded(true);
    b->setExpanded(true);
    Select(s.m, a);
    const QPoint below = PointOn(s.m, nullptr, Spot::Below);
    s.m.TreeMainDragDrop(s.m.TreeMain, below.x(), below.y());
    EXPECT_EQ(Tree(s.m), "w#1,C#0,A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}}");
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(b->isExpanded());
    EXPECT_EQ(s.m.Selected(), a);
    EXPECT_EQ(Preview(s.m), "w#1<http://w>,C#0{Add+<C>},A#0{a1#1<http://a1>[Ctrl+1],-#3,B#0{b1#2<b1.htm>,Add+<A\tB>},"
                            "Add+<A>},Add+");
}

// A drop that the preview's model refuses changes nothing in the tree either: the link keeps
// its place and its shortcut.
TEST(MakerEditor, ADropThePreviewRefusesLeavesTheNodeAsItWas)
{
    EditorSetup s;
    BuildBase(s.m);
    s.m.show();
    QCoreApplication::processEvents();
    // The preview has lost the entries of A behind the tree's back.
    ui::TMenuItem* previewA = s.m.MainMenu.Items()->Items(0);
    for (int i = 0; i < 3; ++i) s.m.FMenu->DeleteItem(previewA, 0);
    Select(s.m, NodeAt(s.m, {0, 0}));
    const QPoint below = PointOn(s.m, nullptr, Spot::Below);
    s.dialogs.Box(ui::mrYes);
    EXPECT_THROW(s.m.TreeMainDragDrop(s.m.TreeMain, below.x(), below.y()), rtl::Exception);
    EXPECT_EQ(Tree(s.m), kBase);
    EXPECT_TRUE(s.m.FSaved);
}

// ---- the preview's "Add" entries ----

// The model's "Add" entry of a preview group (nullptr: the top level).
ui::TMenuItem* AddOf(ui::TMenuItem* group)
{
    ui::TMenuItem* add = group->Items(group->Count() - 1);
    EXPECT_TRUE(TDinamicMenu::IsAddItem(add));
    return add;
}

TEST(MakerEditor, PreviewAddEntriesAddToTheirOwnGroup)
{
    EditorSetup s;
    BuildBase(s.m);
    ui::TMenuItem* top = s.m.MainMenu.Items();
    EntryOffer seen;

    // The top-level "Add": a top-level entry without shortcut; the selection is cleared.
    Select(s.m, NodeAt(s.m, {0, 0}));
    s.dialogs.Modal(Fill({ikLocalFile, "t", "t.htm", "F4"}, &seen));
    AddOf(top)->Click();
    EXPECT_EQ(seen.kind, ikMenuGroup);   // a group is preselected
    EXPECT_FALSE(seen.shortcutOffered);
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0,t#2");
    EXPECT_EQ(s.m.Selected(), nullptr);
    EXPECT_EQ(Commands(s.m), "Add");

    // A group's "Add": the entry ends the group, and the group is selected.
    s.dialogs.Modal(Fill({ikHyperlink, "h", "h.org", "F4"}, &seen));
    AddOf(top->Items(0)->Items(2))->Click();
    EXPECT_TRUE(seen.shortcutOffered);
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2,h#1[F4]}},w#1,C#0,t#2");
    EXPECT_EQ(s.m.Selected(), NodeAt(s.m, {0, 2}));
    EXPECT_FALSE(s.m.FSaved);
    EXPECT_TRUE(InStep(s.m, Scratch(s)));

    // Cancel adds nothing; another preview entry, or an author's entry titled "&Add", opens nothing.
    s.dialogs.Modal(Fill({-1, "x", std::nullopt, "", false}));
    AddOf(top->Items(2))->Click();
    top->Items(1)->Click();
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2,h#1[F4]}},w#1,C#0,t#2");
    EditorSetup t;
    LoadMenu(t, "G\r\n\t&Add\x01(a.htm)\r\n");
    t.m.MainMenu.Items()->Items(0)->Items(0)->Click();
    t.m.PreviewMenuClick(t.m.MainMenu.Items()->Items(0)->Items(0));
    EXPECT_EQ(t.dialogs.Asked().size(), 0u);
}

// Where captions collide, each "Add" entry still adds to its own group, in the tree and in
// the preview alike.
TEST(MakerEditor, PreviewAddEntriesStayInStepWhereCaptionsCollide)
{
    EditorSetup s;
    // Sibling groups differing only in case or "&"; a link bearing a group's caption before it;
    // top-level A and B, where A holds a group B too.
    LoadMenu(s, "G\r\ng\r\n&G\r\nL\x01(l.htm)\r\nL\r\nA\r\n\tB\r\nB\r\n");
    ui::TMenuItem* top = s.m.MainMenu.Items();
    struct Click {
        ui::TMenuItem* group;
        const char* title;
    };
    const Click clicks[] = {
        {top->Items(1), "in g"}, {top->Items(2), "in &G"}, {top->Items(0), "in G"},
        {top->Items(4), "in L"}, {top->Items(6), "in B"},  {top->Items(5)->Items(0), "in A B"},
    };
    for (const Click& c : clicks) {
        s.dialogs.Modal(Fill({-1, c.title}));
        AddOf(c.group)->Click();
        EXPECT_TRUE(InStep(s.m, Scratch(s))) << c.title;
    }
    EXPECT_EQ(Tree(s.m), "G#0{in G#0},g#0{in g#0},&G#0{in &G#0},L#2,L#0{in L#0},A#0{B#0{in A B#0}},B#0{in B#0}");

    // A group renamed, and one moved, before their "Add" entries are clicked.
    Select(s.m, NodeAt(s.m, {1}));
    s.dialogs.Modal(Fill({-1, "G"}));
    s.m.TBEditClick();
    s.m.show();
    s.m.TreeMain->expandAll();
    QCoreApplication::processEvents();
    Select(s.m, NodeAt(s.m, {6}));
    const QPoint onA = PointOn(s.m, NodeAt(s.m, {5}), Spot::Text);
    s.m.TreeMainDragDrop(s.m.TreeMain, onA.x(), onA.y());
    ASSERT_EQ(Tree(s.m), "G#0{in G#0},G#0{in g#0},&G#0{in &G#0},L#2,L#0{in L#0},A#0{B#0{in A B#0},B#0{in B#0}}");
    s.dialogs.Modal(Fill({-1, "renamed"}));
    AddOf(top->Items(1))->Click();
    s.dialogs.Modal(Fill({-1, "moved"}));
    AddOf(top->Items(5)->Items(1))->Click();
    EXPECT_EQ(Tree(s.m), "G#0{in G#0},G#0{in g#0,renamed#0},&G#0{in &G#0},L#2,L#0{in L#0},"
                         "A#0{B#0{in A B#0},B#0{in B#0,moved#0}}");
    EXPECT_TRUE(InStep(s.m, Scratch(s)));
}

// ---- keys ----

TEST(MakerEditor, ThePopupKeysActWhileTheTreeHasTheFocus)
{
    EditorSetup s;
    BuildBase(s.m);
    s.m.show();
    s.m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.m));
    s.m.TreeMain->setFocus();
    Select(s.m, NodeAt(s.m, {2}));
    // The popup's key actions are made by the bridge's queued build; earlier ones go.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    s.dialogs.Modal(Fill({-1, "k"}));
    QTest::keyClick(s.m.TreeMain, Qt::Key_M, Qt::ControlModifier);   // Add, Menu group
    QTest::keyClick(s.m.TreeMain, Qt::Key_L, Qt::ControlModifier);   // Add, Horizontal line
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0{k#0,-#3}");
    s.dialogs.Box(ui::mrYes);
    QTest::keyClick(s.m.TreeMain, Qt::Key_Delete);
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1");
    // A disabled entry's key does nothing: a link selected, Ctrl+L adds no line.
    Select(s.m, NodeAt(s.m, {1}));
    QTest::keyClick(s.m.TreeMain, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Tree(s.m), "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1");
    EXPECT_TRUE(InStep(s.m, Scratch(s)));
}

} // namespace
