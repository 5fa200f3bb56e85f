// The tree editor's tests: the main window with its entry dialog, answers that fill the
// dialog, the tree and the preview as text, and the check that both still say the same.
#pragma once
#include "maker/EditorRules.h"
#include "maker/TFrMenu.h"
#include "platform/ui/RadioGroup.h"
#include "tests/maker/MakerFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zt_test {

// The main window and its entry dialog on a private world.
struct EditorSetup : MakerSetup {
    EditorSetup() : m(Start()), dialog(m) { m.FrMenu = &dialog; }
    maker::TFrMain& m;
    maker::TFrMenu dialog;
};

// What the author does in the entry dialog: picks a kind (when the group may be changed),
// types a title and a target, sets a shortcut (as captured) and presses Ok or Cancel. What
// the dialog offered is kept in *seen when given.
struct EntryInput {
    EntryInput(int aKind, std::string aTitle, std::optional<std::string> aUrl = std::nullopt, std::string aShortcut = "",
               bool aOk = true)
        : kind(aKind), title(std::move(aTitle)), url(std::move(aUrl)), shortcut(std::move(aShortcut)), ok(aOk)
    {
    }
    int kind;                            // -1: as preselected
    std::string title;
    std::optional<std::string> url;      // none: as preset
    std::string shortcut;                // as the shortcut box would show it; '' leaves it
    bool ok;
};
struct EntryOffer {
    int kind = -1;                       // preselected
    bool kindFixed = false;
    bool shortcutOffered = false;        // for the kind chosen
    std::string title, url, shortcut, heading;
};

inline std::function<int(QDialog&)> Fill(EntryInput in, EntryOffer* seen = nullptr)
{
    return [in, seen](QDialog& form) {
        auto& d = dynamic_cast<maker::TFrMenu&>(form);
        d.show();
        if (seen) {
            seen->kind = d.RGroup->ItemIndex();
            seen->kindFixed = !d.RGroup->isEnabled();
            seen->title = d.ECap->text().toStdString();
            seen->url = d.EURL->text().toStdString();
            seen->shortcut = d.EShortCut->text().toStdString();
            seen->heading = d.LabTitle->text().toStdString();
        }
        if (in.kind >= 0 && d.RGroup->isEnabled()) d.RGroup->SetItemIndex(in.kind);
        if (seen) seen->shortcutOffered = d.PanelChange->isEnabled() && d.EShortCut->isEnabled();
        d.ECap->setText(QString::fromStdString(in.title));
        if (in.url) d.EURL->setText(QString::fromStdString(*in.url));
        if (!in.shortcut.empty()) d.EShortCut->setText(QString::fromStdString(in.shortcut));
        (in.ok ? d.Bok : d.BCancel)->click();
        return d.result();
    };
}

// The tree as text: each node's title, "#" its kind, "[shortcut]" when it has one,
// "{children}".
inline std::string TreeItems(const QTreeWidgetItem* parent, const QTreeWidget* tree)
{
    std::string s;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* node = parent ? parent->child(i) : tree->topLevelItem(i);
        const std::string text = maker::TFrMain::NodeText(node);
        if (i) s += ",";
        s += maker::ItemTitle(text) + "#" + std::to_string(maker::TFrMain::NodeKind(node));
        if (!maker::ItemShortCut(text).empty()) s += "[" + maker::ItemShortCut(text) + "]";
        if (node->childCount()) s += "{" + TreeItems(node, tree) + "}";
    }
    return s;
}
inline std::string Tree(const maker::TFrMain& m) { return TreeItems(nullptr, m.TreeMain); }

// The node at a place: its index, its index in that node, ...
inline QTreeWidgetItem* NodeAt(const maker::TFrMain& m, std::vector<int> place)
{
    QTreeWidgetItem* node = m.TreeMain->topLevelItem(place.at(0));
    for (size_t i = 1; node && i < place.size(); ++i) node = node->child(place[i]);
    return node;
}
inline void Select(maker::TFrMain& m, QTreeWidgetItem* node)
{
    m.TreeMain->clearSelection();
    m.TreeMain->setCurrentItem(node);
}

// The enabled commands, each once for its tool button and popup entries, which must agree:
// "Del Edit Ins InsLine Up Down Add AddLine".
inline std::string Commands(const maker::TFrMain& m)
{
    struct Command {
        const char* name;
        std::vector<const QWidget*> buttons;
        std::vector<const ui::TMenuItem*> entries;
    };
    const Command commands[] = {
        {"Del", {m.TBDelete}, {m.MNDelete}},
        {"Edit", {m.TBEdit}, {m.MNEdit}},
        {"Ins", {m.TBInsert}, {m.MNMenugroup2, m.MNHyperlink2, m.MNLocalfile2, m.MNMenugroup3, m.MNHyperlink3, m.MNLocalfile3}},
        {"InsLine", {}, {m.MNLine2, m.MNLine3}},
        {"Up", {m.TBUp}, {m.MNUp}},
        {"Down", {m.TBDown}, {m.MNDown}},
        {"Add", {m.TBMenuGroup, m.TBHyperlink, m.TBLocalfile}, {m.MNMenugroup, m.MNHyperlink, m.MNLocalfile}},
        {"AddLine", {m.TBLine}, {m.MNLine}},
    };
    std::string s;
    for (const Command& c : commands) {
        const bool on = c.buttons.empty() ? c.entries.front()->Enabled() : c.buttons.front()->isEnabled();
        for (const QWidget* b : c.buttons) EXPECT_EQ(b->isEnabled(), on) << b->objectName().toStdString();
        for (const ui::TMenuItem* e : c.entries) EXPECT_EQ(e->Enabled(), on) << c.name << " " << e->Caption();
        if (on) s += (s.empty() ? "" : " ") + std::string(c.name);
    }
    return s;
}

// The preview as a fresh load of the tree saved as "menu.dat" would build it.
inline std::string FreshPreview(const maker::TFrMain& m, const std::string& file)
{
    m.SaveTreeToFile(file);
    ui::TMainMenu menu;
    TDinamicMenu model(&menu, true, false, nullptr);
    model.LoadFromFile(file, '\t');
    return DumpItems(menu.Items());
}

// The shortcut texts the tree's nodes carry, sorted.
inline std::vector<std::string> TreeShortcuts(const maker::TFrMain& m)
{
    std::vector<std::string> out;
    for (const maker::TTreeLine& line : m.TreeLines()) {
        const std::string sc = maker::ItemShortCut(line.Text);
        if (!sc.empty()) out.push_back(sc);
    }
    std::sort(out.begin(), out.end());
    return out;
}
inline std::vector<std::string> UsedShortcuts(const maker::TFrMain& m)
{
    std::vector<std::string> out;
    for (int i = 0; i < m.FMenu->UsedShortcuts.Count(); ++i) out.push_back(m.FMenu->UsedShortcuts[i]);
    std::sort(out.begin(), out.end());
    return out;
}

// Tree and preview in step: the preview is what saving the tree gives, and the used
// shortcuts are the tree's.
inline ::testing::AssertionResult InStep(const maker::TFrMain& m, const std::string& scratchFile)
{
    const std::string preview = DumpItems(m.MainMenu.Items());
    const std::string fresh = FreshPreview(m, scratchFile);
    if (preview != fresh)
        return ::testing::AssertionFailure() << "tree " << Tree(m) << "\npreview " << preview << "\nfresh   " << fresh;
    if (UsedShortcuts(m) != TreeShortcuts(m))
        return ::testing::AssertionFailure() << "used shortcuts differ from the tree's: tree " << Tree(m);
    return ::testing::AssertionSuccess();
}

// The tree most editor tests start from:
// A      group       A{a1, -, B{b1}}
//   a1   hyperlink with Ctrl+1
//   -    line
//   B    group
//     b1 local file
// w      hyperlink
// C      empty group
inline const char* const kBase = "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},w#1,C#0";

inline void BuildBase(maker::TFrMain& m)
{
    QTreeWidgetItem* a = AddEntry(m, nullptr, ikMenuGroup, "A");
    AddEntry(m, a, ikHyperlink, "a1", "http://a1", "Ctrl+1");
    AddEntry(m, a, ikLine, "-");
    QTreeWidgetItem* b = AddEntry(m, a, ikMenuGroup, "B");
    AddEntry(m, b, ikLocalFile, "b1", "b1.htm");
    AddEntry(m, nullptr, ikHyperlink, "w", "http://w");
    AddEntry(m, nullptr, ikMenuGroup, "C");
    // As after Open: nothing to save, Save disabled; every change must mark and enable it again.
    m.FSaved = true;
    m.TBSave->setEnabled(false);
}

// The base tree in a shown window with every group open, ready for dragging.
inline void ShowBaseOpen(maker::TFrMain& m)
{
    BuildBase(m);
    m.resize(640, 480);
    m.show();
    m.TreeMain->expandAll();
    QCoreApplication::processEvents();
}

// Spots of the tree's viewport: on a node's text, its indentation, its expand button, right of
// its text; the empty area below the nodes; outside the view.
enum class Spot { Text, Indent, Button, Right, Below, Outside };

inline QPoint PointOn(maker::TFrMain& m, QTreeWidgetItem* node, Spot spot)
{
    const QWidget* viewport = m.TreeMain->viewport();
    if (spot == Spot::Below) return {20, viewport->height() - 3};
    if (spot == Spot::Outside) return {-4, 5};
    const QRect r = m.TreeMain->visualItemRect(node);
    const int y = r.center().y();
    const int indent = m.TreeMain->indentation();
    switch (spot) {
    case Spot::Text: return {r.left() + m.TreeMain->ContentWidth(node) - 4, y};
    case Spot::Indent: return {r.left() - indent - 3, y};
    case Spot::Button: return {r.left() - indent / 2, y};
    case Spot::Right: return {r.left() + m.TreeMain->ContentWidth(node) + 6, y};
    default: return {};
    }
}

} // namespace zt_test
