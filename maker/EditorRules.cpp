/*
 * Makes the tree editor's window-free decisions from plain inputs, with no state kept between
 * calls. It builds and splits node texts whose fields are separated by byte 1, enables commands
 * from a selection, places an X coordinate within a row, and judges a drop. The THitArea from
 * RowHitArea is the kind of value DropAction reads from its Hit input.
 */
#include "maker/EditorRules.h"

#include "menu/dinamic_menu.h"

namespace maker {

namespace {

constexpr char kField = '\x01';

} // namespace

std::string EntryItemText(int Kind, const std::string& Caption, const std::string& Url, const std::string& ShortCut)
{
    // Every kind but the two link kinds gets its caption alone.
    if (Kind != ikHyperlink && Kind != ikLocalFile) return Caption;
    std::string text = Caption + kField + "(" + Url + ")";
    // An empty shortcut leaves out the third field, so ("Home","x","") gives "Home", byte 1,
    // "(x)".
    if (!ShortCut.empty()) text += kField + std::string("(") + ShortCut + ")";
    return text;
}

std::string ItemTitle(const std::string& Text)
{
    // When there is no byte 1, find gives npos and substr takes the whole text.
    return Text.substr(0, Text.find(kField));
}

std::string ItemShortCut(const std::string& Text)
{
    const rtl::TStringList fields = TDinamicMenu::SplitText(Text, kField);
    return fields.Count() >= 3 ? FieldContent(fields[2]) : std::string();
}

TCommandStates CommandStates(const TSelectionState& s)
{
    TCommandStates c;
    // With nothing selected, a new item goes to the top level, where lines are not offered.
    if (!s.Selected) {
        c.AddItem = true;
        return c;
    }
    c.Delete = c.Insert = true;
    c.InsertLine = s.Depth > 0;
    c.Edit = s.Kind != ikLine;
    c.AddItem = c.AddLine = s.Kind == ikMenuGroup;
    c.Up = s.HasPrev;
    c.Down = s.HasNext;
    return c;
}

bool IsAddCaption(const std::string& Caption)
{
    return Caption == "Add" || Caption == "&Add" || Caption == "A&dd" || Caption == "Ad&d";
}

THitArea RowHitArea(int X, const TRowSpan& Row)
{
    if (X < Row.ButtonLeft) return THitArea::OnIndent;
    // The ranges are half-open, so an X equal to ItemLeft is already on the item.
    if (X < Row.ItemLeft) return Row.HasButton ? THitArea::OnButton : THitArea::OnIndent;
    if (X < Row.ContentRight) return THitArea::OnItem;
    return THitArea::OnRight;
}

TDropAction DropAction(const TDropInput& d)
{
    if (!d.Dragging) return TDropAction::None;
    switch (d.Hit) {
    case THitArea::OnItem:
    // A drop on a node's indentation is treated like a drop on the node itself.
    case THitArea::OnIndent:
        // Only a group takes entries, and never one inside the dragged node.
        if (d.TargetInDragged || d.TargetKind != ikMenuGroup) return TDropAction::None;
        return TDropAction::Move;
    case THitArea::Below:
        // The top level: no line stands there, and no link keeps a shortcut there.
        if (d.DraggedKind == ikLine) return TDropAction::None;
        // A group is moved whatever its shortcut flag says.
        if (d.DraggedKind != ikMenuGroup && d.DraggedHasShortCut) return TDropAction::AskShortCut;
        return TDropAction::Move;
    case THitArea::OnButton:
    case THitArea::OnRight:
    // These areas fall through to None below.
    case THitArea::Outside:
        break;
    }
    return TDropAction::None;
}

} // namespace maker
