// The rules of ZTMaker's menu tree editor that need no window: the item text of a node, the
// title and shortcut of a node, which commands the selection enables, which preview entries are
// "Add" entries, and what a drop of a dragged node does.
#pragma once
#include <string>

namespace maker {

// ---- nodes ----

// The item text of an entry, the text of its tree node: the caption for a group or a line; for
// a link the caption, byte 1, "(" Url ")", and byte 1, "(" ShortCut ")" when it has one.
std::string EntryItemText(int Kind, const std::string& Caption, const std::string& Url, const std::string& ShortCut);

// The title of a node: its text before the first byte 1, the whole text without one.
std::string ItemTitle(const std::string& Text);

// The shortcut text in a node's text (the content of its third field), '' without one.
std::string ItemShortCut(const std::string& Text);


// ---- command states ----

// The selected node: its depth (0 at the top level), its kind and its neighbours.
struct TSelectionState {
    bool Selected = false;
    int Depth = 0;
    int Kind = 0;
    bool HasPrev = false;
    bool HasNext = false;
};

// Which commands the selection enables (tool buttons and popup entries alike).
struct TCommandStates {
    bool Delete = false;       // TBDelete, MNDelete
    bool Edit = false;         // TBEdit, MNEdit
    bool Insert = false;       // TBInsert and Insert above/below of a group, hyperlink, local file
    bool InsertLine = false;   // MNLine2, MNLine3
    bool Up = false;           // TBUp, MNUp
    bool Down = false;         // TBDown, MNDown
    bool AddItem = false;      // a group, hyperlink or local file: TBMenuGroup, TBHyperlink, ...
    bool AddLine = false;      // TBLine, MNLine
    bool operator==(const TCommandStates&) const = default;
};

// With a node selected: adding only into a group, a line only below the top level, editing
// all but lines, moving only where a neighbour is. With none: only adding a group or a link,
// which then goes to the top level.
TCommandStates CommandStates(const TSelectionState& Selection);

// ---- the preview ----

// Whether a preview entry's caption is "Add", with or without the hotkey marker the platform
// may have put into it.
bool IsAddCaption(const std::string& Caption);

// ---- drag and drop ----

// Where a point of the tree view lies: on a node (its picture or its text), on the
// indentation before a node, on a node's expand button, to the right of a node's text, on the
// empty area below the last node, or outside the view.
enum class THitArea { OnItem, OnIndent, OnButton, OnRight, Below, Outside };

// A row of the view along X: its expand button spans [ButtonLeft, ItemLeft) when the node has
// one (else that span is indentation too), its picture and text [ItemLeft, ContentRight).
struct TRowSpan {
    int ButtonLeft = 0;
    int ItemLeft = 0;
    int ContentRight = 0;
    bool HasButton = false;
};
THitArea RowHitArea(int X, const TRowSpan& Row);

// What a drop asks for.
struct TDropInput {
    bool Dragging = false;          // a node is selected, which the drag carries
    THitArea Hit = THitArea::Outside;
    int TargetKind = -1;            // the kind of the node under the point (OnItem, OnIndent)
    bool TargetInDragged = false;   // that node is the dragged one or lies in its subtree
    int DraggedKind = 0;
    bool DraggedHasShortCut = false;
};
enum class TDropAction {
    None,           // the drop changes nothing
    Move,           // the node moves into the group under the point, or to the top level
    AskShortCut,    // a link with a shortcut to the top level: only when the author agrees
};
TDropAction DropAction(const TDropInput& Drop);

} // namespace maker
