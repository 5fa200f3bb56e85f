// Dragging nodes within the tree: an entry moves into a group, with its entries, or to the
// top level. Where the pointer lies decides (EditorRules: RowHitArea, DropAction); the drag
// shows a refusal wherever a drop would change nothing.
#include "maker/TFrMain.h"

#include "common/UMain.h"
#include "maker/EditorRules.h"
#include "menu/dinamic_menu.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>

namespace maker {

namespace {

bool IsInside(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    for (; node; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

} // namespace

int TTreeMain::ContentWidth(QTreeWidgetItem* item) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(item);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

THitArea TFrMain::HitTest(int X, int Y, QTreeWidgetItem*& Node) const
{
    Node = nullptr;
    const QWidget* viewport = TreeMain->viewport();
    if (X < 0 || Y < 0 || X >= viewport->width() || Y >= viewport->height()) return THitArea::Outside;
    Node = TreeMain->itemAt(X, Y);
    if (!Node) return THitArea::Below;
    // The item's rectangle begins after its indentation, whose last step holds the button.
    const QRect rect = TreeMain->visualItemRect(Node);
    TRowSpan row;
    row.ItemLeft = rect.left();
    row.ButtonLeft = rect.left() - TreeMain->indentation();
    row.ContentRight = rect.left() + TreeMain->ContentWidth(Node);
    row.HasButton = Node->childCount() > 0;
    return RowHitArea(X, row);
}

TDropAction TFrMain::DropActionAt(int X, int Y, QTreeWidgetItem*& Target) const
{
    const QTreeWidgetItem* dragged = Selected();
    TDropInput in;
    in.Hit = HitTest(X, Y, Target);
    if (in.Hit != THitArea::OnItem && in.Hit != THitArea::OnIndent) Target = nullptr;
    in.Dragging = dragged != nullptr;
    if (Target) {
        in.TargetKind = NodeKind(Target);
        in.TargetInDragged = IsInside(Target, dragged);
    }
    if (dragged) {
        in.DraggedKind = NodeKind(dragged);
        in.DraggedHasShortCut = TDinamicMenu::CountChar(NodeText(dragged), '\x01') == 2;
    }
    return DropAction(in);
}

void TFrMain::TreeMainDragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    if (State == dsDragLeave) return;
    QTreeWidgetItem* target = nullptr;
    Accept = Source == TreeMain && DropActionAt(X, Y, target) != TDropAction::None;
}

void TFrMain::TreeMainDragDrop(QObject* Source, int X, int Y)
{
    QTreeWidgetItem* node = Selected();
    QTreeWidgetItem* target = nullptr;
    const TDropAction action = Source == TreeMain ? DropActionAt(X, Y, target) : TDropAction::None;
    if (!node || action == TDropAction::None) return;
    const bool dropShortCut = action == TDropAction::AskShortCut;
    if (dropShortCut &&
        TUMain::MsgYesNo("If you place a link here, the shortcut will be deleted. Do you want to continue?", "info") !=
            ui::mrYes)
        return;
    // The preview moves first: when it fails, the node keeps its place and its shortcut.
    FMenu->MoveToGroup(NodeIndex(node), PreviewEntryOf(node->parent()), PreviewEntryOf(target));
    if (dropShortCut) SetNodeText(node, TDinamicMenu::CutPath(NodeText(node), '\x01', 0));
    MoveNode(node, target, -1);
    TreeChanged();
}

} // namespace maker
