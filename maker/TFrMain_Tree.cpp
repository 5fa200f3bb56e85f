// The tree of menu entries: its nodes (each holds the entry's item text and kind) and the
// tree editor's commands: adding, inserting, editing, deleting and moving entries, the
// command states, and the preview's "Add" entries.
#include "maker/TFrMain.h"

#include "common/UMain.h"
#include "maker/DocumentRules.h"
#include "maker/EditorRules.h"
#include "maker/TFrMain_Icons.h"
#include "maker/TFrMenu.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtText.h"

#include <QByteArray>
#include <QIcon>
#include <QToolButton>

namespace maker {

namespace {

// Each node keeps two values in column 0 beside its display text: the entry's raw item text as
// bytes, and its kind as an int. The display text is derived from the raw text and is never read
// back.
constexpr int kTextRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// The four icons are built on the first call and kept in a function-local static. Any kind outside
// 0 to 3 gets icon 0.
const QIcon& KindIcon(int kind)
{
    static const QIcon icons[] = {QIcon(QPixmap::fromImage(KindPicture(0))), QIcon(QPixmap::fromImage(KindPicture(1))),
                                  QIcon(QPixmap::fromImage(KindPicture(2))), QIcon(QPixmap::fromImage(KindPicture(3)))};
    return icons[kind >= 0 && kind <= 3 ? kind : 0];
}

// Pre-order walk: the node, then each child one level deeper. Example: a group G with children A
// and B gives (0, G), (1, A), (1, B).
void AppendLines(const QTreeWidgetItem* node, int depth, std::vector<TTreeLine>& out)
{
    out.push_back({depth, TFrMain::NodeText(node)});
    for (int i = 0; i < node->childCount(); ++i) AppendLines(node->child(i), depth + 1, out);
}

} // namespace

// ---- nodes ----

std::string TFrMain::NodeText(const QTreeWidgetItem* Node)
{
    // The string is built with an explicit size, so every byte is kept, including separators and
    // zero bytes.
    const QByteArray bytes = Node->data(0, kTextRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A node without a kind value reads as 0, because an invalid QVariant converts to 0.
int TFrMain::NodeKind(const QTreeWidgetItem* Node)
{
    return Node->data(0, kKindRole).toInt();
}

// Counts ancestors, so a top-level node has depth 0.
int TFrMain::NodeDepth(const QTreeWidgetItem* Node)
{
    int depth = 0;
    for (const QTreeWidgetItem* p = Node->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// The flags leave out ItemIsEditable, so the view never edits text in place. The node is unowned
// until the caller inserts it into the tree.
QTreeWidgetItem* TFrMain::NewTreeNode(const std::string& Text, int Kind) const
{
    auto* node = new QTreeWidgetItem();
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    node->setData(0, kKindRole, Kind);
    node->setIcon(0, KindIcon(Kind));
    SetNodeText(node, Text);
    return node;
}

// Both the stored bytes and the shown text are written only here, which keeps the two in step.
void TFrMain::SetNodeText(QTreeWidgetItem* Node, const std::string& Text) const
{
    Node->setData(0, kTextRole, QByteArray(Text.data(), static_cast<qsizetype>(Text.size())));
    Node->setText(0, ui::QStr(TreeDisplayText(Text)));
}

// Top-level nodes in order, each followed by its subtree, which is the order FillTree reads back.
std::vector<TTreeLine> TFrMain::TreeLines() const
{
    std::vector<TTreeLine> lines;
    for (int i = 0; i < TreeMain->topLevelItemCount(); ++i) AppendLines(TreeMain->topLevelItem(i), 0, lines);
    return lines;
}

// Each parents[i] must name an earlier line, or -1 for the top level; nodes[parents[i]] is read
// before line i is pushed.
void TFrMain::FillTree(const std::vector<TTreeLine>& Lines)
{
    CheckTreeLevels(Lines);
    TreeMain->clear();
    // Nodes are made outside the view and handed to it at once, each as the last child of
    // the node of its parent line.
    const std::vector<int> parents = TreeParents(Lines);
    QList<QTreeWidgetItem*> top;
    std::vector<QTreeWidgetItem*> nodes;
    nodes.reserve(Lines.size());
    for (size_t i = 0; i < Lines.size(); ++i) {
        QTreeWidgetItem* node = NewTreeNode(Lines[i].Text, TreeTextKind(Lines[i].Text));
        if (parents[i] < 0) top.append(node);
        else nodes[static_cast<size_t>(parents[i])]->addChild(node);
        nodes.push_back(node);
    }
    // Whole subtrees are handed to the view in one call once they are complete.
    TreeMain->addTopLevelItems(top);
}

void TFrMain::SaveTreeToFile(const std::string& FileName) const
{
    WriteTreeLines(TreeLines()).SaveToFile(FileName);
}

// ---- nodes and places ----

QTreeWidgetItem* TFrMain::Selected() const
{
    // Being current is not enough: after clearSelection the current item stays, but commands then
    // see no selection.
    QTreeWidgetItem* current = TreeMain->currentItem();
    return current && current->isSelected() ? current : nullptr;
}

// Returns the position among the node's siblings, or -1 for null or for an item in no tree.
int TFrMain::NodeIndex(const QTreeWidgetItem* Node)
{
    if (!Node) return -1;
    if (const QTreeWidgetItem* parent = Node->parent()) return parent->indexOfChild(const_cast<QTreeWidgetItem*>(Node));
    return Node->treeWidget() ? Node->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(Node)) : -1;
}

bool TFrMain::HasPrevSibling(const QTreeWidgetItem* Node)
{
    return NodeIndex(Node) > 0;
}

bool TFrMain::HasNextSibling(const QTreeWidgetItem* Node)
{
    if (!Node) return false;
    const QTreeWidgetItem* parent = Node->parent();
    const int count = parent ? parent->childCount() : Node->treeWidget() ? Node->treeWidget()->topLevelItemCount() : 0;
    return NodeIndex(Node) + 1 < count;
}

// Collects the sibling index of the node and of each ancestor, then walks them from the preview's
// root downwards. Example: child 1 of top-level node 2 gives chain [1, 2], so Items(2) then
// Items(1). A null node gives the root menu.
ui::TMenuItem* TFrMain::PreviewEntryOf(const QTreeWidgetItem* Node)
{
    std::vector<int> chain;
    for (const QTreeWidgetItem* n = Node; n; n = n->parent()) chain.push_back(NodeIndex(n));
    ui::TMenuItem* entry = MainMenu.Items();
    for (auto i = chain.rbegin(); i != chain.rend(); ++i) entry = entry->Items(*i);
    return entry;
}

// The inverse walk: it climbs to the parentless entry, which must be the preview root, and then
// descends the tree checking each index. The root itself yields true with a null node, meaning the
// top level. A null entry yields false.
bool TFrMain::NodeOfPreviewEntry(const ui::TMenuItem* Entry, QTreeWidgetItem*& Node) const
{
    std::vector<int> chain;
    const ui::TMenuItem* e = Entry;
    for (; e && e->Parent(); e = e->Parent()) chain.push_back(e->MenuIndex());
    if (e != MainMenu.Items()) return false;
    QTreeWidgetItem* n = nullptr;
    for (auto i = chain.rbegin(); i != chain.rend(); ++i) {
        const int count = n ? n->childCount() : TreeMain->topLevelItemCount();
        if (*i < 0 || *i >= count) return false;
        n = n ? n->child(*i) : TreeMain->topLevelItem(*i);
    }
    Node = n;
    return true;
}

// Expanded nodes in the subtree are recorded before the node is taken out and are expanded again
// after reinsertion. The current item is restored as well.
void TFrMain::MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent, int Index)
{
    std::vector<QTreeWidgetItem*> expanded;
    std::vector<QTreeWidgetItem*> todo{Node};
    while (!todo.empty()) {
        QTreeWidgetItem* n = todo.back();
        todo.pop_back();
        if (n->isExpanded()) expanded.push_back(n);
        for (int i = 0; i < n->childCount(); ++i) todo.push_back(n->child(i));
    }
    const bool current = TreeMain->currentItem() == Node;
    if (QTreeWidgetItem* from = Node->parent()) from->takeChild(from->indexOfChild(Node));
    else TreeMain->takeTopLevelItem(TreeMain->indexOfTopLevelItem(Node));
    const int count = Parent ? Parent->childCount() : TreeMain->topLevelItemCount();
    // The index counts siblings after the node's removal; a negative or too large index appends.
    // Example: moving down from 2 takes the node out and inserts it at 3, after the former next
    // sibling.
    if (Index < 0 || Index > count) Index = count;
    if (Parent) Parent->insertChild(Index, Node);
    else TreeMain->insertTopLevelItem(Index, Node);
    for (QTreeWidgetItem* n : expanded) n->setExpanded(true);
    if (current) TreeMain->setCurrentItem(Node);
}

// ---- the command states ----

TCommandStates TFrMain::CommandStatesOf(const QTreeWidgetItem* Node) const
{
    // With no node the defaults stay, so Selected is false.
    TSelectionState s;
    if (Node) {
        s.Selected = true;
        s.Depth = NodeDepth(Node);
        s.Kind = NodeKind(Node);
        s.HasPrev = HasPrevSibling(Node);
        s.HasNext = HasNextSibling(Node);
    }
    return CommandStates(s);
}

// The tool bar button and menu entry of each command share one flag, so they always agree. The
// insert-before (2) and insert-below (3) entries follow Insert and InsertLine.
void TFrMain::TreeMainChange(QTreeWidgetItem* Node)
{
    const TCommandStates c = CommandStatesOf(Node);
    TBDelete->setEnabled(c.Delete);
    MNDelete->SetEnabled(c.Delete);
    TBEdit->setEnabled(c.Edit);
    MNEdit->SetEnabled(c.Edit);
    TBInsert->setEnabled(c.Insert);
    for (ui::TMenuItem* item : {MNMenugroup2, MNHyperlink2, MNLocalfile2, MNMenugroup3, MNHyperlink3, MNLocalfile3})
        item->SetEnabled(c.Insert);
    MNLine2->SetEnabled(c.InsertLine);
    MNLine3->SetEnabled(c.InsertLine);
    TBUp->setEnabled(c.Up);
    MNUp->SetEnabled(c.Up);
    TBDown->setEnabled(c.Down);
    MNDown->SetEnabled(c.Down);
    for (QToolButton* b : {TBMenuGroup, TBHyperlink, TBLocalfile}) b->setEnabled(c.AddItem);
    for (ui::TMenuItem* item : {MNMenugroup, MNHyperlink, MNLocalfile}) item->SetEnabled(c.AddItem);
    TBLine->setEnabled(c.AddLine);
    MNLine->SetEnabled(c.AddLine);
}

// In-place editing is always refused; text changes only through the entry dialog.
void TFrMain::TreeMainEditing(QTreeWidgetItem*, bool& AllowEdit)
{
    AllowEdit = false;
}

// Every change ends here: the command states for the selected node, which may have gained or
// lost a neighbour without the selection changing, and the save state.
void TFrMain::TreeChanged()
{
    TreeMainChange(Selected());
    UpdateSaveState();
}

// ---- adding, inserting, editing ----

bool TFrMain::ShowEntryDialog()
{
    // Blocks until the modal dialog closes, then reads whether it was accepted from the dialog's
    // result.
    ui::Dialogs().ShowModal(*FrMenu);
    return FrMenu->FResult.Accepted;
}

// With Insert and a selection, the node goes into the selection's parent at the selection's index,
// which pushes the selection down one place. Otherwise it is appended as the selection's last
// child, or at the top level when nothing is selected. Example: selection at index 3 puts the new
// node at 3 and the selection at 4.
void TFrMain::NewNode(int Kind, const std::string& Caption, const std::string& Url, const std::string& ShortCut,
                      bool Insert)
{
    QTreeWidgetItem* node = NewTreeNode(EntryItemText(Kind, Caption, Url, ShortCut), Kind);
    QTreeWidgetItem* selected = Selected();
    QTreeWidgetItem* parent = Insert && selected ? selected->parent() : selected;
    const int index = Insert && selected ? NodeIndex(selected) : -1;
    if (parent) {
        parent->insertChild(index < 0 ? parent->childCount() : index, node);
        // The new entry is in sight.
        parent->setExpanded(true);
    } else {
        TreeMain->insertTopLevelItem(index < 0 ? TreeMain->topLevelItemCount() : index, node);
    }
}

// Lines have no editable text, so a line on either side leaves the node as it is.
void TFrMain::SetSelectedText(int Kind, const std::string& Caption, const std::string& Url,
                              const std::string& ShortCut)
{
    QTreeWidgetItem* node = Selected();
    if (!node || Kind == ikLine || NodeKind(node) == ikLine) return;
    SetNodeText(node, EntryItemText(Kind, Caption, Url, ShortCut));
}

// The command states are checked again here, and the add is refused when its flag is off.
void TFrMain::AddCommand(int Kind)
{
    const TCommandStates c = CommandStatesOf(Selected());
    if (Kind == ikLine ? !c.AddLine : !c.AddItem) return;
    AddToSelected(Kind);
}

// The target must be a selected group. With no selection only non-line entries are allowed, at the
// top level. The preview is changed before the tree, and top-level entries get no shortcut.
void TFrMain::AddToSelected(int Kind)
{
    QTreeWidgetItem* group = Selected();
    if (group ? NodeKind(group) != ikMenuGroup : Kind == ikLine) return;
    ui::TMenuItem* preview = PreviewEntryOf(group);
    FMenu->SetItemKind(Kind);
    if (Kind == ikLine) {
        FMenu->AddLine(preview);
        NewNode(ikLine, "-", "", "", false);
        TreeChanged();
        return;
    }
    if (!FrMenu) return;
    TActiveMenuResult& r = FrMenu->FResult;
    r.Kind = FMenu->ItemKind;
    r.NoShortCut = group == nullptr;
    if (!ShowEntryDialog()) return;
    FMenu->AddItem(preview, r.Caption, r.Kind, r.Url, r.ShortCut);
    NewNode(r.Kind, r.Caption, r.Url, r.ShortCut, false);
    TreeChanged();
}

// Below inserts before the selection and then moves the selection up past the new node. Example:
// the selection at 2 is pushed to 3 by the insert, then goes back to 2, leaving the new entry at
// 3.
void TFrMain::InsertCommand(int Kind, bool Below)
{
    QTreeWidgetItem* node = Selected();
    const TCommandStates c = CommandStatesOf(node);
    if (Kind == ikLine ? !c.InsertLine : !c.Insert) return;
    if (InsertBeforeSelected(NodeIndex(node), Kind) && Below) TBUpClick();
}

// Returns true only when something was inserted; InsertCommand relies on this before moving the
// selection up.
bool TFrMain::InsertBeforeSelected(int Index, int Kind)
{
    QTreeWidgetItem* node = Selected();
    if (Index == -1 || !node) return false;
    // A line never stands at the top level.
    if (Kind == ikLine && !node->parent()) return false;
    ui::TMenuItem* preview = PreviewEntryOf(node->parent());
    FMenu->SetItemKind(Kind);
    if (Kind == ikLine) {
        FMenu->InsertLine(Index, preview);
        NewNode(ikLine, "-", "", "", true);
        TreeChanged();
        return true;
    }
    if (!FrMenu) return false;
    TActiveMenuResult& r = FrMenu->FResult;
    r.Kind = Kind;
    r.NoShortCut = node->parent() == nullptr;
    if (!ShowEntryDialog()) return false;
    FMenu->InsertItem(Index, preview, r.Caption, r.Kind, r.Url, r.ShortCut);
    NewNode(r.Kind, r.Caption, r.Url, r.ShortCut, true);
    TreeChanged();
    return true;
}

// The guard's destructor clears the dialog's item text on every return after this point, cancel
// included.
bool TFrMain::EditSelected(int Index, int Kind, const std::string& Text)
{
    QTreeWidgetItem* node = Selected();
    if (Index == -1 || !node || Kind == ikLine || !FrMenu) return false;
    TActiveMenuResult& r = FrMenu->FResult;
    // Whatever happens, the next use of the dialog is an add.
    struct BackToAdding {
        TActiveMenuResult& r;
        ~BackToAdding() { r.SetItemText(""); }
    } backToAdding{r};
    r.SetItemText(Text);
    FMenu->SetItemKind(Kind);
    r.Kind = Kind;
    r.NoShortCut = node->parent() == nullptr;
    if (!ShowEntryDialog()) return false;
    FMenu->EditItem(PreviewEntryOf(node->parent()), Index, Kind, r.Caption, r.Url, r.ShortCut);
    SetSelectedText(r.Kind, r.Caption, r.Url, r.ShortCut);
    TreeChanged();
    return true;
}

// ---- deleting and moving ----

void TFrMain::DeleteSelected(int Index)
{
    // The preview entry is removed first. Deleting the item then removes it and all its children
    // from the tree.
    QTreeWidgetItem* node = Selected();
    if (!node || Index < 0) return;
    FMenu->DeleteItem(PreviewEntryOf(node->parent()), Index);
    delete node;
    TreeChanged();
}

// The sibling check guards the index arithmetic. Example: Up from 0 is refused; Up from 2 moves
// the node to 1.
void TFrMain::MoveSelected(int Index, int, bool Up)
{
    QTreeWidgetItem* node = Selected();
    if (!node || Index < 0) return;
    if (Up ? !HasPrevSibling(node) : !HasNextSibling(node)) return;
    FMenu->MoveItem(Index, PreviewEntryOf(node->parent()), Up);
    MoveNode(node, node->parent(), Up ? Index - 1 : Index + 1);
    TreeChanged();
}

// ---- the preview's "Add" entries ----

void TFrMain::AddToGroup(ui::TMenuItem* Group)
{
    // The dialog runs before the node is looked up. A null node means the root's top level; a node
    // found must be a group, or nothing is added.
    if (!Group || !FrMenu) return;
    FMenu->SetItemKind(ikMenuGroup);
    TActiveMenuResult& r = FrMenu->FResult;
    r.Kind = ikMenuGroup;
    r.NoShortCut = Group == MainMenu.Items();
    if (!ShowEntryDialog()) return;
    // The group node at the same place; nothing is added where the tree has no group.
    QTreeWidgetItem* node = nullptr;
    if (!NodeOfPreviewEntry(Group, node) || (node && NodeKind(node) != ikMenuGroup)) return;
    FMenu->AddItem(Group, r.Caption, r.Kind, r.Url, r.ShortCut);
    AddNodeToGroup(node, r.Kind, r.Caption, r.Url, r.ShortCut);
    TreeChanged();
}

void TFrMain::AddNodeToGroup(QTreeWidgetItem* Group, int Kind, const std::string& Caption, const std::string& Url,
                             const std::string& ShortCut)
{
    // Making the group the only selected current item steers NewNode's append. With a null group,
    // nothing is selected and the entry goes to the top level.
    TreeMain->clearSelection();
    TreeMain->setCurrentItem(Group);
    NewNode(Kind, Caption, Url, ShortCut, false);
}

// ---- the tree editor's handlers ----

void TFrMain::TBMenuGroupClick() { AddCommand(ikMenuGroup); }
void TFrMain::TBLineClick() { AddCommand(ikLine); }
void TFrMain::TBHyperlinkClick() { AddCommand(ikHyperlink); }
void TFrMain::TBLocalfileClick() { AddCommand(ikLocalFile); }
// The tool bar's Insert button always inserts a group before the selection.
void TFrMain::TBInsertClick() { InsertCommand(ikMenuGroup, false); }
void TFrMain::MNMenugroup2Click() { InsertCommand(ikMenuGroup, false); }
void TFrMain::MNLine2Click() { InsertCommand(ikLine, false); }
void TFrMain::MNHyperlink2Click() { InsertCommand(ikHyperlink, false); }
void TFrMain::MNLocalfile2Click() { InsertCommand(ikLocalFile, false); }
// The "3" entries insert below the selection; the "2" entries insert before it.
void TFrMain::MNMenugroup3Click() { InsertCommand(ikMenuGroup, true); }
void TFrMain::MNLine3Click() { InsertCommand(ikLine, true); }
void TFrMain::MNHyperlink3Click() { InsertCommand(ikHyperlink, true); }
void TFrMain::MNLocalfile3Click() { InsertCommand(ikLocalFile, true); }

void TFrMain::TBEditClick()
{
    QTreeWidgetItem* node = Selected();
    if (!CommandStatesOf(node).Edit) return;
    EditSelected(NodeIndex(node), NodeKind(node), NodeText(node));
}

void TFrMain::TBDeleteClick()
{
    QTreeWidgetItem* node = Selected();
    if (!CommandStatesOf(node).Delete) return;
    // The question names the subitems only when the node has children, since they are deleted with
    // it.
    const char* question = node->childCount() > 0
                               ? "This menu item has one or more subitems. Do you really want to delete this menu "
                                 "item and all subitems?"
                               : "Do you really want to delete this menu item?";
    if (TUMain::MsgYesNo(question, "conf") != ui::mrYes) return;
    DeleteSelected(NodeIndex(node));
}

void TFrMain::TBUpClick()
{
    QTreeWidgetItem* node = Selected();
    if (!CommandStatesOf(node).Up) return;
    MoveSelected(NodeIndex(node), NodeKind(node), true);
}

void TFrMain::TBDownClick()
{
    QTreeWidgetItem* node = Selected();
    if (!CommandStatesOf(node).Down) return;
    MoveSelected(NodeIndex(node), NodeKind(node), false);
}

// The caption check and TDinamicMenu::IsAddItem must both pass. The entry's parent is the group to
// add to.
void TFrMain::PreviewMenuClick(ui::TMenuItem* Sender)
{
    // Only the model's own "Add" entries count: an entry the author titled "&Add" is a link.
    if (!Sender || !IsAddCaption(Sender->Caption()) || !TDinamicMenu::IsAddItem(Sender)) return;
    AddToGroup(Sender->Parent());
}

} // namespace maker
