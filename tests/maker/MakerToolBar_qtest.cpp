// ZTMaker's tool bar through real clicks: every button, found by its name, runs its own command.
#include "maker/TFrAbout.h"
#include "maker/TFrSettings.h"
#include "tests/maker/EditorFixture.h"
#include "tests/support/WaitFor.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zt_test;

namespace {

// The main window with every dialog but the help window (which needs the web engine; its
// button is clicked in the engine's tests).
struct ToolBarSetup : EditorSetup {
    ToolBarSetup() : settings(m), about(m)
    {
        m.FrSettings = &settings;
        m.FrAbout = &about;
    }
    maker::TFrSettings settings;
    maker::TFrAbout about;
};

// The boxes and windows a click brought up: kind and caption (a form's title, a box's text).
std::string AskedText(const ScriptedDialogs& dialogs, size_t from)
{
    std::string s;
    for (size_t i = from; i < dialogs.Asked().size(); ++i) {
        const AskedDialog& a = dialogs.Asked()[i];
        s += std::string(s.empty() ? "" : ", ") + DialogKindName(a.kind) + "(" +
             (a.kind == DialogKind::MessageBox ? a.text : a.caption) + ")";
    }
    return s;
}

// A modal answer that records which form was shown and closes it.
std::function<int(QDialog&)> Shown(std::string& name)
{
    return [&name](QDialog& form) {
        name = form.objectName().toStdString();
        if (auto* about = dynamic_cast<maker::TFrAbout*>(&form)) name += !about->BtOK->isHidden() ? " with Ok" : " without Ok";
        return 0;
    };
}

} // namespace

TEST(MakerToolBar, EveryButtonRunsItsOwnCommand)
{
    struct Row {
        const char* button;
        const char* select;                              // the node selected first ("" none)
        std::function<void(ToolBarSetup&, std::string& seen)> script;
        std::string tree;                                // the tree afterwards
        std::string asked;                               // what came up
        std::string seen;                                // the form shown, the kind the entry dialog offered
    };
    const std::string before = "G#0{A#1,B#1,C#1}";
    // The entry dialog filled with a title; seen: its heading and the kind it offered.
    const auto entry = [](const char* title) {
        return [title](ToolBarSetup& s, std::string& seen) {
            auto offer = std::make_shared<EntryOffer>();
            const auto fill = Fill(EntryInput(-1, title, std::string("x.htm")), offer.get());
            s.dialogs.Modal([offer, fill, &seen](QDialog& form) {
                const int result = fill(form);
                seen = offer->heading + " kind " + std::to_string(offer->kind);
                return result;
            });
        };
    };
    const Row rows[] = {
        {"TBNew", "", [](ToolBarSetup& s, std::string&) { s.dialogs.Box(ui::mrNo); }, "",
         "message box(Do you want to save changes?)", ""},
        {"TBOpen", "", [](ToolBarSetup& s, std::string&) { s.dialogs.Box(ui::mrNo).OpenFile(false); }, before,
         "message box(Do you want to save changes?), open-file picker(Open)", ""},
        {"TBSave", "", [](ToolBarSetup& s, std::string&) { s.dialogs.Box(ui::mrOK); }, before,
         "message box(doc.ztb saved successfully)", ""},
        {"TBSaveAs", "", [](ToolBarSetup& s, std::string&) { s.dialogs.SaveFile(false); }, before, "save-file picker(Save As)", ""},
        {"TBSett", "", [](ToolBarSetup& s, std::string& seen) { s.dialogs.Modal(Shown(seen)); }, before,
         "modal form(Settings)", "FrSettings"},
        {"TBMenuGroup", "G", entry("New"), "G#0{A#1,B#1,C#1,New#0}", "modal form(FrMenu)", "Add menu item: kind 0"},
        {"TBLine", "G", [](ToolBarSetup&, std::string&) {}, "G#0{A#1,B#1,C#1,-#3}", "", ""},
        {"TBHyperlink", "G", entry("New"), "G#0{A#1,B#1,C#1,New#1}", "modal form(FrMenu)", "Add menu item: kind 1"},
        {"TBLocalfile", "G", entry("New"), "G#0{A#1,B#1,C#1,New#2}", "modal form(FrMenu)", "Add menu item: kind 2"},
        {"TBEdit", "B", entry("Edited"), "G#0{A#1,Edited#1,C#1}", "modal form(FrMenu)", "Edit menu item: kind 1"},
        {"TBInsert", "B", entry("New"), "G#0{A#1,New#0,B#1,C#1}", "modal form(FrMenu)", "Add menu item: kind 0"},
        {"TBDelete", "B", [](ToolBarSetup& s, std::string&) { s.dialogs.Box(ui::mrYes); }, "G#0{A#1,C#1}",
         "message box(Do you really want to delete this menu item?)", ""},
        {"TBUp", "B", [](ToolBarSetup&, std::string&) {}, "G#0{B#1,A#1,C#1}", "", ""},
        {"TBDown", "B", [](ToolBarSetup&, std::string&) {}, "G#0{A#1,C#1,B#1}", "", ""},
        {"TBHelp", "", [](ToolBarSetup&, std::string&) {}, before, "", ""},
        {"TBAbout", "", [](ToolBarSetup& s, std::string& seen) { s.dialogs.Modal(Shown(seen)); }, before, "modal form(About)",
         "FrAbout with Ok"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        ToolBarSetup s;
        QTreeWidgetItem* g = AddEntry(s.m, nullptr, ikMenuGroup, "G");
        for (const char* title : {"A", "B", "C"}) AddEntry(s.m, g, ikHyperlink, title, "http://x/");
        // The document has a file, so that Save writes it and Save As asks for another.
        s.dialogs.SaveFile(true, s.Docs() + "/doc.ztb").Box(ui::mrOK);
        s.m.TBSaveClick();
        s.m.FSaved = false;
        s.m.show();
        if (*r.select) {
            Select(s.m, std::string(r.select) == "G" ? g : NodeAt(s.m, {0, 1}));
        } else {
            s.m.TreeMain->clearSelection();
            s.m.TreeMain->setCurrentItem(nullptr);
        }
        const size_t asked = s.dialogs.Asked().size();
        std::string seen;
        r.script(s, seen);

        auto* button = s.m.ToolBar1->findChild<QToolButton*>(r.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Tree(s.m), r.tree);
        EXPECT_EQ(AskedText(s.dialogs, asked), r.asked);
        EXPECT_EQ(seen, r.seen);
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        s.m.FSaved = true;   // closing asks nothing
    }
}
