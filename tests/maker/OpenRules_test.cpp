/*
 * Tests the path rules that keep a chosen page inside the program folder: folder containment by
 * whole components, cleaning of a typed name, folder joining, link resolution, and the in-root
 * checks built on them. A fixture builds a real tree whose symbolic links lead inside, outside and
 * round in loops, and each test compares the answers against strings built from the resolved
 * temporary folder. Cases that could follow a loop of links without end run in a forked child with
 * a time bound. A hung call then fails one assertion instead of stalling the whole run.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "maker/OpenRules.h"
#include "tests/support/TempDir.h"

using namespace maker;

namespace {

// A program folder with pages, and beside it a folder whose name begins like the program
// folder's, a secret file and links that lead in and out.
//   app/index.htm  app/pages/a.htm  app/pages/deep/b.htm
//   app/in.htm -> pages/a.htm       app/pagelink -> pages
//   app/out.htm -> ../secret.htm    app/outdir -> ../app2      app/abs -> <root>/app2
//   app/loop -> loop   app/ping -> pong   app/pong -> ping          app2/x.htm   secret.htm
struct Fixture {
    zt_test::TempDir tmp;
    std::string root;   // the resolved temporary folder
    std::string app;    // root + "/app/"

    Fixture()
    {
        tmp.Write("app/index.htm", "i");
        tmp.Write("app/pages/a.htm", "a");
        tmp.Write("app/pages/deep/b.htm", "b");
        tmp.Write("app2/x.htm", "x");
        tmp.Write("secret.htm", "s");
        // Expectations below are built from root, so it is passed through ResolvedPath first; it
        // then has the same form as the resolver's output even if the temporary folder itself is
        // reached through a link.
        root = ResolvedPath(tmp.Path());
        app = root + "/app/";
        // Links are made only after root is known, because abs needs an absolute target built from
        // it. The relative targets are read from the folder that holds the link, as POSIX symlink
        // does.
        Link("pages/a.htm", "app/in.htm");
        Link("pages", "app/pagelink");
        Link("../secret.htm", "app/out.htm");
        Link("../app2", "app/outdir");
        Link(root + "/app2", "app/abs");
        // loop points at itself and ping and pong at each other, so resolving any of them never
        // reaches a real file. ALoopOfLinksLeadsNowhere depends on these three.
        Link("loop", "app/loop");
        Link("pong", "app/ping");
        Link("ping", "app/pong");
    }
    void Link(const std::string& target, const std::string& at) const
    {
        // symlink returns 0 on success. A failure is reported with the link's name, but the
        // fixture goes on building the rest.
        EXPECT_EQ(::symlink(target.c_str(), (tmp / at).c_str()), 0) << at;
    }
};

// Runs fn in a child process and gives what it returned, or nothing when the child did not
// answer within the bound (a routine that keeps following a loop of links never would).
std::optional<std::string> Bounded(const std::function<std::string()>& fn, std::chrono::milliseconds bound)
{
    int fds[2];
    // Without a pipe there is no way to get an answer, so this gives the same nullopt as a
    // timeout.
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    // In the child (pid 0), fn runs and its whole answer is written. _exit returns 1 when the
    // write was short, and the parent then drops the answer.
    if (pid == 0) {
        ::close(fds[0]);
        const std::string out = fn();
        const ssize_t written = ::write(fds[1], out.data(), out.size());
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    bool ended = false;
    // One deadline covers the whole read, so a child that writes in several pieces still cannot
    // stretch the wait past bound.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p {fds[0], POLLIN, 0};
        // The loop stops when the deadline has passed, when poll times out (0) or when poll fails
        // (-1). ended stays false in each of these, so the child is killed below.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[512];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        // A read of 0 means the child closed its end by exiting, and only that counts as ended. A
        // read of -1 also leaves ended false.
        if (n <= 0) {
            ended = n == 0;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    // The kill comes before waitpid, so waitpid does not block on a child still following a loop.
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    // An answer counts only after end of file and a normal exit with status 0. For example, a
    // child killed by SIGKILL fails WIFEXITED, so the result is nullopt.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// A trailing slash on either side is ignored, and matching stops at a component boundary, so
// "/app" does not hold "/app2". An empty folder or path never matches.
TEST(OpenRules, IsInFolderComparesWholeComponents)
{
    struct Case {
        const char* folder;
        const char* path;
        bool in;
    };
    const Case cases[] = {
        {"/app", "/app", true},
        {"/app/", "/app", true},
        {"/app", "/app/", true},
        {"/app", "/app/pages/a.htm", true},
        {"/app", "/app2", false},            // a length or prefix test would take it
        {"/app", "/app2/x.htm", false},
        {"/app/pages", "/app", false},
        {"/", "/anything/at/all", true},
        {"/", "/", true},
        {"", "/app", false},
        {"/app", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInFolder(c.folder, c.path), c.in) << c.folder << " | " << c.path;
}

// Backslashes become slashes, and empty and "." components collapse, with "." alone kept. Any
// whole ".." component or a leading separator gives the empty string that means refused.
TEST(OpenRules, TypedNamePath)
{
    struct Case {
        const char* name;
        const char* path;   // "" = refused
    };
    const Case cases[] = {
        {"index.htm", "index.htm"},
        {"pages/a.htm", "pages/a.htm"},
        {"pages\\a.htm", "pages/a.htm"},     // as documents write it
        {"pages//deep/./b.htm", "pages/deep/b.htm"},
        {"pages/", "pages"},
        {".", "."},
        {"./", "."},
        {"", ""},
        {"..", ""},
        {"../secret.htm", ""},
        {"pages/../index.htm", ""},          // even when it stays inside
        {"pages\\..\\..\\secret.htm", ""},
        {"/etc/passwd", ""},
        {"\\etc\\passwd", ""},
        {"..hidden.htm", "..hidden.htm"},    // only a whole ".." component counts
    };
    for (const Case& c : cases) EXPECT_EQ(TypedNamePath(c.name), c.path) << c.name;
}

TEST(OpenRules, JoinFolder)
{
    // The result always ends with a slash, whether or not the folder had one. "." adds nothing,
    // and doubled separators and "." components in the name drop out.
    EXPECT_EQ(JoinFolder("/app/", "pages"), "/app/pages/");
    EXPECT_EQ(JoinFolder("/app", "pages/deep"), "/app/pages/deep/");
    EXPECT_EQ(JoinFolder("/app/", "."), "/app/");
    EXPECT_EQ(JoinFolder("/app/", "pages//./deep/"), "/app/pages/deep/");
}

// Absolute paths come back with links followed and no trailing slash. Past the first missing
// component the rest is kept as written, and ".." there removes the missing part:
// "missing/../more" gives "more". Relative and empty input give "".
TEST(OpenRules, ResolvedPathFollowsLinksAndKeepsAMissingRest)
{
    Fixture f;
    struct Case {
        std::string path;
        std::string resolved;
    };
    const Case cases[] = {
        {f.app, f.root + "/app"},
        {f.app + "pages/./deep/../a.htm", f.root + "/app/pages/a.htm"},
        {f.app + "in.htm", f.root + "/app/pages/a.htm"},
        {f.app + "pagelink/deep/", f.root + "/app/pages/deep"},
        {f.app + "pagelink/../index.htm", f.root + "/app/index.htm"},   // ".." after a link: from its target
        {f.app + "out.htm", f.root + "/secret.htm"},
        {f.app + "outdir/x.htm", f.root + "/app2/x.htm"},
        {f.app + "abs/", f.root + "/app2"},
        {f.app + "missing/../more/x.htm", f.root + "/app/more/x.htm"},
        {f.app + "index.htm/x", f.root + "/app/index.htm/x"},
        {"/", "/"},
        {"/..", "/"},
        {"relative/path", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvedPath(c.path), c.resolved) << c.path;
}

// Each call runs through Bounded with a five-second bound. A missing answer fails through ASSERT,
// so later cases are not run on a process that may still be looping.
TEST(OpenRules, ALoopOfLinksLeadsNowhere)
{
    Fixture f;
    constexpr std::chrono::seconds kBound {5};
    // Bounded carries only strings through the pipe, so a bool answer is turned into text first.
    auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    struct Case {
        const char* what;
        std::function<std::string()> fn;
        const char* want;
    };
    const Case cases[] = {
        {"a link to itself", [&] { return ResolvedPath(f.app + "loop"); }, ""},
        {"two links to each other", [&] { return ResolvedPath(f.app + "ping"); }, ""},
        {"a path through a loop", [&] { return ResolvedPath(f.app + "pong/x.htm"); }, ""},
        {"a name through a loop", [&] { return yes(NameInRoot(f.app, f.app, "loop")); }, "no"},
        {"a folder through a loop", [&] { return yes(FolderInRoot(f.app, f.app + "ping/")); }, "no"},
        {"a chosen file through a loop", [&] { return RelativeTarget(f.app, f.app + "loop/", "a.htm").value_or("none"); }, "none"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> got = Bounded(c.fn, kBound);
        ASSERT_TRUE(got.has_value()) << c.what << ": no answer within " << kBound.count()
                                     << " s, the loop of links is followed without end";
        EXPECT_EQ(*got, c.want) << c.what;
    }
}

// NameInRoot takes the typed name relative to current, follows its links and accepts it only if
// the result stays in the root. An absolute name is refused even when it points inside, and a name
// that does not exist is still accepted.
TEST(OpenRules, NamesAndFoldersStayInTheRoot)
{
    Fixture f;
    struct Case {
        std::string current;
        std::string name;
        bool in;
    };
    const Case cases[] = {
        {f.app, "index.htm", true},
        {f.app, "pages/a.htm", true},
        {f.app, "pages\\deep\\b.htm", true},
        {f.app, "in.htm", true},                 // a link that stays inside
        {f.app, "pagelink", true},
        {f.app, "missing.htm", true},            // existence is the dialog's own test
        {f.app, ".", true},
        {f.app, "../secret.htm", false},
        {f.app + "pages/", "../index.htm", false},
        {f.app, "/etc/passwd", false},
        {f.app, f.root + "/app/index.htm", false},   // absolute, even inside
        {f.app, "out.htm", false},               // a link to a file outside
        {f.app, "outdir", false},                // a link to a folder outside
        {f.app, "outdir/x.htm", false},
        {f.app, "abs/x.htm", false},
        {f.app, "", false},
        {f.root + "/app2/", "x.htm", false},     // a current folder outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameInRoot(f.app, c.current, c.name), c.in) << c.current << " + " << c.name;

    EXPECT_TRUE(FolderInRoot(f.app, f.app));
    EXPECT_TRUE(FolderInRoot(f.app, f.app + "pagelink/deep/"));
    EXPECT_TRUE(FolderInRoot(f.app + "pagelink/", f.app + "pages/deep/"));   // a root reached by a link
    // gone does not exist, but ResolvedPath keeps a missing rest, so the folder still lies inside.
    EXPECT_TRUE(FolderInRoot(f.app, f.app + "gone/"));
    EXPECT_FALSE(FolderInRoot(f.app, f.root + "/app2/"));
    EXPECT_FALSE(FolderInRoot(f.app, f.app + "outdir/"));
    // Containment runs one way only: the root's parent is not inside the root.
    EXPECT_FALSE(FolderInRoot(f.app, f.root + "/"));
    // A relative folder resolves to the empty string, which no root contains.
    EXPECT_FALSE(FolderInRoot(f.app, "pages/"));
}

// RelativeTarget resolves current and appDir, joins the chosen name, and gives a
// backslash-separated path relative to appDir, or nullopt when the result falls outside. For
// example, app + "pagelink/" with "a.htm" resolves to app/pages/a.htm and gives "pages\a.htm".
TEST(OpenRules, RelativeTargetIsTakenFromTheResolvedFolder)
{
    Fixture f;
    struct Case {
        std::string appDir;
        std::string current;
        std::string chosen;
        std::optional<std::string> target;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {f.app, f.app, "index.htm", "index.htm"},
        {f.app, f.app + "pages/", "a.htm", "pages\\a.htm"},
        {f.app, f.app + "pages/deep/", "b.htm", "pages\\deep\\b.htm"},
        {f.app, f.app, "pages/deep/b.htm", "pages\\deep\\b.htm"},    // a typed relative path
        {f.app, f.app + "pages/", "deep\\b.htm", "pages\\deep\\b.htm"},
        {f.app, f.app + "pagelink/", "a.htm", "pages\\a.htm"},       // the folder a link leads to
        {f.root + "/app", f.app + "pages/", "a.htm", "pages\\a.htm"},
        {f.app + "pagelink/", f.app + "pages/deep/", "b.htm", "deep\\b.htm"},
        {f.app, f.root + "/app2/", "x.htm", none},   // as long as the program folder, but beside it
        {f.app, f.app + "outdir/", "x.htm", none},   // a folder link out of the program folder
        {f.app, f.root + "/", "secret.htm", none},   // shorter
        {f.app, f.app, "../secret.htm", none},
        {f.app, f.app, "/etc/passwd", none},
        {f.app, f.app, "", none},
        {"/", f.app, "index.htm", f.root.substr(1) + "/app/index.htm"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> want = c.target;
        // With appDir "/" the expected target is built from root, so its slashes must be turned
        // into the backslashes RelativeTarget writes. The other rows are written with backslashes
        // already.
        if (c.appDir == "/" && want) std::replace(want->begin(), want->end(), '/', '\\');
        EXPECT_EQ(RelativeTarget(c.appDir, c.current, c.chosen), want) << c.appDir << " | " << c.current << " | " << c.chosen;
    }
}

TEST(OpenRules, RelativeTargetRefusesAFolderNameItCannotStore)
{
    zt_test::TempDir tmp;
    // The stored target uses backslash as its separator, so this folder name would read back as
    // two components.
    tmp.Write("app/we\\ird/a.htm", "a");
    const std::string app = ResolvedPath(tmp.Path()) + "/app/";
    EXPECT_EQ(RelativeTarget(app, app + "we\\ird/", "a.htm"), std::nullopt);
}

} // namespace
