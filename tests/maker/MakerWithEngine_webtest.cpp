// The authoring program with the web engine: a document ZTMaker saved, loaded by ZTBrowser's
// start-up; and the help window, opened by its tool button.
#include "maker/TFrHelp.h"
#include "platform/ui/WebBrowser.h"
#include "tests/support/BrowserFixture.h"
#include "tests/support/EngineFlags.h"
#include "tests/support/WaitFor.h"
#include "tests/maker/MakerFixture.h"

#include <QBuffer>
#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <regex>

using namespace zt_test;
using maker::TFrMain;

namespace {

// Encodes a w-by-h solid RGB32 image as a BMP file in memory and returns its bytes, so WriteFile
// can place a real icon next to the document without a file on disk first.
std::string BmpBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes.toStdString();
}

} // namespace

// Builds a menu with one entry of each kind and a nested group in ZTMaker, saves it, then starts
// the browser from the folder it was saved to and compares the menu, settings list, title, start
// page and image widths.
TEST(MakerWithBrowser, ADocumentZTMakerSavedLoadsInZTBrowserWithTheSameMenuAndSettings)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    QTreeWidgetItem* group = AddEntry(m, nullptr, ikMenuGroup, "&Pages");
    AddEntry(m, group, ikLocalFile, "Start", "pages\\start.htm", "Ctrl+1");
    AddEntry(m, group, ikLine, "-");
    QTreeWidgetItem* sub = AddEntry(m, group, ikMenuGroup, "  More");
    AddEntry(m, sub, ikHyperlink, "Secure", "https://example.com/", "Shift+F5");
    AddEntry(m, nullptr, ikHyperlink, "Web", "http://example.com/");
    // The settings go straight into RecList as lines; the browser's RecList must later come back
    // equal to this one, line for line.
    for (const char* line : {"Logo=logo.jpg", "Splash=splash.jpg", "Icon=icon.bmp", "Start=pages\\start.htm", "Width=800",
                             "Height=560", "Title=From ZTMaker", "Navigation", "AddressBar"})
        m.Utils->RecList.Add(line);
    // The images go into TempDir under the names the settings lines give; the widths 300 and 200
    // are what Image1 and Image2 must report after loading, which ties each saved image to its
    // loaded one.
    WriteFile(m.TempDir + "logo.jpg", JpegBytes(300, 60));
    WriteFile(m.TempDir + "splash.jpg", JpegBytes(200, 150));
    WriteFile(m.TempDir + "icon.bmp", BmpBytes(32, 32));
    m.UpdateSaveState();

    BrowserSetup b;
    b.app.Write("pages/start.htm", "<html><body>start</body></html>");
    // The browser's dialogs backend is the one installed last: it answers ZTMaker too.
    b.dialogs.SaveFile(true, b.app / "doc.ztb").Box(ui::mrOK);
    // The scripted picker answers with doc.ztb inside the browser's app folder and the Ok answers
    // the success box, so the save lands where b.Start reads it; FSaved shows the save went
    // through.
    m.TBSaveClick();
    ASSERT_TRUE(m.FSaved);

    browser::TMain& browser = b.Start();
    EXPECT_TRUE(browser.PackLoaded);
    // The two are ZTMaker's save picker and its success box; any box raised by the browser's
    // start-up would make the count higher.
    EXPECT_EQ(b.dialogs.Asked().size(), 2u);   // no box of the browser's
    // The browser's menu is the preview without its "Add" entries.
    const std::string preview = std::regex_replace(Preview(m), std::regex(",?Add\\+(<[^>]*>)?"), "");
    EXPECT_EQ(DumpItems(browser.MainMenu.Items()), preview);
    EXPECT_EQ(preview, "&Pages#0{Start#2<pages\\start.htm>[Ctrl+1],-#3,  More#0{Secure#1<https://example.com/>[Shift+F5]}},"
                       "Web#1<http://example.com/>");
    EXPECT_EQ(browser.Utils->RecList.Items(), m.Utils->RecList.Items());
    EXPECT_EQ(browser.windowTitle().toStdString(), "From ZTMaker");
    // The stored start page uses a backslash, but the browser's StartPage must be the slash path
    // below its app folder.
    EXPECT_EQ(browser.StartPage, b.app / "pages/start.htm");
    EXPECT_EQ(browser.Image1->Picture().Width(), 300);
    EXPECT_EQ(browser.Image2->Picture().Width(), 200);
}

TEST(MakerHelp, EveryOpeningShowsTheStartOfTheHelpPageBelowTheProgramFolder)
{
    MakerSetup s;
    s.env.Dir().Write("app/help/help.htm", "<html><head><title>Help</title></head><body><a href='more.htm'>more</a></body></html>");
    s.env.Dir().Write("app/help/more.htm", "<html><head><title>More</title></head><body>more</body></html>");
    TFrMain& m = s.Start();
    maker::TFrHelp help(m);
    m.FrHelp = &help;
    const std::string page = s.App() + "/help/help.htm";

    // Each answer runs while the help form is modal: it shows the form so the web view loads,
    // checks it, hides it and returns 0 as the modal result.
    s.dialogs.Modal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Help");
        d.show();
        EXPECT_EQ(d.size(), QSize(maker::TFrHelp::ClientWidth, maker::TFrHelp::ClientHeight));
        EXPECT_TRUE(WaitFor([&] { return help.Web->LocationURL() == page; }));
        // Moving to another page makes the second opening meaningful: a form that kept its last
        // location would leave the later wait for help.htm to time out.
        help.Web->Navigate(s.App() + "/help/more.htm");
        EXPECT_TRUE(WaitFor([&] { return help.Web->LocationURL() == s.App() + "/help/more.htm"; }));
        d.hide();
        return 0;
    });
    m.TBHelp->click();

    s.dialogs.Modal([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(WaitFor([&] { return help.Web->LocationURL() == page; }));
        d.hide();
        return 0;
    });
    m.TBHelp->click();
}

TEST(MakerHelp, AnOpeningAfterTheHelpPageWasScrolledShowsItsStart)
{
    MakerSetup s;
    s.env.Dir().Write("app/help/help.htm",
                      "<html><body style='margin:0'><div style='height:6000px'>top</div>end</body></html>");
    TFrMain& m = s.Start();
    maker::TFrHelp help(m);
    m.FrHelp = &help;
    const std::string page = s.App() + "/help/help.htm";
    QWebEnginePage* web = help.Web->View()->page();
    // Only finished loads of the help page are counted, so a fresh load on a later opening shows
    // up as a rise in the count.
    int loads = 0;
    // The help page's loads that have finished.
    QObject::connect(web, &QWebEnginePage::loadFinished, [&](bool) {
        if (help.Web->LocationURL() == page) ++loads;
    });
    // The page's scroll position as the page itself reports it.
    const auto scrolled = [&] {
        // y starts at -1 because runJavaScript answers asynchronously; the wait ends once the
        // callback has stored the page's value, which is zero or more.
        int y = -1;
        web->runJavaScript("window.scrollY", [&](const QVariant& v) { y = v.toInt(); });
        EXPECT_TRUE(WaitFor([&] { return y >= 0; }));
        return y;
    };

    s.dialogs.Modal([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(WaitFor([&] { return loads == 1 && help.Web->LocationURL() == page; }));
        // The 6000-pixel block leaves room to scroll to 3000, and the scroll is polled because the
        // page applies it after the call returns.
        web->runJavaScript("window.scrollTo(0, 3000)");
        EXPECT_TRUE(WaitFor([&] { return scrolled() == 3000; }));
        d.hide();
        return 0;
    });
    m.TBHelp->click();

    s.dialogs.Modal([&](QDialog& d) {
        // Taking the count before showing the form means only a new finished load satisfies the
        // wait, so a scroll position of 0 comes from a fresh load of the page's start.
        const int before = loads;
        d.show();
        EXPECT_TRUE(WaitFor([&] { return loads > before && help.Web->LocationURL() == page; }));
        EXPECT_EQ(scrolled(), 0);
        d.hide();
        return 0;
    });
    m.TBHelp->click();
}
