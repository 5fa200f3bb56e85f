/*
 * Tests the TUShell functions with a FakeLauncher that records the commands run and the programs
 * started instead of running them, and with ScriptedDialogs, which answer message boxes, input
 * boxes and modal forms from queued answers and record what was asked. Registry results are read
 * back through TRegistry, while the desktop, MIME and icon files are read from the environment's
 * folder. Snapshot and DefaultOf let a test check that a call changed nothing, or tell a missing
 * key from an empty default value.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "common/UMain_Shell.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/DesktopEntry.h"
#include "platform/win/OpenWithDialogQt.h"
#include "platform/win/Registry.h"
#include "platform/win/SystemActions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/WinTestEnv.h"

using namespace win;
using Args = std::vector<std::string>;

namespace {

// Returns "<no key>" when the key is missing, because ReadString on a missing default value would
// return "" as it does for an empty one.
std::string DefaultOf(HKEY root, const std::string& key)
{
    TRegistry reg(root);
    if (!reg.OpenKey(key, false)) return "<no key>";
    return reg.ReadString("");
}

std::string LineOf(const std::string& text, const std::string& key)
{
    // Only a key at the start of a line after the first one matches, and the first match wins.
    size_t p = text.find("\n" + key + "=");
    if (p == std::string::npos) return "<none>";
    // This skips the newline, the key and the equals sign. For example, with text "\nExec=foo\n"
    // and key "Exec" (size 4), p is 0 and b is 6, which gives "foo". With no later newline, find
    // gives npos and substr takes the rest.
    size_t b = p + key.size() + 2;
    return text.substr(b, text.find('\n', b) - b);
}

// Everything in the store and the data folder, path and content.
std::string Snapshot(const zt_test::WinTestEnv& env)
{
    std::string all;
    // Paths ending in '/' are folders and contribute only their path, not content.
    for (const auto& rel : zt_test::ListTree(env.Dir().Path())) {
        all += rel + "\n";
        if (rel.back() != '/') all += env.Dir().Read(rel) + "\n";
    }
    return all;
}

class ShellTest : public ::testing::Test {
protected:
    zt_test::WinTestEnv env;
    // Records what the code under test runs (ran) and starts (started), with each program's argv.
    zt_test::FakeLauncher fake;
};

TEST_F(ShellTest, RegisterFileTypeWritesTheKeysAndTheDesktopFiles)
{
    // A program path with a blank, a quote, a dollar sign and a percent sign.
    const std::string progDir = env.Dir() / "my \"odd\" $HOME 100%";
    env.Dir().Write("my \"odd\" $HOME 100%/ZTMaker", "");
    env.Dir().Write("my \"odd\" $HOME 100%/ZTMaker.png", "PNG");
    const std::string prog = progDir + "/ZTMaker";

    // The last argument allows an existing registration of the extension to be replaced.
    EXPECT_TRUE(TUShell::RegisterFileType(".ztb", "ZT_Maker", "open", prog + " %1", true));
    EXPECT_TRUE(TUShell::SetFileTypeIcon("ZT_Maker", prog + ",0"));

    EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "\\.ztb"), "ZT_Maker");
    EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "\\ZT_Maker\\shell\\open\\command"), prog + " %1");   // a quote cannot be quoted
    EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "\\ZT_Maker\\DefaultIcon"), prog + ",0");

    const std::string data = env.DataHome();
    std::string mime = env.Dir().Read("home/.local/share/mime/packages/zentrel-ztb.xml");
    EXPECT_NE(mime.find("<mime-type type=\"application/x-zentrel-ztb\">"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<glob pattern=\"*.ztb\"/>"), std::string::npos) << mime;
    // The icon name is the type name in lower case.
    EXPECT_NE(mime.find("<icon name=\"zentrel-zt_maker\"/>"), std::string::npos) << mime;

    std::string entry = env.Dir().Read("home/.local/share/applications/zentrel-ZT_Maker.desktop");
    // rfind with position 0 checks that the file starts with this line.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // Inside the quoted program path, each quote and dollar sign is preceded by a doubled
    // backslash and the percent sign is doubled. The split below must give back the unchanged
    // program path.
    EXPECT_EQ(LineOf(entry, "Exec"), "\"" + env.Dir().Path() + "/my \\\\\"odd\\\\\" \\\\$HOME 100%%/ZTMaker\" %f");
    Args argv;
    ASSERT_TRUE(DesktopSplitExec(LineOf(entry, "Exec"), argv));
    EXPECT_EQ(argv, (Args{prog, "%f"}));
    EXPECT_EQ(LineOf(entry, "MimeType"), "application/x-zentrel-ztb;");
    // The icon is the png sharing the program's name in the program's folder, copied into the data
    // home's icon folder.
    EXPECT_EQ(LineOf(entry, "Icon"), data + "/icons/zentrel-zt_maker.png");
    EXPECT_EQ(env.Dir().Read("home/.local/share/icons/zentrel-zt_maker.png"), "PNG");

    // The desktop's databases were updated through the launcher, nothing was started.
    EXPECT_NE(std::find(fake.ran.begin(), fake.ran.end(), Args{"update-mime-database", data + "/mime"}), fake.ran.end());
    EXPECT_TRUE(fake.started.empty());
}

TEST_F(ShellTest, RegisteredCommandQuotesAProgramPathWithBlanks)
{
    env.Dir().Write("my apps/ZTMaker", "");
    const std::string prog = env.Dir() / "my apps/ZTMaker";
    EXPECT_TRUE(TUShell::RegisterFileType(".ztb", "ZT_Maker", "open", prog + " %1", true));
    // A program path with a blank makes the stored command quote both the path and %1. The Exec
    // line quotes only the path and passes %f bare.
    EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "\\ZT_Maker\\shell\\open\\command"), "\"" + prog + "\" \"%1\"");
    std::string entry = env.Dir().Read("home/.local/share/applications/zentrel-ZT_Maker.desktop");
    EXPECT_EQ(LineOf(entry, "Exec"), "\"" + prog + "\" %f");
}

TEST_F(ShellTest, RegisterFileTypeWithoutOverwriteKeepsARegisteredType)
{
    EXPECT_TRUE(TUShell::RegisterFileType(".ztb", "Other_Type", "open", "/usr/bin/other %1", true));
    const std::string before = Snapshot(env);
    // Even though ZT_Maker's command key is missing, nothing is written.
    EXPECT_FALSE(TUShell::RegisterFileType(".ZTB", "ZT_Maker", "open", "/opt/ZTMaker %1", false));
    EXPECT_EQ(Snapshot(env), before);
    EXPECT_FALSE(TRegistry(HKEY_CLASSES_ROOT).KeyExists("\\ZT_Maker"));

    // Overwrite replaces the type of the extension.
    EXPECT_TRUE(TUShell::RegisterFileType(".ztb", "ZT_Maker", "open", "/opt/ZTMaker %1", true));
    EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "\\.ztb"), "ZT_Maker");
    EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "\\ZT_Maker\\shell\\open\\command"), "\"/opt/ZTMaker\" \"%1\"");
}

TEST_F(ShellTest, KeysThatDoNotOpenAreReportedNotWrittenIntoTheRoot)
{
    // CurrentRunToRegistry throws while its key does not exist, and an empty extension makes
    // RegisterFileType throw. Neither call leaves values on the root.
    EXPECT_THROW(TUShell::CurrentRunToRegistry("Zentrel", "/opt/ZTMaker"), ERegistryException);
    EXPECT_THROW(TUShell::RegisterFileType("", "ZT_Maker", "open", "/opt/ZTMaker %1", true), ERegistryException);
    EXPECT_TRUE(TRegistry(HKEY_LOCAL_MACHINE).GetValueNames().empty());
    EXPECT_TRUE(TRegistry(HKEY_CLASSES_ROOT).GetValueNames().empty());

    TRegistry lm(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(lm.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", true));
    EXPECT_TRUE(TUShell::CurrentRunToRegistry("Zentrel", "/opt/ZTMaker"));
    // The name is read in another case, which value names ignore.
    EXPECT_EQ(lm.ReadString("zentrel"), "/opt/ZTMaker");
}

TEST_F(ShellTest, ExecuteFileOpensFoldersAndReportsMissingFiles)
{
    zt_test::ScriptedDialogs dialogs;
    const std::string docs = env.Dir() / "docs/";
    env.Dir().MakeDir("docs/sub");

    // docs ends in a slash. A folder name is opened with a trailing slash, and an empty name opens
    // docs itself.
    TUShell::ExecuteFile(docs, "sub");
    TUShell::ExecuteFile(docs, "");   // an empty name opens the folder itself
    ASSERT_EQ(fake.started.size(), 2u);
    EXPECT_EQ(fake.started[0].argv, (Args{"xdg-open", docs + "sub/"}));
    EXPECT_EQ(fake.started[1].argv, (Args{"xdg-open", docs}));

    // The queued answer closes the error box that the missing file raises, and nothing more is
    // started.
    dialogs.Box(ui::mrOK);
    TUShell::ExecuteFile(docs, "missing.htm");
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].text, "File missing.htm does not exists");
    EXPECT_EQ(dialogs.Asked()[0].icon, ui::BoxIcon::Error);
    EXPECT_EQ(fake.started.size(), 2u);
}

TEST_F(ShellTest, ExecuteFileWithoutAssociationOffersOpenWith)
{
    zt_test::ScriptedDialogs dialogs;
    // Pointing XDG_DATA_DIRS at a missing folder leaves only the home folder's viewer entry to be
    // offered.
    env.Set("XDG_DATA_DIRS", env.Dir().Path() + "/none");
    env.Dir().Write("home/.local/share/applications/viewer.desktop",
                    "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n");
    env.Dir().Write("docs/pic.odd", "x");
    const std::string docs = env.Dir() / "docs/";
    // The empty third argument gives the file type no associated application.
    fake.Mime(docs + "pic.odd", "application/x-odd", "");

    // OK stays disabled until an application is selected. On OK, the viewer is started with the
    // file's path in place of %f.
    dialogs.Modal([](QDialog& form) {
        auto& dlg = dynamic_cast<TOpenWithDialog&>(form);
        EXPECT_EQ(dlg.ListApps->count(), 1);
        EXPECT_FALSE(dlg.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
        dlg.ListApps->setCurrentRow(0);
        EXPECT_TRUE(dlg.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
        return int(ui::mrOK);
    });
    TUShell::ExecuteFile(docs, "pic.odd");
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].argv, (Args{"viewer", docs + "pic.odd"}));

    // Cancel starts nothing.
    dialogs.Modal([](QDialog&) { return int(ui::mrCancel); });
    TUShell::ExecuteFile(docs, "pic.odd");
    EXPECT_EQ(fake.started.size(), 1u);
}

TEST_F(ShellTest, EditFileFailsForEveryResultUpTo32)
{
    zt_test::ScriptedDialogs dialogs;
    env.Dir().Write("docs/a.txt", "x");
    env.Dir().Write("docs/b.odd", "x");
    const std::string docs = env.Dir() / "docs/";
    fake.Mime(docs + "a.txt", "text/plain", "vim.desktop");
    fake.Mime(docs + "b.odd", "application/x-odd", "");

    // Three queued answers, one for each call. The associated file still shows a box with its path
    // and no icon, while the unassociated and the missing file fail.
    dialogs.Box(ui::mrOK).Box(ui::mrOK).Box(ui::mrOK);
    EXPECT_TRUE(TUShell::EditFile(docs, "a.txt"));
    EXPECT_FALSE(TUShell::EditFile(docs, "b.odd"));      // no association
    EXPECT_FALSE(TUShell::EditFile(docs, "gone.txt"));   // missing file
    ASSERT_EQ(dialogs.Asked().size(), 3u);
    EXPECT_EQ(dialogs.Asked()[0].text, docs + "a.txt");
    EXPECT_EQ(dialogs.Asked()[0].icon, ui::BoxIcon::None);
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].argv, (Args{"xdg-open", docs + "a.txt"}));
}

TEST_F(ShellTest, ExploreLinkHandsTheAddressToTheDesktop)
{
    // The address goes to xdg-open as one unchanged argument, with & and ? kept.
    TUShell::ExploreLink("http://www.example.com/zentrel?a=1&b=2");
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].argv, (Args{"xdg-open", "http://www.example.com/zentrel?a=1&b=2"}));
}

TEST_F(ShellTest, RunDlgStartsTheTypedCommandWithoutAShell)
{
    zt_test::ScriptedDialogs dialogs;
    // The quoted words become one argument, and $HOME;reboot stays literal text, as no shell
    // expands it.
    dialogs.Input(true, "gedit \"my notes.txt\" $HOME;reboot");
    TUShell::RunDlg();
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].caption, "RUN");
    EXPECT_EQ(dialogs.Asked()[0].text, "Command line:");
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].argv, (Args{"gedit", "my notes.txt", "$HOME;reboot"}));

    // A cancelled input box starts nothing.
    dialogs.Input(false, "ignored");
    TUShell::RunDlg();
    EXPECT_EQ(fake.started.size(), 1u);

    // A failing start is reported in a box that names the command.
    fake.startResult = false;
    dialogs.Input(true, "nosuchprogram").Box(ui::mrOK);
    TUShell::RunDlg();
    EXPECT_EQ(dialogs.Asked().back().text, "Cannot run nosuchprogram");
}

TEST_F(ShellTest, SysExecuteGoesToTheBackendAndIgnoresActionsAbove9)
{
    // The recorder replaces the actions backend. The previous backend returned by SetSystemActions
    // is restored afterwards.
    struct Recorder : ISystemActions {
        std::vector<uint32_t> done;
        void Perform(uint32_t a) override { done.push_back(a); }
    } rec;
    ISystemActions* old = SetSystemActions(&rec);
    EXPECT_TRUE(TUShell::SysExecute(4));
    // Action 10 and the largest value reach no backend, yet the call still returns true.
    EXPECT_TRUE(TUShell::SysExecute(10));
    EXPECT_TRUE(TUShell::SysExecute(0xFFFFFFFFu));
    SetSystemActions(old);
    EXPECT_EQ(rec.done, std::vector<uint32_t>{4});
    EXPECT_TRUE(fake.started.empty());
}

TEST_F(ShellTest, ProcessListAppendsLowerCaseNames)
{
    rtl::TStringList list;
    list.Add("FIRST");
    // The existing entry stays first, and running processes are appended in lower case, including
    // this test program.
    TUShell::ProcessList(list);
    ASSERT_GT(list.Count(), 1);
    EXPECT_EQ(list[0], "FIRST");
    EXPECT_NE(list.IndexOf("win_shell_qtest"), -1);
    for (int i = 1; i < list.Count(); ++i) EXPECT_EQ(list[i], rtl::LowerCase(list[i]));
}

TEST_F(ShellTest, AppHideTakesTheWindowsOffTheTaskbar)
{
    // AppHide must set Qt::Tool on a shown top-level window while leaving it visible.
    QWidget window;
    window.show();
    TUShell::AppHide();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
