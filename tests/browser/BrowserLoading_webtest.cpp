// Start-up: finding, unpacking and loading the document beside the program, and what a
// damaged or missing document does.
#include "common/UC_RscPack.h"
#include "common/UMain.h"
#include "common/UMain_Scrambler.h"
#include "tests/support/EngineFlags.h"
#include "tests/support/BrowserFixture.h"
#include "tests/support/FileReplacementChecks.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zt_test;

namespace {

std::string Caption(const browser::TMain& m) { return m.windowTitle().toStdString(); }

std::vector<std::string> TopCaptions(browser::TMain& m)
{
    std::vector<std::string> out;
    for (int i = 0; i < m.MainMenu.Items()->Count(); ++i) out.push_back(m.MainMenu.Items()->Items(i)->Caption());
    return out;
}

} // namespace

TEST(BrowserLoading, AFullDocumentIsLoadedAndItsWorkFolderIsGone)
{
    BrowserSetup s;
    s.app.Write("pages/start.htm", "<html><head><title>Start</title></head><body>start</body></html>");
    s.Document({{"menu.dat", Lines({"Group", "\t" + Link("Page", "pages\\start.htm") + "\x01(Ctrl+1)", "\t-",
                                    Link("Web", "http://example.com/")})},
                {"commands.dat", Lines({"Logo=logo.jpg", "Splash=C:\\pics\\splash.jpg", "Icon=logo.jpg", "Title=My Browser",
                                        "Start=pages\\start.htm", "Width=800", "Height=560", "Navigation", "AddressBar"})},
                {"logo.jpg", JpegBytes(300, 60)},
                {"splash.jpg", JpegBytes(200, 150)}});
    const auto before = ListTree(s.app.Path());
    browser::TMain& m = s.Start();

    EXPECT_TRUE(m.PackLoaded);
    EXPECT_EQ(m.PackFile, s.app / "doc.ztb");
    EXPECT_EQ(TopCaptions(m), (std::vector<std::string>{"Group", "Web"}));
    EXPECT_EQ(m.MainMenu.Items()->Items(0)->Count(), 2);
    EXPECT_TRUE(m.MainMenu.OwnerDraw());  // hooked for flat painting
    EXPECT_EQ(Caption(m), "My Browser");
    EXPECT_EQ(m.TitlePrefix, "My Browser - ");
    EXPECT_EQ(m.StartPage, s.app / "pages/start.htm");  // '\' converted, program folder in front
    EXPECT_EQ(m.width(), 800);
    EXPECT_EQ(m.height(), 560);
    EXPECT_EQ(m.Image1->Picture().Width(), 300);
    EXPECT_EQ(m.Image2->Picture().Width(), 200);  // the splash, by its bare file name
    EXPECT_FALSE(m.windowIcon().isNull());
    EXPECT_FALSE(m.TBBack->isHidden());
    EXPECT_FALSE(m.Panel1->isHidden());

    // Nothing stays behind: no work folder, no "_" copy, nothing new beside the document.
    EXPECT_FALSE(s.WorkFolderLeft());
    EXPECT_TRUE(m.TempDir.empty());
    EXPECT_EQ(ListTree(s.app.Path()), before);

    // The posted start message enters the start page through the address box.
    ASSERT_TRUE(WaitFor([&] { return m.URLs->count() == 1; }));
    EXPECT_EQ(m.URLs->itemText(0).toStdString(), s.app / "pages/start.htm");
    EXPECT_EQ(m.URLs->currentText().toStdString(), s.app / "pages/start.htm");
}

// A document stretched far beyond its pack (truncate -s 1G on a saved one) loads as the
// document it is: only the pack's own bytes are copied, under a file-size limit a copy of the
// whole file would pass.
TEST(BrowserLoading, AStretchedDocumentLoadsCopyingOnlyItsPack)
{
    BrowserSetup s;
    s.Document({{"menu.dat", Lines({"Group", "\t" + Link("Page", "page.htm"), Link("Web", "http://example.com/")})},
                {"commands.dat", Lines({"Logo=logo.jpg", "Title=Stretched"})},
                {"logo.jpg", JpegBytes(300, 60)}});
    std::filesystem::resize_file(s.app / "doc.ztb", uint64_t(1) << 30);
    const auto before = ListTree(s.app.Path());
    browser::TMain* started = nullptr;
    {
        FileSizeLimit limit(1 << 20);
        started = &s.Start();
    }
    browser::TMain& m = *started;
    EXPECT_TRUE(m.PackLoaded);
    EXPECT_EQ(TopCaptions(m), (std::vector<std::string>{"Group", "Web"}));
    EXPECT_EQ(Caption(m), "Stretched");
    EXPECT_EQ(m.Image1->Picture().Width(), 300);
    EXPECT_FALSE(s.WorkFolderLeft());
    EXPECT_EQ(ListTree(s.app.Path()), before);
}

TEST(BrowserLoading, ADocumentWithOnlyAMenuTakesEveryDefault)
{
    BrowserSetup s;
    s.Document({{"menu.dat", Lines({Link("Home", "index.htm")})}});
    browser::TMain& m = s.Start();
    EXPECT_TRUE(m.PackLoaded);
    EXPECT_EQ(TopCaptions(m), std::vector<std::string>{"Home"});
    EXPECT_EQ(Caption(m), "Zentrel Browser 1.0");
    EXPECT_EQ(m.TitlePrefix, "Zentrel Browser 1.0 - ");
    EXPECT_TRUE(m.CoolBar1->isHidden());
    EXPECT_EQ(m.maximumWidth(), QWIDGETSIZE_MAX);  // sizeable
    EXPECT_TRUE(m.Image1->Picture().Empty());
    EXPECT_TRUE(m.StartPage.empty());
    Pump(300);
    EXPECT_EQ(m.URLs->count(), 0);  // no start message was posted
    EXPECT_TRUE(m.HistoryList.Count() == 0);
    EXPECT_FALSE(m.BackAction->isEnabled());  // an empty history has no way back or forward
    EXPECT_FALSE(m.ForwardAction->isEnabled());
    m.show();  // centred on the desktop
    EXPECT_EQ(m.frameGeometry().center(), m.screen()->availableGeometry().center());
    EXPECT_FALSE(s.WorkFolderLeft());
}

TEST(BrowserLoading, NoDocumentShowsOneBoxAndCloses)
{
    BrowserSetup s;
    s.app.Write("notes.txt", "x");
    s.app.MakeDir("folder.ztb");  // a folder is no document
    s.dialogs.Box(ui::mrOK);
    browser::TMain& m = s.Start();
    ASSERT_EQ(s.dialogs.Asked().size(), 1u);
    // The box names the folder that was searched, so an author sees where the document belongs.
    EXPECT_EQ(s.dialogs.Asked()[0].text, "Configuration file *.ztb not found. Please create this file with Zentrel Maker.\n"
                                         "Folder searched: " + s.app.Path() + "/");
    EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Error);
    EXPECT_TRUE(m.PackFile.empty());
    EXPECT_FALSE(m.PackLoaded);
    EXPECT_TRUE(m.TimerClose.Enabled());
    m.show();
    ASSERT_TRUE(WaitFor([&] { return !m.isVisible(); }, 3000));  // the close timer
    EXPECT_FALSE(std::filesystem::exists(s.win / "Temp"));        // nothing written anywhere
}

TEST(BrowserLoading, TheFirstDocumentInNameOrderIsTakenWhateverTheCurrentFolder)
{
    BrowserSetup s;
    s.Document({{"commands.dat", Lines({"Title=Second"})}}, "b.ZTB");
    s.Document({{"commands.dat", Lines({"Title=First"})}}, "a.ztb");
    s.app.Write("0.txt", "not a document");
    TempDir elsewhere;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    browser::TMain& m = s.Start();
    std::filesystem::current_path(cwd);
    EXPECT_EQ(m.PackFile, s.app / "a.ztb");
    EXPECT_EQ(Caption(m), "First");
}

TEST(BrowserLoading, DamagedOrCraftedDocumentsAreRefusedWithoutWritingOutside)
{
    // A pack whose item name climbs out of the destination, made by patching a good pack.
    TempDir raw;
    raw.Write("src/menu.dat", "");
    raw.Write("src/zzzzzz", "payload");
    {
        TRscPackCustom pack;
        pack.SetMode(rpmBuildLogged);
        pack.ItemControl().AddDir(raw / "src/", true);
        pack.SaveToFile(raw / "good.arh");
    }
    std::string bytes = raw.Read("good.arh");
    bytes.replace(bytes.find("zzzzzz"), 6, "../bad");
    raw.Write("crafted.arh", bytes);

    struct Case {
        const char* name;
        std::string plainPack;  // unscrambled content; scrambled into the document
        uint64_t sparse;        // or a file of this many zero bytes that takes no room
    } cases[] = {
        {"empty file", "", 0},
        {"random bytes", std::string(500, '\x5a'), 0},
        {"cut short", raw.Read("good.arh").substr(0, 80), 0},
        {"name leaving the folder", bytes, 0},
        {"a sparse file of 1 GiB", "", uint64_t(1) << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserSetup s;
        if (c.sparse) {
            s.app.Write("doc.ztb", "");
            std::filesystem::resize_file(s.app / "doc.ztb", c.sparse);
        } else {
            s.app.Write("plain", c.plainPack);
            TUScrambler::Encoding(s.app / "plain", s.app / "doc.ztb", true);
            std::filesystem::remove(s.app / "plain");
        }
        const auto before = ListTree(s.app.Path());
        s.dialogs.Box(ui::mrOK);
        browser::TMain* started = nullptr;
        {
            // A copy of the whole file would be past this limit: the file is refused before.
            FileSizeLimit limit(1 << 20);
            started = &s.Start();
        }
        browser::TMain& m = *started;
        ASSERT_EQ(s.dialogs.Asked().size(), 1u);
        EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Error);
        // The box names the document, never a scratch copy of it.
        const std::string said = s.dialogs.Asked()[0].text;
        EXPECT_NE(said.find(s.app / "doc.ztb"), std::string::npos) << said;
        EXPECT_EQ(said.find("doc.ztb_"), std::string::npos) << said;
        EXPECT_FALSE(m.PackLoaded);
        EXPECT_EQ(ListTree(s.app.Path()), before);
        EXPECT_FALSE(std::filesystem::exists(s.app / "../bad"));
        EXPECT_FALSE(s.WorkFolderLeft());
        EXPECT_EQ(m.MainMenu.Items()->Count(), 0);

        // Home tries the loading again, with the same error (the application's handler
        // shows it when Home is clicked).
        EXPECT_THROW(m.TBHomeClick(), rtl::Exception);
        EXPECT_FALSE(s.WorkFolderLeft());
    }
}

TEST(BrowserLoading, AnUnreadablePictureIsReportedOnceAndLoadingGoesOn)
{
    BrowserSetup s;
    s.app.Write("start.htm", "<html><body>x</body></html>");
    s.Document({{"commands.dat", Lines({"Logo=logo.jpg", "Icon=icon.ico", "Splash=splash.bmp", "Title=Still", "Start=start.htm"})},
                {"logo.jpg", "not a jpeg at all"},
                {"icon.ico", "nor an icon"},
                {"splash.bmp", JpegBytes(10, 10)}});
    s.dialogs.Box(ui::mrOK);
    browser::TMain& m = s.Start();
    ASSERT_EQ(s.dialogs.Asked().size(), 1u);
    const std::string& text = s.dialogs.Asked()[0].text;
    EXPECT_NE(text.find("logo.jpg"), std::string::npos);
    EXPECT_NE(text.find("icon.ico"), std::string::npos);
    EXPECT_NE(text.find("splash.bmp"), std::string::npos);
    EXPECT_TRUE(m.PackLoaded);
    EXPECT_EQ(Caption(m), "Still");                  // the later steps ran
    EXPECT_EQ(m.StartPage, s.app / "start.htm");
    EXPECT_FALSE(s.WorkFolderLeft());
}
