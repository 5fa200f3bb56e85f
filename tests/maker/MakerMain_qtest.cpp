// The authoring program's main window outside its documents: start-up, the registration of
// the document type, the command line, hints, closing, a second instance, and the about box
// as splash and as about box.
#include "maker/TFrAbout.h"
#include "maker/TFrMain_Icons.h"
#include "platform/ui/PictureControl.h"
#include "platform/ui/MenuBridge.h"
#include "platform/ui/StatusBar.h"
#include "platform/win/Registry.h"
#include "tests/maker/MakerFixture.h"
#include "tests/support/FlatMenuText.h"
#include "tools/DocumentWriter.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zt_test;
using maker::TFrMain;

namespace {

std::string DefaultOf(const std::string& key)
{
    win::TRegistry reg(win::HKEY_CLASSES_ROOT);
    if (!reg.OpenKey(key, false)) return "<no key>";
    return reg.ReadString("");
}

// The tool bar left to right: each button as name(hint)+ or - for enabled, "|" a separator.
std::string ToolBarText(const TFrMain& m)
{
    std::string s;
    QLayout* row = m.ToolBar1->layout();
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (!w) continue;
        if (!s.empty()) s += " ";
        if (auto* b = qobject_cast<QToolButton*>(w))
            s += b->objectName().toStdString() + "(" + b->toolTip().toStdString() + ")" + (b->isEnabled() ? "+" : "-");
        else s += "|";
    }
    return s;
}

// The popup menu: caption, [shortcut], + or - for enabled, {entries}.
std::string PopupText(const ui::TMenuItem* item)
{
    std::string s;
    for (int i = 0; i < item->Count(); ++i) {
        const ui::TMenuItem* e = item->Items(i);
        s += (i ? "," : "") + e->Caption();
        if (e->ShortCut()) s += "[" + rtl::ShortCutToText(e->ShortCut()) + "]";
        if (!e->IsLine()) s += e->Enabled() ? "+" : "-";
        if (e->Count()) s += "{" + PopupText(e) + "}";
    }
    return s;
}

// A key pressed on a widget, and a left-button press at a point of it.
void PressKey(QWidget* w, Qt::Key key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}
void PressMouse(QWidget* w, QPointF at = {10, 10})
{
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// The main window with its about box.
struct AboutSetup : MakerSetup {
    AboutSetup() : m(Start()), about(m) { m.FrAbout = &about; }
    TFrMain& m;
    maker::TFrAbout about;
};

void WaitUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The index of the tool picture a button shows (its normal state), -1 for none of them.
int PictureOf(const QToolButton* b)
{
    const QImage shown = b->icon().pixmap(maker::ToolPictureSize, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < maker::ToolPictureCount; ++i)
        if (maker::ToolPicture(i, maker::TPictureState::Normal).convertToFormat(QImage::Format_ARGB32) == shown) return i;
    return -1;
}

// A document with one top-level group, written by the document tool.
std::string WriteDocument(const MakerSetup& s, const std::string& name)
{
    TempDir src;
    src.Write("doc/menu.dat", "From disk\r\n");
    src.Write("doc/commands.dat", "Title=From disk\r\n");
    const std::string file = s.Docs() + "/" + name;
    ztdoc::WriteDocument(src / "doc", file);
    return file;
}

} // namespace

TEST(MakerStart, TheWindowStartsUntitledWithItsControlsAndAnEmptyPrivateWorkFolder)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    m.FormShow();   // no about box here: only the caption
    EXPECT_EQ(Caption(m), "Zentrel Browser 1.0 - Untitled");
    EXPECT_TRUE(m.FSaved);
    EXPECT_EQ(m.FFileName, "Untitled");
    EXPECT_EQ(m.AppDir, s.App() + "/");
    EXPECT_EQ(ToolBarText(m),
              "TBNew(New file)+ TBOpen(Load file)+ TBSave(Save)- TBSaveAs(Save As)- | TBSett(Settings)+ | "
              "TBMenuGroup(Add menu group)+ TBLine(Add horizantal line)- TBHyperlink(Add hyperlink)+ "
              "TBLocalfile(Add local HTML file)+ | TBEdit(Edit)- TBInsert(Insert)- TBDelete(Delete)- | TBUp(Up)- "
              "TBDown(Down)- | TBHelp(Help)+ TBAbout(About)+");
    EXPECT_EQ(PopupText(m.PopMenu.Items()),
              "Add+{Menu group[Ctrl+M]+,Horizontal line[Ctrl+L]-,Hyperlink[Ctrl+H]+,Local HTML file[Ctrl+F]+},-,"
              "Insert above+{Menu group-,Horizontal line-,Hyperlink-,Local HTML file-},"
              "Insert below+{Menu group-,Horizontal line-,Hyperlink-,Local HTML file-},-,"
              "Move up[Ctrl+Up]-,Move down[Ctrl+Down]-,-,Edit[F4]-,-,Delete[Del]-");
    EXPECT_EQ(Preview(m), "Add+");
    EXPECT_EQ(m.TreeMain->topLevelItemCount(), 0);

    // The popup's keys act while the tree has the focus; the preview's link keys never act.
    m.PopupBridge().Sync();
    ASSERT_FALSE(m.PopupBridge().ShortcutActions().empty());
    for (QAction* a : m.PopupBridge().ShortcutActions()) {
        EXPECT_EQ(a->parent(), m.TreeMain);
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    }

    // The work folder: this instance's own, 0700, empty, under the Windows folder.
    EXPECT_EQ(m.TempDir.rfind(s.Windows() + "/Temp/ZentrelMaker/", 0), 0u);
    EXPECT_EQ(m.TempDir, m.WorkFolder()->Files());
    EXPECT_TRUE(ListTree(m.TempDir).empty());
    EXPECT_EQ(std::filesystem::status(m.WorkFolder()->Root()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(m.FMenuFile, m.TempDir + "menu.dat");
    EXPECT_EQ(m.FCommandsFile, m.TempDir + "commands.dat");
}

TEST(MakerStart, TheWindowsHaveTheirDesignedValues)
{
    AboutSetup s;
    TFrMain& m = s.m;
    // The forms' values: Verdana 9 pt in the window-text colour, the faces and frame colours
    // ($00BBGGRR), the margins; the popup has its own left margin and style.
    auto design = [&](const char* menu, int leftMargin, int linuxStyle) {
        const std::string text = std::to_string(ui::clWindowText);
        char rest[320];
        std::snprintf(rest, sizeof rest,
                      " LeftMargin=%d RightMargin=5 TextVertMargin=4 FocusedFace=FFD2C4 NormalFace=%08X DownFace=FF9977 "
                      "LineColor=8396A0 Highlight=FFD9CC Shadow=%08X LinuxStyle=%d Active=1 ShortcutDelimiter=0 "
                      "TopSizes=9,9 DecreaseTopItemWidth=3",
                      leftMargin, ui::clWhite, ui::clBlack, linuxStyle);
        return "menus=" + std::string(menu) + " FontActive=Verdana 9 bold colour " + text +
               " FontNormal=Verdana 9 colour " + text + rest;
    };
    struct Row {
        std::string what, actual, expected;
    };
    std::vector<Row> rows = {
        {"FlatMenu", FlatMenuText(*m.FlatMenu), design("MainMenu", 16, 1)},
        {"FlatPopup", FlatMenuText(*m.FlatPopup), design("PopMenu", 24, 0)},
        {"splash interval", std::to_string(s.about.Timer1.Interval()), "3000"},
    };
    const std::pair<QToolButton*, int> pictures[] = {
        {m.TBNew, 0},        {m.TBOpen, 1},       {m.TBSave, 2},    {m.TBSaveAs, 16}, {m.TBSett, 3},  {m.TBMenuGroup, 5},
        {m.TBLine, 6},       {m.TBHyperlink, 7},  {m.TBLocalfile, 8}, {m.TBEdit, 9},  {m.TBInsert, 10}, {m.TBDelete, 11},
        {m.TBUp, 12},        {m.TBDown, 13},      {m.TBHelp, 14},   {m.TBAbout, 15},
    };
    for (const auto& [button, picture] : pictures)
        rows.push_back({button->objectName().toStdString() + " picture", std::to_string(PictureOf(button)), std::to_string(picture)});
    for (const Row& r : rows) EXPECT_EQ(r.actual, r.expected) << r.what;
}

TEST(MakerStart, EveryStartRegistersTheDocumentTypeInTheStoreAndWithTheDesktop)
{
    MakerSetup s;
    s.Start();
    EXPECT_EQ(DefaultOf("\\.ztb"), "ZT_Maker");
    EXPECT_EQ(DefaultOf("\\ZT_Maker\\shell\\open\\command"), "\"" + s.Program() + "\" \"%1\"");
    EXPECT_EQ(DefaultOf("\\ZT_Maker\\DefaultIcon"), s.Program() + ",0");
    const std::string entry = s.env.Dir().Read("home/.local/share/applications/zentrel-ZT_Maker.desktop");
    EXPECT_NE(entry.find("\nExec=" + s.Program() + " %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-zentrel-ztb;\n"), std::string::npos) << entry;
    EXPECT_NE(s.env.Dir().Read("home/.local/share/mime/packages/zentrel-ztb.xml").find("<glob pattern=\"*.ztb\"/>"),
              std::string::npos);

    // Another program took the type over; the next start takes it back.
    {
        win::TRegistry reg(win::HKEY_CLASSES_ROOT);
        ASSERT_TRUE(reg.OpenKey("\\.ztb", false));
        reg.WriteString("", "Other_Type");
    }
    s.Start();
    EXPECT_EQ(DefaultOf("\\.ztb"), "ZT_Maker");
}

TEST(MakerStart, ARefusedRegistrationIsOneLineOnStandardErrorAndTheStartGoesOn)
{
    MakerSetup s;
    s.env.Dir().Write("not-a-folder", "x");
    s.env.Set("ZENTREL_REGISTRY_DIR", s.env.Dir() / "not-a-folder");
    testing::internal::CaptureStderr();
    TFrMain& m = s.Start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(".ztb"), std::string::npos) << err;
    EXPECT_TRUE(m.FSaved);
    EXPECT_EQ(Preview(m), "Add+");
    EXPECT_FALSE(m.TempDir.empty());
    EXPECT_TRUE(s.dialogs.Asked().empty());
}

TEST(MakerStart, AWindowsFolderThatCannotBeUsedIsReportedAndNoDocumentFileIsWrittenElsewhere)
{
    MakerSetup s;
    s.env.Dir().Write("windows-file", "x");
    s.env.Set("ZENTREL_WINDOWS_DIR", s.env.Dir() / "windows-file");
    s.dialogs.Box(ui::mrOK);
    TFrMain& m = s.Start();
    ASSERT_EQ(s.dialogs.Asked().size(), 1u);
    EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Error);
    EXPECT_TRUE(m.FSaved);   // closing asks nothing
    EXPECT_EQ(Preview(m), "Add+");

    // Save and Open refuse to work without the folder, and write nowhere else.
    AddEntry(m, nullptr, ikMenuGroup, "G");
    TempDir cwd;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(cwd.Path());
    s.dialogs.SaveFile(true, s.Docs() + "/x.ztb");
    EXPECT_THROW(m.TBSaveClick(), rtl::EPathError);
    EXPECT_THROW(m.OpenFile(s.Program()), rtl::EPathError);
    std::filesystem::current_path(old);
    EXPECT_TRUE(ListTree(cwd.Path()).empty());
    EXPECT_TRUE(ListTree(s.Docs()).empty());
    EXPECT_FALSE(m.FSaved);
}

TEST(MakerStart, TheCommandLineDocumentOpensAtTheFirstActivationOnly)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;   // "@" stands for the documents' folder
        bool opens;
    } cases[] = {
        {"split at its blanks", {"@/my", "menu", "doc.ztb"}, true},
        {"one argument", {"@/my menu doc.ztb"}, true},
        {"quoted, blanks around", {"  \"@/my menu doc.ztb\" "}, true},
        {"no argument", {}, false},
        {"no such file", {"@/missing.ztb"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        const std::string doc = WriteDocument(s, "my menu doc.ztb");
        TFrMain& m = s.Start();
        for (std::string a : c.args) {
            if (const size_t at = a.find('@'); at != std::string::npos) a.replace(at, 1, s.Docs());
            m.CmdLineArgs.push_back(a);
        }
        m.FormActivate();
        EXPECT_EQ(m.FFileName, c.opens ? doc : "Untitled");
        EXPECT_EQ(Caption(m), c.opens ? "Zentrel Browser 1.0 - my menu doc.ztb" : "Zentrel Browser - ");
        EXPECT_EQ(m.TreeMain->topLevelItemCount(), c.opens ? 1 : 0);
        EXPECT_TRUE(s.dialogs.Asked().empty());

        // A later activation leaves the document alone.
        m.CmdLineArgs = {WriteDocument(s, "other.ztb")};
        m.FormActivate();
        EXPECT_EQ(m.FFileName, c.opens ? doc : "Untitled");
    }
}

TEST(MakerStart, TheStatusBarShowsTheHintWithTabsAsArrows)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    QTreeWidgetItem* demo = AddEntry(m, nullptr, ikMenuGroup, "Demo");
    AddEntry(m, demo, ikMenuGroup, "More");
    m.RefreshMenuStyle();
    m.PreviewBridge().PopulateAll();

    // Pointing at the "Add" entry of the inner group names its groups.
    const ui::TMenuItem* more = m.MainMenu.Items()->Items(0)->Items(0);
    const ui::TMenuItem* add = more->Items(more->Count() - 1);
    ASSERT_TRUE(TDinamicMenu::IsAddItem(add));
    QAction* action = m.PreviewBridge().ActionOf(add);
    ASSERT_NE(action, nullptr);
    action->showStatusText(m.PreviewBridge().SubMenuOf(more));
    EXPECT_EQ(m.SB->SimpleText(), "Demo>More");

    // A tool button shows its hint.
    QStatusTipEvent tip(m.TBLocalfile->statusTip());
    QCoreApplication::sendEvent(m.TBLocalfile, &tip);
    EXPECT_EQ(m.SB->SimpleText(), "Add local HTML file");
}

TEST(MakerStart, ANormalCloseRemovesTheWorkFolderAndASecondInstanceKeepsItsOwn)
{
    MakerSetup s;
    TFrMain& first = s.Start();
    TFrMain& second = s.Start();
    ASSERT_NE(first.TempDir, second.TempDir);
    WriteFile(first.TempDir + "logo.jpg", "first's picture");
    WriteFile(second.TempDir + "logo.jpg", "second's picture");
    TFrMain& third = s.Start();   // a later start empties nobody's folder
    EXPECT_EQ(ReadFile(first.TempDir + "logo.jpg"), "first's picture");

    EXPECT_TRUE(second.close());   // nothing to save: no question
    EXPECT_TRUE(s.dialogs.Asked().empty());
    EXPECT_FALSE(std::filesystem::exists(second.WorkFolder()->Files()));
    EXPECT_EQ(ReadFile(first.TempDir + "logo.jpg"), "first's picture");

    EXPECT_TRUE(first.close());
    EXPECT_TRUE(third.close());
    EXPECT_FALSE(std::filesystem::exists(s.Windows() + "/Temp/ZentrelMaker"));
}

TEST(MakerAbout, TheSplashStartsItsTimerWhenShownAndEndsByTimerClickOrKey)
{
    AboutSetup s;
    TFrMain& m = s.m;
    maker::TFrAbout& about = s.about;

    // The first show runs the splash, without its Ok button.
    s.dialogs.Modal([&](QDialog&) {
        EXPECT_TRUE(about.FSplash);
        EXPECT_FALSE(about.BtOK->isVisible());
        return 0;
    });
    m.FormShow();
    EXPECT_EQ(Caption(m), "Zentrel Browser 1.0 - Untitled");

    // Shown (whether or not a window manager activates it): the timer runs and closes it.
    about.Timer1.SetInterval(30);
    about.show();
    EXPECT_TRUE(about.Timer1.Enabled());
    WaitUntil([&] { return !about.isVisible(); });
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.FSplash);
    EXPECT_FALSE(about.Timer1.Enabled());

    // A click on the picture ends it at once.
    about.FSplash = true;
    about.Timer1.SetInterval(3000);
    about.show();
    PressMouse(about.Image1);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.FSplash);

    // A key closes it through Ok's handler, and the splash is over with its timer; Ok, which
    // the about mode showed before, is hidden again, so the key reaches the box itself.
    about.show();
    ASSERT_TRUE(about.BtOK->isVisible());
    about.close();
    about.FSplash = true;
    about.show();
    EXPECT_FALSE(about.BtOK->isVisible());
    PressKey(&about, Qt::Key_A, "a");
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.FSplash);
    EXPECT_FALSE(about.Timer1.Enabled());
}

TEST(MakerAbout, AnActivationThatArrivesAfterTheBoxClosedStartsNothing)
{
    AboutSetup s;
    maker::TFrAbout& about = s.about;
    const auto lateActivation = [&] {
        QApplication::setActiveWindow(&about);
        QCoreApplication::processEvents();
        const bool timer = about.Timer1.Enabled();
        const bool ok = !about.BtOK->isHidden();   // shown with the box
        QApplication::setActiveWindow(nullptr);
        return std::pair(timer, ok);
    };

    // The splash ended by a key; the window manager's activation comes after.
    about.FSplash = true;
    about.show();
    ASSERT_TRUE(about.Timer1.Enabled());
    PressKey(&about, Qt::Key_A, "a");
    ASSERT_FALSE(about.isVisible());
    EXPECT_EQ(lateActivation(), std::pair(false, false));
    EXPECT_FALSE(about.FSplash);

    // The box is to be the splash but is not shown yet.
    about.FSplash = true;
    EXPECT_EQ(lateActivation(), std::pair(false, false));
    EXPECT_TRUE(about.FSplash);
}

TEST(MakerAbout, AnAboutBoxOpenedRightAfterTheSplashStaysOpen)
{
    AboutSetup s;
    TFrMain& m = s.m;
    maker::TFrAbout& about = s.about;
    about.Timer1.SetInterval(30);

    // The splash ends early, by a key or by a click; About follows within the splash's time.
    const auto key = [&] { PressKey(&about, Qt::Key_Space, " "); };
    const auto click = [&] { PressMouse(about.Image1); };
    for (const auto& endSplash : {std::function<void()>(key), std::function<void()>(click)}) {
        s.dialogs.Modal([&](QDialog& d) {
            d.show();
            endSplash();
            EXPECT_FALSE(about.isVisible());
            return 0;
        });
        m.FormShow();
        bool stayed = false;
        s.dialogs.Modal([&](QDialog& d) {
            d.show();
            EXPECT_TRUE(about.BtOK->isVisible());
            // Well past the splash's interval: nothing closes the box but the author.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            stayed = about.isVisible();
            about.BtOK->click();
            return 0;
        });
        m.TBAboutClick();
        EXPECT_TRUE(stayed);
        EXPECT_FALSE(about.Timer1.Enabled());
    }
}

TEST(MakerAbout, TheAboutBoxClosesThroughOkOrThePictureAndTheAddressOpensInTheBrowser)
{
    AboutSetup s;
    TFrMain& m = s.m;
    maker::TFrAbout& about = s.about;

    s.dialogs.Modal([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(about.BtOK->isVisible());
        EXPECT_FALSE(about.FSplash);
        // A key other than Ok's does nothing in this mode.
        PressKey(&about, Qt::Key_A, "a");
        EXPECT_TRUE(about.isVisible());
        // The web address opens in the user's browser and the box stays.
        PressMouse(about.Label3, {5, 5});
        EXPECT_TRUE(about.isVisible());
        PressKey(&about, Qt::Key_Escape);
        EXPECT_FALSE(about.isVisible());
        return 0;
    });
    m.TBAboutClick();
    ASSERT_EQ(s.launcher.started.size(), 1u);
    EXPECT_EQ(s.launcher.started[0].argv, (std::vector<std::string>{"xdg-open", maker::MakerWebAddress()}));
    EXPECT_EQ(about.Label3->text().toStdString(), maker::MakerWebAddress());

    s.dialogs.Modal([&](QDialog& d) {
        d.show();
        PressMouse(about.Image1);
        EXPECT_FALSE(about.isVisible());
        return 0;
    });
    m.TBAboutClick();
}
