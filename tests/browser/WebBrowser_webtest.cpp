// The web control on the real engine, on local pages: which events arrive and what they carry.
#include "platform/ui/WebBrowser.h"
#include "tests/support/EngineFlags.h"
#include "tests/browser/TestHttpServer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/TempDir.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>

using ui::TWebBrowser;
using zt_test::WaitFor;

namespace {

// Records each browser event as it arrives, so a test can wait on counts and then check what each
// event carried.
struct Recorder {
    // Addresses from before-navigate and navigate-complete, and each title, appended in arrival
    // order; the frame's load adds to before as well.
    std::vector<std::string> before, complete, titles;
    // Only counted: the tests check how many loads began and ended, and that progress was reported
    // at least once.
    int downloadBegin = 0, downloadComplete = 0, progress = 0;

    // Must run before the first Navigate or the first events are missed; the handlers capture
    // this, so the recorder must outlive their use by the browser.
    void Attach(TWebBrowser& web)
    {
        web.OnBeforeNavigate2 = [this](TWebBrowser*, const std::string& u) { before.push_back(u); };
        web.OnNavigateComplete2 = [this](TWebBrowser*, const std::string& u) { complete.push_back(u); };
        web.OnTitleChange = [this](TWebBrowser*, const std::string& t) { titles.push_back(t); };
        web.OnDownloadBegin = [this](TWebBrowser*) { ++downloadBegin; };
        web.OnDownloadComplete = [this](TWebBrowser*) { ++downloadComplete; };
        web.OnProgressChange = [this](TWebBrowser*, int, int) { ++progress; };
    }
    // True when any before-navigate carried exactly this text; position and repeats are ignored,
    // so the frame's event may arrive at any point.
    bool Saw(const std::string& url) const { return std::count(before.begin(), before.end(), url) > 0; }
};

// Clicks through the page's own script, so the link is followed as a user click would be;
// runJavaScript returns before the click runs, so callers wait for the events.
void Click(TWebBrowser& web, const char* id)
{
    web.View()->page()->runJavaScript(QString("document.getElementById('%1').click();").arg(id));
}

} // namespace

TEST(WebBrowser, LocalPagesReportPathsFramesLinksAndTitles)
{
    zt_test::TempDir dir;
    dir.Write("one.htm", "<html><head><title>Page One</title></head><body>"
                         "<a id='next' href='sub/two.htm'>two</a>"
                         "<a id='blank' href='three.htm' target='_blank'>three</a>"
                         "<iframe src='frame.htm'></iframe></body></html>");
    dir.Write("frame.htm", "<html><body>frame</body></html>");
    dir.Write("sub/two.htm", "<html><head><title>Page Two</title></head><body>two</body></html>");
    dir.Write("three.htm", "<html><head><title>Page Three</title></head><body>three</body></html>");

    TWebBrowser web;
    web.resize(400, 300);
    web.show();
    Recorder rec;
    rec.Attach(web);
    // Before any navigation the address is empty.
    EXPECT_EQ(web.LocationURL(), "");

    web.Navigate(dir / "one.htm", 0, 0, 0, 0);
    // The title is waited on with the completed load, as the two events are separate.
    ASSERT_TRUE(WaitFor([&] { return rec.downloadComplete == 1 && !rec.titles.empty() && rec.titles.back() == "Page One"; }));
    EXPECT_EQ(rec.before.at(0), dir / "one.htm");  // a path, not a file URL
    EXPECT_TRUE(WaitFor([&] { return rec.Saw(dir / "frame.htm"); }));  // frames too
    EXPECT_EQ(rec.complete.at(0), dir / "one.htm");
    EXPECT_EQ(rec.downloadBegin, 1);
    EXPECT_GT(rec.progress, 0);
    EXPECT_EQ(web.LocationURL(), dir / "one.htm");

    Click(web, "next");
    // Each top-level load adds one completion, so 2 means the linked page has finished.
    ASSERT_TRUE(WaitFor([&] { return rec.downloadComplete == 2; }));
    EXPECT_TRUE(rec.Saw(dir / "sub/two.htm"));
    EXPECT_EQ(rec.titles.back(), "Page Two");
    EXPECT_EQ(web.LocationURL(), dir / "sub/two.htm");

    // A link for a new window opens in this same view.
    web.Navigate(dir / "one.htm");
    // Back on page one, so the link that targets a new window is present to click.
    ASSERT_TRUE(WaitFor([&] { return rec.downloadComplete == 3; }));
    Click(web, "blank");
    // Judged by the view's own address, which must become three.htm.
    ASSERT_TRUE(WaitFor([&] { return web.LocationURL() == dir / "three.htm"; }));
    EXPECT_TRUE(WaitFor([&] { return rec.titles.back() == "Page Three"; }));
}

TEST(WebBrowser, StopEndsALoadAndEmptyAddressesAreIgnored)
{
    TWebBrowser web;
    Recorder rec;
    rec.Attach(web);
    // An empty address must raise no before-navigate; the 300 ms pump gives a late event time to
    // arrive.
    web.Navigate("");
    zt_test::Pump(300);
    EXPECT_TRUE(rec.before.empty());

    // A server that never answers: the load runs until it is stopped.
    zt_test::TestHttpServer silent;
    // The server never answers, so the load stays open.
    silent.Silent = true;
    web.Navigate(silent.Url("/slow.htm"));
    ASSERT_TRUE(WaitFor([&] { return rec.downloadBegin == 1; }));
    // The extra 200 ms shows the load does not end on its own.
    zt_test::Pump(200);
    EXPECT_EQ(rec.downloadComplete, 0);
    // Stop must itself produce the completion that ends the load.
    web.Stop();
    EXPECT_TRUE(WaitFor([&] { return rec.downloadComplete == 1; }));
}

TEST(WebBrowser, TextToUrlAndBack)
{
    // Text starting with a slash becomes a local file URL, and the space comes back as written.
    EXPECT_EQ(TWebBrowser::UrlFromText("/tmp/a b.htm").toLocalFile().toStdString(), "/tmp/a b.htm");
    EXPECT_EQ(TWebBrowser::UrlFromText("http://host/p?q=1").toString().toStdString(), "http://host/p?q=1");
    // Text without a scheme is given http.
    EXPECT_EQ(TWebBrowser::UrlFromText("www.example.com").scheme().toStdString(), "http");
    // UrlText turns a local file URL back into a plain path and keeps other URLs whole, user part
    // included.
    EXPECT_EQ(TWebBrowser::UrlText(QUrl::fromLocalFile("/tmp/x.htm")), "/tmp/x.htm");
    EXPECT_EQ(TWebBrowser::UrlText(QUrl("http://user@host/")), "http://user@host/");
}
