// Navigation on the real engine: local pages through the menu, the address box, Back,
// Forward, Home and the status bar; web pages from a local server with the progress bar and
// the page-source request.
#include "common/UMain.h"
#include "tests/support/EngineFlags.h"
#include "tests/support/BrowserFixture.h"
#include "tests/browser/TestHttpServer.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

using namespace zt_test;

namespace {

std::string Page(const std::string& title, const std::string& body = "")
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

ui::TMenuItem* MenuItem(browser::TMain& m, const std::string& caption)
{
    for (int i = 0; i < m.MainMenu.Items()->Count(); ++i)
        if (m.MainMenu.Items()->Items(i)->Caption() == caption) return m.MainMenu.Items()->Items(i);
    return nullptr;
}

bool CaptionIs(browser::TMain& m, const std::string& caption)
{
    return WaitFor([&] { return m.windowTitle().toStdString() == caption; });
}

std::vector<std::string> Addresses(browser::TMain& m) { return m.AddressList().Items(); }

void ClickLink(browser::TMain& m, const char* id)
{
    m.Web->View()->page()->runJavaScript(QString("document.getElementById('%1').click();").arg(id));
}

// Requests for a path that the server received, from the engine and the page-source client.
int RequestsFor(const TestHttpServer& server, const std::string& path)
{
    int n = 0;
    for (const auto& r : server.Requests) n += r.rfind("GET " + path + " ", 0) == 0;
    return n;
}

} // namespace

TEST(BrowserNavigation, LocalPagesThroughMenuAddressBoxAndToolBar)
{
    BrowserSetup s;
    s.app.Write("a.htm", Page("Page A", "<a id='toC' href='pages/c.htm'>c</a>"));
    s.app.Write("pages/b.htm", Page("Page B"));
    s.app.Write("pages/c.htm", Page("Page C"));
    s.app.Write("setup.htm", Page("Setup"));
    const std::string A = s.app / "a.htm", B = s.app / "pages/b.htm", C = s.app / "pages/c.htm";
    s.Document({{"menu.dat", Lines({Link("B", "pages\\b.htm"), Link("Missing", "nothere.htm")})},
                {"commands.dat", Lines({"Title=Nav", "Start=a.htm", "Navigation", "AddressBar"})}});
    browser::TMain& m = s.Start();
    m.show();

    // The start page: navigated once by the settings and once more through the address box.
    ASSERT_TRUE(CaptionIs(m, "Nav - Page A"));
    ASSERT_TRUE(WaitFor([&] { return m.URLs->count() == 1; }));
    EXPECT_EQ(m.HistoryList.Items(), std::vector<std::string>{A});
    EXPECT_EQ(m.SB->Panels()[0].Text, A);
    EXPECT_FALSE(m.BackAction->isEnabled());
    EXPECT_EQ(m.SourceList.Text(), Page("Page A", "<a id='toC' href='pages/c.htm'>c</a>") + "\r\n");

    // A menu entry: program folder + its relative path; the address box keeps its text.
    MenuItem(m, "B")->Click();
    ASSERT_TRUE(CaptionIs(m, "Nav - Page B"));
    EXPECT_EQ(m.LinkUrl, B);
    EXPECT_EQ(m.HistoryList.Items(), (std::vector<std::string>{A, B}));
    EXPECT_EQ(m.URLs->currentText().toStdString(), A);
    EXPECT_EQ(Addresses(m), std::vector<std::string>{A});
    EXPECT_TRUE(m.BackAction->isEnabled());
    EXPECT_TRUE(WaitFor([&] { return !m.Utils->FBar->Active; }));  // a local page leaves no bar behind

    // A typed address, sent by the Return key, goes to the top of the address list.
    m.URLs->setEditText(QString::fromStdString(C));
    QTest::keyClick(m.URLs, Qt::Key_Return);  // where a typed key arrives: the combo box
    ASSERT_TRUE(CaptionIs(m, "Nav - Page C"));
    EXPECT_EQ(Addresses(m), (std::vector<std::string>{C, A}));

    // Back and Forward go through the address box.
    m.TBBackClick();
    ASSERT_TRUE(CaptionIs(m, "Nav - Page B"));
    EXPECT_EQ(m.HistoryIndex, 1);
    EXPECT_TRUE(m.ForwardAction->isEnabled());
    EXPECT_EQ(Addresses(m), (std::vector<std::string>{B, C, A}));
    m.FormKeyDown(39, Qt::AltModifier);  // Alt+Right
    ASSERT_TRUE(CaptionIs(m, "Nav - Page C"));
    EXPECT_EQ(m.HistoryIndex, 2);
    EXPECT_FALSE(m.ForwardAction->isEnabled());

    // Home: the start page again, found in the history.
    m.TBHomeClick();
    ASSERT_TRUE(CaptionIs(m, "Nav - Page A"));
    EXPECT_EQ(m.HistoryIndex, 0);
    EXPECT_EQ(m.HistoryList.Count(), 3);

    // A link in the page, then a menu entry whose file is missing: its name as it stands.
    ClickLink(m, "toC");
    ASSERT_TRUE(CaptionIs(m, "Nav - Page C"));
    EXPECT_EQ(m.HistoryIndex, 2);
    MenuItem(m, "Missing")->Click();
    EXPECT_EQ(m.LinkUrl, "nothere.htm");

    // Refresh loads the address box's text, not the page shown.
    m.URLs->setEditText(QString::fromStdString(B));
    m.TBRefreshClick();
    ASSERT_TRUE(CaptionIs(m, "Nav - Page B"));

    // The status bar opens the setup page of the program folder.
    m.SBClick();
    ASSERT_TRUE(CaptionIs(m, "Nav - Setup"));
    EXPECT_EQ(m.CurrentUrl, s.app / "setup.htm");
}

TEST(BrowserNavigation, AltArrowsNeedTheAddressPanel)
{
    BrowserSetup s;
    s.app.Write("a.htm", Page("Page A"));
    s.app.Write("b.htm", Page("Page B"));
    s.Document({{"menu.dat", Lines({Link("A", "a.htm"), Link("B", "b.htm")})},
                {"commands.dat", Lines({"Title=Keys", "Navigation"})}});
    browser::TMain& m = s.Start();
    m.show();
    MenuItem(m, "A")->Click();
    ASSERT_TRUE(CaptionIs(m, "Keys - Page A"));
    MenuItem(m, "B")->Click();
    ASSERT_TRUE(CaptionIs(m, "Keys - Page B"));
    m.FormKeyDown(37, Qt::AltModifier);  // Alt+Left with the address panel hidden
    Pump(500);
    EXPECT_EQ(m.windowTitle().toStdString(), "Keys - Page B");
    EXPECT_EQ(m.HistoryIndex, 1);
}

TEST(BrowserNavigation, WebPagesRunTheBarAndFetchTheirSourceOnce)
{
    TestHttpServer server;
    const std::string body = Page("Served@Page", "<a id='next' href='/next.htm'>next</a>");
    server.Reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size())
                 + "\r\n\r\n" + body;
    const std::string url = server.Url("/page.htm");

    BrowserSetup s;
    s.Document({{"menu.dat", Lines({Link("Web", url)})}, {"commands.dat", Lines({"Title=Web", "AddressBar"})}});
    browser::TMain& m = s.Start();
    m.show();

    // A server that does not answer: the bar runs until Stop clears it.
    server.Silent = true;
    MenuItem(m, "Web")->Click();
    ASSERT_TRUE(WaitFor([&] { return m.HistoryList.Count() == 1 && server.Http10Count() == 1; }));
    EXPECT_TRUE(m.Utils->FBar->Active);
    EXPECT_EQ(m.Utils->FBar->Text, "Loading..");
    EXPECT_EQ(m.Utils->FBar->X, m.SB->Panels()[0].Width);
    m.TBStopClick();
    EXPECT_FALSE(m.Utils->FBar->Active);
    EXPECT_EQ(m.Utils->FBar->Position, 0);

    // Answered: the page loads, the bar completes and clears, the source arrives by one GET.
    server.Silent = false;
    server.Requests.clear();
    MenuItem(m, "Web")->Click();
    ASSERT_TRUE(CaptionIs(m, "Web - Page"));  // the title after its "@"
    ASSERT_TRUE(WaitFor([&] { return !m.Utils->FBar->Active; }));
    ASSERT_TRUE(WaitFor([&] { return m.SourceList.Text() == body + "\r\n"; }));
    EXPECT_EQ(server.Http10Count(), 1);
    EXPECT_EQ(m.HistoryList.Count(), 1);  // the same address

    // Once completed, a further completion event of the same page does not run the bar again.
    bool sawActive = false;
    QTimer::singleShot(0, &m, [&] { sawActive = m.Utils->FBar->Active; });
    m.WebNavigateComplete2(url);
    m.WebDownloadComplete();
    Pump(100);
    EXPECT_FALSE(sawActive);
    EXPECT_FALSE(m.Utils->FBar->Active);

    // A link in the page asks again for the last menu target, not for the link's address.
    ClickLink(m, "next");
    ASSERT_TRUE(WaitFor([&] { return server.Http10Count() == 2; }));
    Pump(300);
    int ofPage = 0;
    for (const auto& r : server.Requests)
        if (r.rfind("GET /page.htm HTTP/1.0", 0) == 0) ++ofPage;
    EXPECT_EQ(ofPage, 2);
    EXPECT_EQ(server.Http10Count(), 2);
}

TEST(BrowserNavigation, TheAddressBoxLoadsWhatTheUserTypedOrPickedAndNothingElse)
{
    TestHttpServer server;
    const std::string body = Page("Served");
    server.Reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size())
                 + "\r\n\r\n" + body;
    BrowserSetup s;
    s.Document({{"commands.dat", Lines({"Title=Box", "AddressBar"})}});
    browser::TMain& m = s.Start();
    m.show();
    QLineEdit* edit = m.URLs->lineEdit();
    const auto focusBox = [&] {
        m.activateWindow();
        edit->setFocus();
        return WaitFor([&] { return edit->hasFocus(); });
    };

    // Typed and sent with Enter: the page and its source, once each.
    ASSERT_TRUE(focusBox());
    QTest::keyClicks(edit, QString::fromStdString(server.Url("/typed.htm")));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(CaptionIs(m, "Box - Served"));
    ASSERT_TRUE(WaitFor([&] { return RequestsFor(server, "/typed.htm") == 2; }));
    ASSERT_EQ(m.URLs->count(), 1);

    // Leaving the box or opening its list loads nothing.
    const struct {
        const char* name;
        std::function<void()> act;
    } idle[] = {
        {"a click into the page", [&] { QTest::mouseClick(m.Web->View()->focusProxy(), Qt::LeftButton); }},
        {"Tab", [&] { QTest::keyClick(edit, Qt::Key_Tab); }},
        {"opening and closing the list", [&] {
             m.URLs->showPopup();
             Pump(200);
             m.URLs->hidePopup();
         }},
    };
    for (const auto& step : idle) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(focusBox());
        step.act();
        Pump(700);
        EXPECT_EQ(RequestsFor(server, "/typed.htm"), 2);
        EXPECT_EQ(m.HistoryList.Count(), 1);
    }

    // Picking the entry from the open list loads it again.
    ASSERT_TRUE(focusBox());
    m.URLs->showPopup();
    QAbstractItemView* list = m.URLs->view();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return RequestsFor(server, "/typed.htm") == 4; }));

    // A prefix of a listed address is not completed: Enter loads what was typed.
    ASSERT_TRUE(focusBox());
    edit->clear();
    const QString prefix = QString::fromStdString(server.Url("/typ"));
    QTest::keyClicks(edit, prefix);
    EXPECT_EQ(m.URLs->currentText().toStdString(), prefix.toStdString());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return RequestsFor(server, "/typ") == 2; }));
    Pump(300);
    EXPECT_EQ(RequestsFor(server, "/typed.htm"), 4);
    EXPECT_EQ(m.LinkUrl, prefix.toStdString());
}

TEST(BrowserNavigation, RefreshOrEnterWithNothingToLoadLeavesNoAddressMark)
{
    BrowserSetup s;
    s.app.Write("a.htm", Page("Page A"));
    s.Document({{"menu.dat", Lines({Link("A", "a.htm")})}, {"commands.dat", Lines({"Title=Mark", "AddressBar"})}});
    browser::TMain& m = s.Start();
    m.show();
    const struct {
        const char* name;
        const char* text;
        std::function<void()> act;
    } cases[] = {
        {"Refresh on an empty box", "", [&] { m.TBRefreshClick(); }},
        {"Enter on an empty box", "", [&] { QTest::keyClick(m.URLs, Qt::Key_Return); }},
        {"Enter on blanks", "   ", [&] { QTest::keyClick(m.URLs, Qt::Key_Return); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.URLs->setEditText(c.text);
        c.act();
        Pump(300);
        EXPECT_FALSE(m.AddressPending);
        // The next menu link stays out of the address list.
        m.CurrentUrl.clear();
        MenuItem(m, "A")->Click();
        ASSERT_TRUE(WaitFor([&] { return m.CurrentUrl == s.app / "a.htm"; }));
        EXPECT_EQ(Addresses(m), std::vector<std::string>{});
        m.URLs->clear();
    }
}

namespace {

// The text of the page shown, as the engine gives it.
std::string PageText(browser::TMain& m)
{
    std::string text;
    bool done = false;
    m.Web->View()->page()->toPlainText([&](const QString& t) {
        text = t.toStdString();
        done = true;
    });
    WaitFor([&] { return done; }, 5000);
    return text;
}

} // namespace

TEST(BrowserNavigation, AMissingLocalPageShowsTheEnginesPageNamingTheFile)
{
    // The start page and a menu entry whose files were not copied beside the program: the
    // engine's page for a missing file, whose title (the caption) names the file.
    BrowserSetup s;
    s.Document({{"menu.dat", Lines({Link("Gone", "pages\\gone.htm")})},
                {"commands.dat", Lines({"Title=Missing", "Start=pages\\start.htm"})}});
    browser::TMain& m = s.Start();
    m.show();
    const struct {
        const char* name;
        std::function<void()> act;
        std::string file;
    } cases[] = {
        {"the start page", [] {}, s.app / "pages/start.htm"},
        {"a menu entry", [&] { MenuItem(m, "Gone")->Click(); }, s.app / "pages/gone.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_TRUE(CaptionIs(m, "Missing - " + QUrl::fromLocalFile(QString::fromStdString(c.file)).toString().toStdString()))
            << m.windowTitle().toStdString();
        std::string text;
        EXPECT_TRUE(WaitFor([&] { return (text = PageText(m)).find("ERR_FILE_NOT_FOUND") != std::string::npos; })) << text;
    }
}
