/*
 * Tests the win launching layer: PosixLauncher runs real programs, command lines are split and
 * quoted, ShellExecute maps outcomes to result codes, desktop applications are listed per MIME
 * type, system actions map to commands, and process names come from a proc-style tree. Tests that
 * hold a FakeLauncher read the commands recorded in its started and ran lists instead of running
 * them. WinTestEnv points HOME and the XDG folders at a temporary folder, so desktop entries are
 * read from files the test writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/FileTypes.h"
#include "platform/win/Launcher.h"
#include "platform/win/Processes.h"
#include "platform/win/Shell.h"
#include "platform/win/SystemActions.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/WinTestEnv.h"

using namespace win;
using Args = std::vector<std::string>;

namespace {

TEST(PosixLauncher, RunsProgramsWithAnArgumentListAndNoShell)
{
    PosixLauncher launcher;
    std::string out;
    // printf receives each string as one argument, so $HOME, backquotes, ; and * reach it
    // unexpanded, which shows no shell is involved.
    EXPECT_EQ(launcher.Run({"printf", "%s|", "a b", "$HOME", "`id`;x", "*"}, &out), 0);
    EXPECT_EQ(out, "a b|$HOME|`id`;x|*|");
    // Run returns the child's exit code, here 3, and -1 when the program cannot be started.
    EXPECT_EQ(launcher.Run({"sh", "-c", "exit 3"}, nullptr), 3);
    EXPECT_EQ(launcher.Run({"zentrel-no-such-program"}, &out), -1);
    // Start reports false both for a missing program and for an empty argument list.
    EXPECT_FALSE(launcher.Start({"zentrel-no-such-program"}, ""));
    EXPECT_FALSE(launcher.Start({}, ""));
}

TEST(PosixLauncher, StartsInTheWorkingFolder)
{
    zt_test::TempDir dir;
    PosixLauncher launcher;
    ASSERT_TRUE(launcher.Start({"touch", "made-here"}, dir.Path()));
    // Start does not wait for the child, so the test polls up to 200 times 10 ms, about two
    // seconds, for the file to appear.
    for (int i = 0; i < 200 && access((dir / "made-here").c_str(), F_OK) != 0; ++i) usleep(10000);
    EXPECT_EQ(access((dir / "made-here").c_str(), F_OK), 0);
}

TEST(CommandLines, TypedCommandLinesSplitWithoutExpansion)
{
    const struct {
        const char* line;
        Args argv;
    } cases[] = {
        {"gedit  notes.txt", {"gedit", "notes.txt"}},
        {"\"/opt/my app/run\" 'a \"b\"' c\\ d", {"/opt/my app/run", "a \"b\"", "c d"}},
        {"echo $HOME; rm -rf x | y", {"echo", "$HOME;", "rm", "-rf", "x", "|", "y"}},
        {"prog \"\" end", {"prog", "", "end"}},
        {"   ", {}},
    };
    // Double quotes, single quotes and backslash escapes group text, repeated blanks collapse and
    // "" stays an empty argument, while $, ; and | remain plain text.
    for (const auto& c : cases) {
        Args argv;
        EXPECT_TRUE(SplitCommandLine(c.line, argv)) << c.line;
        EXPECT_EQ(argv, c.argv) << c.line;
    }
    Args argv;
    // An unclosed quote makes SplitCommandLine return false.
    EXPECT_FALSE(SplitCommandLine("prog \"open", argv));
}

TEST(CommandLines, RegisteredCommandsQuoteProgramAndDocument)
{
    const struct {
        const char* command;
        Args argv;
        const char* quoted;
    } cases[] = {
        {"/opt/zt/ZTMaker %1", {"/opt/zt/ZTMaker", "%1"}, "\"/opt/zt/ZTMaker\" \"%1\""},
        {"/opt/my apps/ZTMaker %1", {"/opt/my apps/ZTMaker", "%1"}, "\"/opt/my apps/ZTMaker\" \"%1\""},
        {"\"/opt/my apps/ZTMaker\" \"%1\"", {"/opt/my apps/ZTMaker", "%1"}, "\"/opt/my apps/ZTMaker\" \"%1\""},
    };
    // In these cases an unquoted program path with a blank still stays one argument, and quoting
    // wraps both program and %1 in double quotes.
    for (const auto& c : cases) {
        Args argv;
        EXPECT_TRUE(SplitRegisteredCommand(c.command, argv)) << c.command;
        EXPECT_EQ(argv, c.argv) << c.command;
        EXPECT_EQ(QuoteRegisteredCommand(c.command), c.quoted);
    }
    // A program that exists ends where its path ends, even unquoted and with blanks.
    zt_test::TempDir dir;
    dir.Write("my app/Z", "");
    Args argv;
    // The path with a blank is cut where the existing file ends, so -x and %1 become separate
    // arguments.
    EXPECT_TRUE(SplitRegisteredCommand(dir / "my app/Z -x %1", argv));
    EXPECT_EQ(argv, (Args{dir / "my app/Z", "-x", "%1"}));
    // A quote in the program path cannot be stored quoted: the command stays as it is.
    EXPECT_EQ(QuoteRegisteredCommand("/opt/a\"b/Z %1"), "/opt/a\"b/Z %1");
}

TEST(ShellExecute, ResultCodesFollowTheDesktop)
{
    zt_test::WinTestEnv env;
    zt_test::FakeLauncher fake;
    const auto& d = env.Dir();
    d.Write("docs/known.txt", "x");
    d.Write("docs/odd.zzz", "x");
    d.MakeDir("docs/sub");
    fake.Mime(d / "docs/known.txt", "text/plain", "vim.desktop");
    fake.Mime(d / "docs/odd.zzz", "application/x-odd", "");

    // A known file opens through xdg-open with its full path, started in the given folder.
    EXPECT_EQ(ShellExecute("open", "known.txt", d / "docs/"), SHELL_SUCCESS);
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].argv, (Args{"xdg-open", d / "docs/known.txt"}));
    EXPECT_EQ(fake.started[0].workDir, d / "docs/");

    // No associated application, a missing file and a missing folder give three different codes,
    // and none starts anything, so the count stays at 1.
    EXPECT_EQ(ShellExecute("edit", "odd.zzz", d / "docs/"), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecute("open", "missing.txt", d / "docs/"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ShellExecute("open", "nofolder/missing.txt", d / "docs/"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(fake.started.size(), 1u);

    // Folders and URLs go to xdg-open unchanged, the query string included.
    EXPECT_EQ(ShellExecute("open", d / "docs/sub/", ""), SHELL_SUCCESS);
    EXPECT_EQ(fake.started.back().argv, (Args{"xdg-open", d / "docs/sub/"}));
    EXPECT_EQ(ShellExecute("open", "https://example.org/a?b=1&c", ""), SHELL_SUCCESS);
    EXPECT_EQ(fake.started.back().argv, (Args{"xdg-open", "https://example.org/a?b=1&c"}));

    // A relative folder: xdg-open starts inside it and gets the file's full path.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The working directory is changed so docs/ resolves inside the temporary folder, and it is
    // restored before any check so a failure cannot leave it changed; the file name beginning with
    // - reaches xdg-open as a full path.
    ASSERT_EQ(::chdir(d.Path().c_str()), 0);
    fake.Mime(d / "docs/-x.txt", "text/plain", "vim.desktop");
    d.Write("docs/-x.txt", "x");
    int relative = ShellExecute("open", "-x.txt", "docs/");
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(relative, SHELL_SUCCESS);
    EXPECT_EQ(fake.started.back().argv, (Args{"xdg-open", d / "docs/-x.txt"}));
    EXPECT_EQ(fake.started.back().workDir, "docs/");

    // When the launcher cannot start xdg-open, ShellExecute reports the file as not found.
    fake.startResult = false;   // xdg-open missing
    EXPECT_EQ(ShellExecute("open", "known.txt", d / "docs/"), ERROR_FILE_NOT_FOUND);
}

TEST(Applications, ListedForATypeAndStartedWithTheFile)
{
    zt_test::WinTestEnv env;
    // Pointing XDG_DATA_DIRS into the temporary folder keeps the machine's own applications out of
    // the list.
    env.Set("XDG_DATA_DIRS", env.Dir().Path() + "/system");
    const auto& d = env.Dir();
    d.Write("home/.local/share/applications/viewer.desktop",
            "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer --open %f\nMimeType=application/x-odd;\n");
    d.Write("home/.local/share/applications/editor.desktop",
            "[Desktop Entry]\nType=Application\nName=Editor\nExec=\"/opt/ed it/ed\" %U\n");
    d.Write("home/.local/share/applications/nofile.desktop", "[Desktop Entry]\nType=Application\nName=Clock\nExec=clock\n");
    d.Write("home/.local/share/applications/hidden.desktop",
            "[Desktop Entry]\nType=Application\nName=Hidden\nExec=h %f\nNoDisplay=true\n");
    // A user entry hides the system entry with the same id.
    d.Write("system/applications/viewer.desktop", "[Desktop Entry]\nType=Application\nName=Old Viewer\nExec=old %f\n");
    d.Write("system/applications/apps.desktop", "[Desktop Entry]\nType=Application\nName=Another\nExec=another\nMimeType=application/x-odd\n");

    std::vector<AppInfo> apps = ApplicationsFor("application/x-odd");
    std::vector<std::string> names;
    for (const auto& a : apps) names.push_back(a.name);
    // Clock takes no file and Hidden has NoDisplay, so neither appears; Editor has no MimeType but
    // is listed after the two that declare the type, and the user Viewer replaces the system one.
    EXPECT_EQ(names, (Args{"Another", "Viewer", "Editor"}));

    // The field code is replaced by the file as one argument, so blanks and $ in the name need no
    // quoting.
    EXPECT_EQ(ApplicationCommand(apps[1], "/d/a b.odd"), (Args{"viewer", "--open", "/d/a b.odd"}));
    EXPECT_EQ(ApplicationCommand(apps[2], "/d/x"), (Args{"/opt/ed it/ed", "/d/x"}));
    EXPECT_EQ(ApplicationCommand(apps[0], "/d/x"), (Args{"another", "/d/x"}));

    zt_test::FakeLauncher fake;
    EXPECT_TRUE(StartApplication(apps[1], "/d/$x.odd"));
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].argv, (Args{"viewer", "--open", "/d/$x.odd"}));
}

TEST(SystemActions, EachActionRunsItsCommandThroughTheLauncher)
{
    zt_test::FakeLauncher fake;
    LauncherSystemActions actions;
    // Actions 2 and 7 are started without waiting, 9 is run and waited for, and 10 adds nothing to
    // either list.
    actions.Perform(2);
    actions.Perform(7);
    actions.Perform(9);
    actions.Perform(10);
    ASSERT_EQ(fake.started.size(), 2u);
    EXPECT_EQ(fake.started[0].argv, (Args{"systemctl", "reboot"}));
    EXPECT_EQ(fake.started[1].argv, (Args{"xset", "dpms", "force", "on"}));
    ASSERT_EQ(fake.ran.size(), 1u);   // the door commands wait
    EXPECT_EQ(fake.ran[0], (Args{"eject", "-t"}));
    // Each action number from 0 to 9 maps to a non-empty command.
    for (uint32_t a = 0; a <= 9; ++a) EXPECT_FALSE(SystemActionCommand(a).empty()) << a;
}

TEST(Processes, NamesComeFromTheProgramOrTheShortName)
{
    zt_test::TempDir proc;
    proc.MakeDir("12");
    ASSERT_EQ(symlink("/usr/bin/Editor", (proc / "12/exe").c_str()), 0);
    proc.Write("12/comm", "Editor\n");
    proc.Write("3/comm", "kworker/0:1\n");
    proc.MakeDir("100");
    ASSERT_EQ(symlink("/usr/bin/Editor (deleted)", (proc / "100/exe").c_str()), 0);
    proc.Write("self/comm", "not a process\n");
    proc.MakeDir("200");   // ended meanwhile
    // Entry 100 has only an exe link ending in (deleted) and still yields Editor, so that suffix
    // is dropped; comm loses its newline, self and the empty 200 are skipped, and names come in
    // numeric order 3, 12, 100.
    EXPECT_EQ(RunningProcessNames(proc.Path()), (Args{"kworker/0:1", "Editor", "Editor"}));

    // This very test is among the real ones.
    Args names = RunningProcessNames();
    // Without an argument the real process table is read, where the test binary appears under its
    // own name.
    EXPECT_NE(std::find(names.begin(), names.end(), "win_launcher_test"), names.end());
}

} // namespace
