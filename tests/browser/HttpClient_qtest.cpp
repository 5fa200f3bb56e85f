// The HTTP/1.0 client against a local server: what it sends, what counts as success, and how
// a request ends by failure or by Disconnect.
#include "platform/ui/HttpClient.h"
#include "tests/browser/TestHttpServer.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

using ui::THttpClient;
using zt_test::TestHttpServer;
using zt_test::WaitFor;

namespace {

// Counts the two ways a request can end. Done turns true at the first of either, and that is what
// the tests wait for.
struct Outcome {
    int successes = 0;
    int failures = 0;
    bool Done() const { return successes + failures > 0; }
};

void Watch(THttpClient& http, Outcome& out)
{
    // Both lambdas hold out by reference, so the Outcome must outlive the request. Calling Watch
    // again replaces both handlers, as the refused-connection part does with a second Outcome.
    http.OnSuccess = [&out](THttpClient*) { ++out.successes; };
    http.OnFailure = [&out](THttpClient*, const std::string&) { ++out.failures; };
}

} // namespace

TEST(HttpClient, GetSendsOneHttp10RequestAndKeepsTheBody)
{
    TestHttpServer server;
    // The reply announces 10 body bytes and then sends more. "line1\r\nl2\n" is exactly 10 bytes
    // (5 + 2 + 2 + 1), so EXTRA must be dropped.
    server.Reply = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nline1\r\nl2\nEXTRA";
    THttpClient http;
    Outcome out;
    Watch(http, out);
    http.Get(server.Url("/dir/page.htm?a=1&b=%20"));
    // Get is already connected before any turn of the event loop. The connection is closed by the
    // time success is reported.
    EXPECT_TRUE(http.Connected());
    ASSERT_TRUE(WaitFor([&] { return out.Done(); }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_FALSE(http.Connected());
    EXPECT_EQ(http.Body, "line1\r\nl2\n");  // cut to the announced length
    ASSERT_EQ(server.Requests.size(), 1u);
    const std::string& req = server.Requests[0];
    // The request target keeps the query as given, including %20, and the line ends in HTTP/1.0.
    EXPECT_EQ(req.substr(0, req.find("\r\n")), "GET /dir/page.htm?a=1&b=%20 HTTP/1.0");
    EXPECT_NE(req.find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);
    EXPECT_EQ(server.Http10Count(), 1);
}

TEST(HttpClient, AnIpv6HostIsNamedInBracketsInTheHostField)
{
    // The server listens on ::1, and its Url puts the address in brackets. The Host field must do
    // the same.
    TestHttpServer server{QHostAddress(QHostAddress::LocalHostIPv6)};
    THttpClient http;
    Outcome out;
    Watch(http, out);
    http.Get(server.Url("/six.htm"));
    ASSERT_TRUE(WaitFor([&] { return out.Done(); }));
    EXPECT_EQ(out.successes, 1);
    ASSERT_EQ(server.Requests.size(), 1u);
    EXPECT_NE(server.Requests[0].find("\r\nHost: [::1]:" + std::to_string(server.Port()) + "\r\n"), std::string::npos)
        << server.Requests[0];
}

TEST(HttpClient, RepliesThatAreNoSuccessFailAndLeaveBodyEmpty)
{
    // Each of these replies must end in exactly one failure: a 404, 500 or 302 status, a header
    // that never ends, a first line that is no HTTP status line, a body shorter than its
    // Content-Length, or a connection closed before any byte.
    struct Case {
        const char* name;
        std::string reply;
    } cases[] = {
        {"not found", "HTTP/1.0 404 Not Found\r\n\r\nmissing"},
        {"server error", "HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\nno"},
        {"no header end", "HTTP/1.0 200 OK\r\nContent-Type: text/html"},
        {"no status line", "hello\r\n\r\nworld"},
        {"a status line of another protocol", "ICY 200 OK\r\n\r\nmusic"},
        {"redirect", "HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 5\r\n\r\nmoved"},
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
        {"closed at once", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.Reply = c.reply;
        THttpClient http;
        // Body is preset to "old" to show that a failure clears it rather than keeping earlier
        // content.
        http.Body = "old";
        Outcome out;
        Watch(http, out);
        http.Get(server.Url("/"));
        ASSERT_TRUE(WaitFor([&] { return out.Done(); }));
        EXPECT_EQ(out.failures, 1);
        EXPECT_EQ(out.successes, 0);
        EXPECT_EQ(http.Body, "");
        EXPECT_FALSE(http.Connected());
    }
}

TEST(HttpClient, OnlyHttpAddressesAreFetched)
{
    // Anything other than an http address with a host fails at once. The failure count is checked
    // right after Get, with no wait, and no connection is open.
    for (const char* url : {"https://127.0.0.1/", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/page",
                            "http://", "", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        THttpClient http;
        Outcome out;
        Watch(http, out);
        http.Get(url);
        EXPECT_EQ(out.failures, 1);  // at once, without a connection
        EXPECT_FALSE(http.Connected());
    }
}

TEST(HttpClient, BodyOverTheCapFails)
{
    TestHttpServer server;
    server.Reply = "HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'x');
    THttpClient http;
    // The 5000-byte body, sent without a Content-Length, goes over the 4000-byte cap, so the
    // request fails and Body is cleared.
    http.MaxBody = 4000;
    Outcome out;
    Watch(http, out);
    http.Get(server.Url("/big"));
    ASSERT_TRUE(WaitFor([&] { return out.Done(); }));
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(http.Body, "");
}

TEST(HttpClient, ASilentServerTimesOutAndARefusedConnectionFails)
{
    TestHttpServer server;
    server.Silent = true;
    THttpClient http;
    // The silent server records the request but never answers. With a 300 ms timeout, the failure
    // must come well within the 5000 ms wait.
    http.TimeoutMs = 300;
    Outcome out;
    Watch(http, out);
    http.Get(server.Url("/slow"));
    ASSERT_TRUE(WaitFor([&] { return out.Done(); }, 5000));
    EXPECT_EQ(out.failures, 1);
    EXPECT_FALSE(http.Connected());

    // A port nobody listens on.
    quint16 closedPort;
    {
        // The probe takes a port chosen by the system and closes when the block ends, so the next
        // Get aims at a port where nothing listens.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    Outcome refused;
    Watch(http, refused);
    http.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    ASSERT_TRUE(WaitFor([&] { return refused.Done(); }, 5000));
    EXPECT_EQ(refused.failures, 1);
}

TEST(HttpClient, DisconnectAndANewGetDropTheRunningRequestWithoutEvents)
{
    TestHttpServer server;
    server.Silent = true;
    THttpClient http;
    Outcome out;
    Watch(http, out);
    http.Get(server.Url("/first"));
    // Waiting until the server holds the request makes Disconnect drop a request that was already
    // sent.
    ASSERT_TRUE(WaitFor([&] { return server.Requests.size() == 1; }));
    http.Disconnect();
    EXPECT_FALSE(http.Connected());

    server.Silent = false;
    http.Get(server.Url("/second"));
    // The third Get starts before /second is answered, so /second must end without any event. The
    // Pump afterwards gives a late event time to show up as an extra count.
    http.Get(server.Url("/third"));  // drops /second before it is answered
    ASSERT_TRUE(WaitFor([&] { return out.Done(); }));
    zt_test::Pump(200);
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.failures, 0);
    // The first 14 characters of the last request show that /third was the request answered.
    EXPECT_EQ(server.Requests.back().substr(0, 14), "GET /third HTT");
}
