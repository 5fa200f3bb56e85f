// The tree of menu entries: its nodes (each holds the entry's item text and kind) and the
// tree editor's handlers.
#include "maker/TFrMain.h"

#include "maker/DocumentRules.h"
#include "maker/TFrMain_Icons.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/QtText.h"

#include <QByteArray>
#include <QIcon>

namespace maker {

namespace {

constexpr int kTextRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

const QIcon& KindIcon(int kind)
{
    static const QIcon icons[] = {QIcon(QPixmap::fromImage(KindPicture(0))), QIcon(QPixmap::fromImage(KindPicture(1))),
                                  QIcon(QPixmap::fromImage(KindPicture(2))), QIcon(QPixmap::fromImage(KindPicture(3)))};
    return icons[kind >= 0 && kind <= 3 ? kind : 0];
}

void AppendLines(const QTreeWidgetItem* node, int depth, std::vector<TTreeLine>& out)
{
    out.push_back({depth, TFrMain::NodeText(node)});
    for (int i = 0; i < node->childCount(); ++i) AppendLines(node->child(i), depth + 1, out);
}

} // namespace

// ---- nodes ----

std::string TFrMain::NodeText(const QTreeWidgetItem* Node)
{
    const QByteArray bytes = Node->data(0, kTextRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

int TFrMain::NodeKind(const QTreeWidgetItem* Node)
{
    return Node->data(0, kKindRole).toInt();
}

int TFrMain::NodeDepth(const QTreeWidgetItem* Node)
{
    int depth = 0;
    for (const QTreeWidgetItem* p = Node->parent(); p; p = p->parent()) ++depth;
    return depth;
}

QTreeWidgetItem* TFrMain::NewTreeNode(const std::string& Text, int Kind) const
{
    auto* node = new QTreeWidgetItem();
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    node->setData(0, kKindRole, Kind);
    node->setIcon(0, KindIcon(Kind));
    SetNodeText(node, Text);
    return node;
}

void TFrMain::SetNodeText(QTreeWidgetItem* Node, const std::string& Text) const
{
    Node->setData(0, kTextRole, QByteArray(Text.data(), static_cast<qsizetype>(Text.size())));
    Node->setText(0, ui::QStr(TreeDisplayText(Text)));
}

std::vector<TTreeLine> TFrMain::TreeLines() const
{
    std::vector<TTreeLine> lines;
    for (int i = 0; i < TreeMain->topLevelItemCount(); ++i) AppendLines(TreeMain->topLevelItem(i), 0, lines);
    return lines;
}

void TFrMain::FillTree(const std::vector<TTreeLine>& Lines)
{
    CheckTreeLevels(Lines);
    TreeMain->clear();
    // Nodes are made outside the view and handed to it at once; a node becomes the last
    // child of the nearest earlier node one level shallower.
    QList<QTreeWidgetItem*> top;
    std::vector<QTreeWidgetItem*> chain;
    for (const TTreeLine& line : Lines) {
        QTreeWidgetItem* node = NewTreeNode(line.Text, TreeTextKind(line.Text));
        const size_t depth = static_cast<size_t>(line.Depth);
        if (depth == 0) top.append(node);
        else chain[depth - 1]->addChild(node);
        chain.resize(depth);
        chain.push_back(node);
    }
    TreeMain->addTopLevelItems(top);
}

void TFrMain::SaveTreeToFile(const std::string& FileName) const
{
    WriteTreeLines(TreeLines()).SaveToFile(FileName);
}

// ---- the tree editor's handlers ----

void TFrMain::TBMenuGroupClick() {}
void TFrMain::TBLineClick() {}
void TFrMain::TBHyperlinkClick() {}
void TFrMain::TBLocalfileClick() {}
void TFrMain::TBInsertClick() {}
void TFrMain::MNMenugroup2Click() {}
void TFrMain::MNLine2Click() {}
void TFrMain::MNHyperlink2Click() {}
void TFrMain::MNLocalfile2Click() {}
void TFrMain::MNMenugroup3Click() {}
void TFrMain::MNLine3Click() {}
void TFrMain::MNHyperlink3Click() {}
void TFrMain::MNLocalfile3Click() {}
void TFrMain::TBEditClick() {}
void TFrMain::TBDeleteClick() {}
void TFrMain::TBUpClick() {}
void TFrMain::TBDownClick() {}
void TFrMain::TreeMainChange(QTreeWidgetItem*) {}
void TFrMain::TreeMainEditing(QTreeWidgetItem*, bool&) {}
void TFrMain::TreeMainDragOver(QObject*, int, int, TDragState, bool&) {}
void TFrMain::TreeMainDragDrop(QObject*, int, int) {}
void TFrMain::PreviewMenuClick(ui::TMenuItem*) {}

} // namespace maker
