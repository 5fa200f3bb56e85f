// The tree editor's window-free rules: item texts, titles and paths, command states, the
// preview's "Add" captions, the hit areas of a row and the drop decision.
#include "maker/EditorRules.h"
#include "menu/dinamic_menu.h"

#include <gtest/gtest.h>

using namespace maker;

namespace {

// EntryItemText joins the caption and, for links and local files only, the URL and a non-empty
// shortcut, each wrapped in parentheses and preceded by \x01; ItemTitle and ItemShortCut read the
// caption and the third field back.
TEST(EditorRules, ItemTextsTitlesAndShortcuts)
{
    // text is the expected joined string; shortcutBack is what ItemShortCut must recover from it,
    // empty where there is no third field.
    struct Case {
        int kind;
        const char* caption;
        const char* url;
        const char* shortcut;
        const char* text;
        const char* shortcutBack;
    };
    // Worked row: {ikLocalFile, "Page", "sub\\p.htm", "Ctrl+K"} gives "Page", \x01,
    // "(sub\\p.htm)", \x01, "(Ctrl+K)". An entry with every field empty still gets its separator
    // and "()".
    const Case cases[] = {
        {ikMenuGroup, "Group", "", "", "Group", ""},
        {ikMenuGroup, "Group", "ignored", "F2", "Group", ""},  // a group carries neither
        {ikLine, "-", "", "", "-", ""},
        {ikHyperlink, "Web", "http://x.org/", "", "Web\x01(http://x.org/)", ""},
        {ikLocalFile, "Page", "sub\\p.htm", "Ctrl+K", "Page\x01(sub\\p.htm)\x01(Ctrl+K)", "Ctrl+K"},
        {ikLocalFile, "", "", "", "\x01()", ""},
    };
    for (const Case& c : cases) {
        // The expected text names the failing row in the output.
        SCOPED_TRACE(c.text);
        const std::string text = EntryItemText(c.kind, c.caption, c.url, c.shortcut);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ItemTitle(text), c.kind == ikLine ? "-" : c.caption);
        EXPECT_EQ(ItemShortCut(text), c.shortcutBack);
    }
}

TEST(EditorRules, CommandStatesFollowTheSelection)
{
    struct Case {
        const char* name;
        TSelectionState s;
        // The two flags after the kind decide Up and Down in these rows, e.g. true then false
        // enables Up only.
        TCommandStates c;   // Delete, Edit, Insert, InsertLine, Up, Down, AddItem, AddLine
    };
    // Only groups enable AddItem and AddLine, except that nothing selected still enables AddItem;
    // InsertLine needs a level above 0, and a line cannot be edited. Example: the last line at
    // level 2 enables Delete, Insert, InsertLine and Up only.
    const Case cases[] = {
        {"nothing selected", {false, 0, 0, false, false}, {false, false, false, false, false, false, true, false}},
        {"top-level group, alone", {true, 0, ikMenuGroup, false, false}, {true, true, true, false, false, false, true, true}},
        {"top-level link between two", {true, 0, ikHyperlink, true, true},
         {true, true, true, false, true, true, false, false}},
        {"first local file in a group", {true, 1, ikLocalFile, false, true},
         {true, true, true, true, false, true, false, false}},
        {"last line in a group", {true, 2, ikLine, true, false}, {true, false, true, true, true, false, false, false}},
        {"group in a group", {true, 1, ikMenuGroup, true, true}, {true, true, true, true, true, true, true, true}},
    };
    // Comparing whole structs needs an operator== on TCommandStates.
    for (const Case& c : cases) EXPECT_EQ(CommandStates(c.s), c.c) << c.name;
}

TEST(EditorRules, AddCaptionsWithAndWithoutHotkeyMarker)
{
    // One & may come before any letter of the exact word "Add".
    for (const char* yes : {"Add", "&Add", "A&dd", "Ad&d"}) EXPECT_TRUE(IsAddCaption(yes)) << yes;
    // Case, trailing spaces, a trailing & and a doubled && each make the caption fail.
    for (const char* no : {"Add ", "add", "&add", "Add&", "&&Add", "A", ""}) EXPECT_FALSE(IsAddCaption(no)) << no;
}

TEST(EditorRules, RowHitAreas)
{
    // A row whose expand button spans 19..38 and whose picture and text span 38..100.
    const TRowSpan withButton{19, 38, 100, true};
    // Same spans without a button: the 19..38 range then counts as indentation.
    const TRowSpan noButton{19, 38, 100, false};
    struct Case {
        int x;
        const TRowSpan& row;
        THitArea hit;
    };
    // Each span is half-open: 18 is indentation, 19 and 37 are the button, 38 and 99 the item, 100
    // and beyond the right side.
    const Case cases[] = {
        {0, withButton, THitArea::OnIndent},   {18, withButton, THitArea::OnIndent},
        {19, withButton, THitArea::OnButton},  {37, withButton, THitArea::OnButton},
        {19, noButton, THitArea::OnIndent},    {37, noButton, THitArea::OnIndent},
        {38, withButton, THitArea::OnItem},    {99, withButton, THitArea::OnItem},
        {100, withButton, THitArea::OnRight},  {500, noButton, THitArea::OnRight},
    };
    for (const Case& c : cases) EXPECT_EQ(RowHitArea(c.x, c.row), c.hit) << c.x;
}

TEST(EditorRules, DropDecisions)
{
    using A = TDropAction;
    using H = THitArea;
    struct Case {
        const char* name;
        // TargetKind is -1 where no item is under the cursor.
        TDropInput in;   // Dragging, Hit, TargetKind, TargetInDragged, DraggedKind, DraggedHasShortCut
        A action;
    };
    // A drop onto an item moves only onto a group's text or indentation outside the dragged
    // subtree. Below the items, groups and links without a shortcut move, a link with one asks
    // first, and a line is refused.
    const Case cases[] = {
        {"nothing dragged", {false, H::Below, -1, false, ikHyperlink, false}, A::None},
        {"onto a group's text", {true, H::OnItem, ikMenuGroup, false, ikHyperlink, true}, A::Move},
        {"onto a group's indentation", {true, H::OnIndent, ikMenuGroup, false, ikMenuGroup, false}, A::Move},
        {"a line onto a group", {true, H::OnItem, ikMenuGroup, false, ikLine, false}, A::Move},
        {"onto a link", {true, H::OnItem, ikHyperlink, false, ikMenuGroup, false}, A::None},
        {"onto a local file", {true, H::OnIndent, ikLocalFile, false, ikLine, false}, A::None},
        {"onto a line", {true, H::OnItem, ikLine, false, ikLocalFile, false}, A::None},
        {"onto itself or its subtree", {true, H::OnItem, ikMenuGroup, true, ikMenuGroup, false}, A::None},
        {"onto a group's expand button", {true, H::OnButton, ikMenuGroup, false, ikLocalFile, false}, A::None},
        {"right of a group's text", {true, H::OnRight, ikMenuGroup, false, ikLocalFile, false}, A::None},
        {"outside the view", {true, H::Outside, -1, false, ikMenuGroup, false}, A::None},
        {"a group onto the empty area", {true, H::Below, -1, false, ikMenuGroup, false}, A::Move},
        {"a link without shortcut there", {true, H::Below, -1, false, ikLocalFile, false}, A::Move},
        {"a link with a shortcut there", {true, H::Below, -1, false, ikHyperlink, true}, A::AskShortCut},
        {"a line there", {true, H::Below, -1, false, ikLine, false}, A::None},
    };
    // The row name labels any mismatch.
    for (const Case& c : cases) EXPECT_EQ(DropAction(c.in), c.action) << c.name;
}

} // namespace
