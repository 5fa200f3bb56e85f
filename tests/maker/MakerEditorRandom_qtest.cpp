// Seeded random runs of editor commands through the window's handlers: adding, inserting,
// editing, deleting, moving, dropping and the preview's "Add" entries, with captions that
// collide in case and "&". After every command the preview must be what a fresh load of the
// tree saved as "menu.dat" builds, and the used shortcuts must be the tree's. A failing run
// names its seed; ZT_EDITOR_SEED=<n> runs that seed alone.
#include "tests/maker/EditorFixture.h"

#include "platform/ui/Dialogs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace zt_test;
using maker::TFrMain;
using maker::TFrMenu;

namespace {

// Captions where several differ only in case, in an "&" or in a trailing space, plus "Add" and
// "-", so the tree and the preview must keep apart entries whose captions collide.
const char* const kTitles[] = {"A", "a", "&A", "B", "b&", "Add", "-", "x", "A "};
// Web targets with and without a scheme, and with the scheme in mixed case.
const char* const kWeb[] = {"x.org", "http://y.org/", "HTTPS://z.org", "Http://w"};
// Local targets, one in a subfolder written with a backslash and one without an extension.
const char* const kLocal[] = {"p.htm", "sub\\q.htm", "r"};
const char* const kShortcuts[] = {"Ctrl+1", "Ctrl+2", "F2", "Shift+F3", "Ctrl+Alt+K", "Alt+Del"};

template <class T, size_t N>
const T& Pick(std::mt19937& rng, const T (&items)[N])
{
    // Draws an index from 0 to N-1 inclusive; for kLocal, with N = 3, that is 0, 1 or 2.
    return items[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}
// Draws 0..99 and is true below percent, so Chance(rng, 70) holds for 70 of the 100 outcomes.
bool Chance(std::mt19937& rng, int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; }

// The author at random: answers the questions and fills the entry dialog; any other box fails.
class RandomAuthor : public ui::IDialogs {
public:
    // Installs itself as the dialog handler and keeps the one it replaced, so it must live inside
    // the run for the destructor to restore that handler.
    RandomAuthor(std::mt19937& rng, TFrMain& m) : rng_(rng), m_(m) { previous_ = ui::SetDialogs(this); }
    ~RandomAuthor() override { ui::SetDialogs(previous_); }

    int MessageBox(const std::string& text, const std::string&, ui::BoxIcon, ui::BoxButtons buttons, int = 0) override
    {
        // Only yes/no questions are answered; any other box records a failure but still returns OK
        // so the handler can go on.
        if (buttons != ui::BoxButtons::YesNo) {
            ADD_FAILURE() << "unexpected box: " << text;
            return ui::mrOK;
        }
        return Chance(rng_, 70) ? ui::mrYes : ui::mrNo;
    }
    int ShowModal(QDialog& form) override
    {
        auto* d = dynamic_cast<TFrMenu*>(&form);
        if (!d) {
            ADD_FAILURE() << "unexpected form " << form.objectName().toStdString();
            return 0;
        }
        d->show();
        // The kind is drawn only while the radio group is enabled; reading ItemIndex afterwards
        // gives either the drawn kind or the one the dialog fixed.
        if (d->RGroup->isEnabled()) d->RGroup->SetItemIndex(std::uniform_int_distribution<int>(0, 2)(rng_));
        const int kind = d->RGroup->ItemIndex();
        d->ECap->setText(Pick(rng_, kTitles));
        // A local file keeps a local target: a web address would turn it into a hyperlink
        // only when the document is opened again.
        if (kind == ikHyperlink) d->EURL->setText(Pick(rng_, kWeb));
        if (kind == ikLocalFile) d->EURL->setText(Pick(rng_, kLocal));
        // A shortcut is tried only when the dialog offers one, and then half of the time.
        if (d->PanelChange->isEnabled() && Chance(rng_, 50)) {
            const std::string shortcut = Pick(rng_, kShortcuts);
            // Parsed shortcuts are compared, so the entry's own shortcut may be kept; any other
            // must be unused in the tree, otherwise the field keeps its value.
            const bool own = rtl::TextToShortCut(shortcut) == rtl::TextToShortCut(d->FResult.ShortCut);
            if (own || m_.FMenu->UsedShortcuts.IndexOf(shortcut) < 0) d->EShortCut->setText(QString::fromStdString(shortcut));
        }
        (Chance(rng_, 85) ? d->Bok : d->BCancel)->click();
        // Ok was clicked 85 of 100 times and Cancel otherwise; the dialog's result reports which.
        return d->result();
    }
    // The editor commands driven here are not expected to ask for text, files or folders, so each
    // of these fails through Unexpected.
    bool InputQuery(const std::string&, const std::string&, std::string&, bool) override { return Unexpected(); }
    bool OpenFile(const std::string&, const std::vector<ui::FileFilter>&, const std::string&, std::string&) override
    {
        return Unexpected();
    }
    bool SaveFile(const std::string&, const std::vector<ui::FileFilter>&, const std::string&, std::string&) override
    {
        return Unexpected();
    }
    bool SelectFolder(const std::string&, std::string&) override { return Unexpected(); }

private:
    // Records the failure and answers false, as a cancelled dialog would.
    bool Unexpected()
    {
        ADD_FAILURE() << "unexpected dialog";
        return false;
    }
    std::mt19937& rng_;
    TFrMain& m_;
    ui::IDialogs* previous_;
};

// Preorder walk: each parent comes before its children, and siblings keep their order, top-level
// items first.
std::vector<QTreeWidgetItem*> AllNodes(const TFrMain& m)
{
    std::vector<QTreeWidgetItem*> out;
    // A std::function lets the lambda call itself.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        out.push_back(n);
        for (int i = 0; i < n->childCount(); ++i) walk(n->child(i));
    };
    for (int i = 0; i < m.TreeMain->topLevelItemCount(); ++i) walk(m.TreeMain->topLevelItem(i));
    return out;
}

// Recurses into every preview item, Add entries included, so Add entries at every depth are found.
std::vector<ui::TMenuItem*> AddEntries(ui::TMenuItem* parent)
{
    std::vector<ui::TMenuItem*> out;
    for (int i = 0; i < parent->Count(); ++i) {
        ui::TMenuItem* e = parent->Items(i);
        if (TDinamicMenu::IsAddItem(e)) out.push_back(e);
        const std::vector<ui::TMenuItem*> inner = AddEntries(e);
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

// A drop of the selected node on a random spot: a node's picture or text, its indentation,
// its button, right of its text, the empty area below, or outside.
std::string Drop(std::mt19937& rng, TFrMain& m)
{
    // Expanding all and processing events gives every node a current rectangle before any point is
    // computed.
    m.TreeMain->expandAll();
    QCoreApplication::processEvents();
    const std::vector<QTreeWidgetItem*> nodes = AllNodes(m);
    // x = -3 lies left of the viewport; this is the point used for "outside".
    QPoint at(-3, 4);
    std::string where = "outside";
    // Spots 0..6 hit a node (70 of 100), 7..8 the empty area below, 9 outside.
    const int spot = std::uniform_int_distribution<int>(0, 9)(rng);
    if (!nodes.empty() && spot < 7) {
        QTreeWidgetItem* target = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
        m.TreeMain->scrollToItem(target);
        const QRect r = m.TreeMain->visualItemRect(target);
        const int left = r.left(), width = m.TreeMain->ContentWidth(target), indent = m.TreeMain->indentation();
        // Three of the seven spots take the middle of the text. With left 40, width 60 and indent
        // 20 the x values are 70, 70, 70, 30, 104, 18 and 42.
        const int xs[] = {left + width / 2, left + width / 2, left + width / 2, left - indent / 2, left + width + 4,
                          left - indent - 2, left + 2};
        at = QPoint(xs[spot], r.center().y());
        where = "on " + maker::ItemTitle(TFrMain::NodeText(target)) + " #" + std::to_string(spot);
    } else if (spot < 9) {
        m.TreeMain->scrollToBottom();
        const int bottom = nodes.empty() ? 0 : m.TreeMain->visualItemRect(nodes.back()).bottom();
        // When the last row reaches within 4 pixels of the viewport's bottom there is no empty
        // area, so nothing is dropped.
        if (bottom + 4 >= m.TreeMain->viewport()->height()) return "below (no room)";
        at = QPoint(12, m.TreeMain->viewport()->height() - 2);
        where = "below";
    }
    bool accept = true;
    // The drop follows whatever drag-over answered, so the drop handler's own refusals are
    // exercised too.
    m.TreeMainDragOver(m.TreeMain, at.x(), at.y(), maker::dsDragMove, accept);
    m.TreeMainDragDrop(m.TreeMain, at.x(), at.y());
    return "drop " + where;
}

// All randomness comes from one generator, so a seed replays the same commands, selections and
// dialog answers.
void RunSeed(unsigned seed, int steps)
{
    std::mt19937 rng(seed);
    EditorSetup s;
    // A fixed size keeps the drop geometry the same from run to run.
    s.m.resize(640, 900);
    s.m.show();
    RandomAuthor author(rng, s.m);
    const std::string scratch = s.env.Dir() / "scratch.dat";

    using Handler = void (TFrMain::*)();
    struct Command {
        const char* name;
        Handler handler;
        // Relative frequency out of a total of 38; "drop", for example, is chosen 4 times in 38.
        int weight;
    };
    // Entries without a handler are dispatched by their name inside the loop.
    const Command commands[] = {
        {"add group", &TFrMain::TBMenuGroupClick, 4}, {"add line", &TFrMain::TBLineClick, 2},
        {"add hyperlink", &TFrMain::TBHyperlinkClick, 3}, {"add local file", &TFrMain::TBLocalfileClick, 3},
        {"insert", &TFrMain::TBInsertClick, 1}, {"insert group above", &TFrMain::MNMenugroup2Click, 1},
        {"insert line above", &TFrMain::MNLine2Click, 1}, {"insert hyperlink above", &TFrMain::MNHyperlink2Click, 1},
        {"insert local file above", &TFrMain::MNLocalfile2Click, 1}, {"insert group below", &TFrMain::MNMenugroup3Click, 1},
        {"insert line below", &TFrMain::MNLine3Click, 1}, {"insert hyperlink below", &TFrMain::MNHyperlink3Click, 1},
        {"insert local file below", &TFrMain::MNLocalfile3Click, 1}, {"edit", &TFrMain::TBEditClick, 3},
        {"delete", &TFrMain::TBDeleteClick, 2}, {"up", &TFrMain::TBUpClick, 2}, {"down", &TFrMain::TBDownClick, 2},
        {"drop", nullptr, 4}, {"preview add", nullptr, 4},
    };
    std::vector<int> weights;
    for (const Command& c : commands) weights.push_back(c.weight);
    std::discrete_distribution<size_t> choose(weights.begin(), weights.end());

    std::string last;
    for (int step = 0; step < steps; ++step) {
        // Nodes are collected again on every step because commands add, delete and move them.
        const std::vector<QTreeWidgetItem*> nodes = AllNodes(s.m);
        // Nothing is selected 10 of 100 times, and always when the tree is empty.
        Select(s.m, nodes.empty() || Chance(rng, 10)
                        ? nullptr
                        : nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)]);
        const Command& c = commands[choose(rng)];
        std::string what = c.name;
        // The description is built before the command runs, since the command may change the
        // selection.
        if (s.m.Selected()) what += " at " + maker::ItemTitle(TFrMain::NodeText(s.m.Selected()));
        if (c.handler) {
            (s.m.*c.handler)();
        } else if (std::string(c.name) == "drop") {
            what += " " + Drop(rng, s.m);
        } else {
            // Any Add entry of the preview can be picked, the top-level one included.
            const std::vector<ui::TMenuItem*> adds = AddEntries(s.m.MainMenu.Items());
            ui::TMenuItem* add = adds[std::uniform_int_distribution<size_t>(0, adds.size() - 1)(rng)];
            // The hint names the entry's group in the failure message.
            what += " in <" + add->Hint() + ">";
            add->Click();
        }
        const ::testing::AssertionResult inStep = InStep(s.m, scratch);
        // A step fails on a mismatch between tree and preview, on any earlier test failure such as
        // an unexpected dialog, or when the fixture's dialog still holds an entry text.
        if (!inStep || ::testing::Test::HasFailure() || !s.dialog.FResult.ItemText.empty()) {
            ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << what << "\nbefore: " << last << "\n"
                          << inStep.message();
            // The run stops at the first failure, since later steps would build on a broken state.
            return;
        }
        // Holds the tree as it stood before the next command, for the failure report.
        last = Tree(s.m);
    }
}

TEST(MakerEditorRandom, TreeAndPreviewStayInStepOverRandomCommands)
{
    if (const char* one = std::getenv("ZT_EDITOR_SEED")) {
        // A text that is not a number parses as 0, which runs seed 0.
        RunSeed(static_cast<unsigned>(std::strtoul(one, nullptr, 10)), 300);
        return;
    }
    // Seeds 1 to 8 run 300 steps each, and no further seed runs after a failure.
    for (unsigned seed = 1; seed <= 8 && !HasFailure(); ++seed) RunSeed(seed, 300);
}

} // namespace
