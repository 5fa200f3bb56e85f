// Install's window and its install sequence on a private HOME, XDG folders, registry store
// and Windows folder.
#include "setup/install/UF_Main.h"

#include "common/UC_RscPack.h"
#include "common/UC_UnInstall_Execute.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MessageSink.h"
#include "platform/ui/Application.h"
#include "platform/win/Registry.h"
#include "setup/install/InstallPack.h"
#include "setup/install/LetterCase.h"
#include "tests/setup/SetupTestEnv.h"
#include "tests/support/RawPack.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;
using zt_test::ScriptedDialogs;
using zt_test::SetupEnv;

namespace {

// The uninstall key under HKEY_LOCAL_MACHINE, made of UninstallKeyPrefix and the product's name;
// Expected's last three log lines and ProductKeyExists both use it.
const std::string UKey = std::string(UninstallKeyPrefix) + "Zentrel Browser";

// Writes packs with a password, as an archive's maker would.
class TPasswordPack : public TRscPackCustom {
public:
    using TRscPackCustom::TRscPackCustom;
    // Every password this pack asks for is the fixed text "Secret", and TransformPassword passes
    // it on unchanged. PasswordProtectedArchive must therefore type exactly "Secret", with its
    // capital S, to get through.
    void GetPassword(bool, std::string& Password) override { Password = "Secret"; }
    void TransformPassword(const std::string& Password, std::string& Result) override { Result = Password; }
};

// Builds a pack of type TPack in the given mode from the folder, with a '/' added after it, and
// saves it to file. The default mode is rpmBuildLogged;
// ArchiveWithoutLoggingModeIsLoggedAllTheSame passes rpmBuild instead. Expected lists
// help/help.htm from stage/help, so the folders under folder end up in the pack as well.
template <class TPack = TRscPackCustom>
void WritePack(const std::string& folder, const std::string& file, TRscPackMode mode = rpmBuildLogged)
{
    TPack pack;
    pack.SetMode(mode);
    pack.ItemControl().AddDir(folder + "/", true);
    pack.SaveToFile(file);
}

// Splits text at each CRLF pair; a bare '\n' does not split. For "a\r\nb\r\n", start 0 finds end 1
// and gives "a", then start 3 finds end 4 and gives "b", then start 6 equals the size and the loop
// stops. A trailing CRLF therefore adds no empty line, "a\r\n\r\nb" gives "a", "" and "b", and
// empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        // When no CRLF was left, end is the size and start passes it by 2, which ends the loop.
        start = end + 2;
    }
    return out;
}

// For its lifetime every target ignores letter case, as a FAT drive does.
struct CaseIgnoringTarget : zt_test::ScopedHook<TIgnoresCaseFn> {
    // The lambda ignores the path it is given, so every path answers true, including folders not
    // yet made. Tests hold this in a std::optional that is emplaced only for the cases that need
    // it, and it goes at the end of each loop round.
    CaseIgnoringTarget() : ScopedHook(SetIgnoresCaseFunction, [](const std::string&) { return true; }) {}
};

// Only the owner's execute bit is checked. A missing file fails stat and gives false.
bool Executable(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

// The product folder that Install runs from: the archive and the uninstaller.
class InstallRun : public ::testing::Test {
protected:
    // Lays out the product folder that TForm1 is made from. The stage tree becomes the archive,
    // and product/ holds that archive beside the uninstaller. source keeps its trailing '/', so
    // source + "Uninstall_ZTB" in FailedUninstallerCopyIsAnError names the uninstaller. inst is
    // the default folder that WindowAsCreated expects the form to offer.
    void SetUp() override
    {
        // Message boxes go through the dialog sink for the whole test. TearDown clears it with an
        // empty sink so no later test inherits it.
        ui::InstallDialogMessageSink();
        const auto& d = env.Dir();
        d.Write("stage/ZTMaker", "maker program");
        d.Write("stage/ZTBrowser", "browser program");
        d.Write("stage/setup.htm", "<html>setup</html>");
        d.Write("stage/help/help.htm", "<html>help</html>");
        d.Write("stage/zentrel.png", "picture");
        d.Write("product/Uninstall_ZTB", "uninstaller program");
        source = d / "product/";
        archive = d / "product/data.arh";
        // The pack holds ZTMaker, ZTBrowser, setup.htm, zentrel.png and help/help.htm, and these
        // are what ArchiveLines lists under inst.
        WritePack(d / "stage", archive);
        inst = env.ProgramFiles() + "/ZTB_1.0";
        log = inst + "/uinst.log";
        uninstaller = env.Windows() + "/Uninstall_ZTB";
    }
    void TearDown() override { rtl::SetMessageSink({}); }

    // The lines the archive's table adds to the log. The installation folder and its help folder
    // come first. Then come the files, with the top-level names in byte order (capitals first)
    // before the file in help.
    std::vector<std::string> ArchiveLines() const
    {
        return {"[DelDir]%" + inst, "[DelDir]%" + inst + "/help", "[DelFile]%" + inst + "/ZTBrowser",
                "[DelFile]%" + inst + "/ZTMaker", "[DelFile]%" + inst + "/setup.htm",
                "[DelFile]%" + inst + "/zentrel.png", "[DelFile]%" + inst + "/help/help.htm"};
    }
    // The log of an installation; fresh: the first one, which makes the parents of the
    // installation folder and our Quick Launch folder (the desktop folder exists; the programs
    // folder is never logged).
    std::vector<std::string> Expected(bool desktop, bool quick, bool start, bool fresh = true) const
    {
        // The log's first entry deletes the log itself.
        std::vector<std::string> l = {"[DelFile]%" + log};
        // A first installation makes the folder under ~/.local/share and the ProgramFiles folder
        // on its way to inst, so it logs both. A repeat finds them already there and logs neither.
        if (fresh) {
            l.push_back("[DelDir]%" + env.Home() + "/.local/share/zentrel");
            l.push_back("[DelDir]%" + env.ProgramFiles());
        }
        for (const std::string& s : ArchiveLines()) l.push_back(s);
        // The uninstaller's question and closing words sit between the archive lines and the
        // launcher lines.
        l.push_back("[UImes 1]%Do you really want to uninstall Zentrel Browser ?");
        l.push_back("[UImes 2]%Uninstall completed.");
        if (desktop) {
            l.push_back("[DelFile]%" + env.Desktop() + "/ZTMaker ShortCut.desktop");
            l.push_back("[DelFile]%" + env.Desktop() + "/ZTBrowser ShortCut.desktop");
        }
        if (quick) {
            // Only a first installation makes the Quick Launch folder. A second one finds it and
            // logs just the two launchers.
            if (fresh) l.push_back("[DelDir]%" + env.QuickLaunch());
            l.push_back("[DelFile]%" + env.QuickLaunch() + "/ZTMaker ShortCut.desktop");
            l.push_back("[DelFile]%" + env.QuickLaunch() + "/ZTBrowser ShortCut.desktop");
        }
        if (start) {
            // The group ends in '/'. The expected order puts the maker's launcher first, then the
            // group folder, then the browser's and the uninstall launchers.
            const std::string group = env.Programs() + "/Zentrel Browser/";
            l.push_back("[DelFile]%" + group + "ZTMaker ShortCut.desktop");
            l.push_back("[DelDir]%" + group);
            l.push_back("[DelFile]%" + group + "ZTBrowser ShortCut.desktop");
            l.push_back("[DelFile]%" + group + "Uninstall.desktop");
        }
        // The registry entries close the log: the two values first, then the key that held them.
        l.push_back("[DelValue]%HKEY_LM%" + UKey + "%DisplayName");
        l.push_back("[DelValue]%HKEY_LM%" + UKey + "%UninstallString");
        l.push_back("[DelKey]%HKEY_LM%" + UKey);
        return l;
    }
    // Installs with the given choices and answers every box with OK; the last box's text.
    std::string RunInstall(bool start, bool quick, bool desktop)
    {
        install::TForm1 form(source);
        form.CB1->setChecked(start);
        form.CB2->setChecked(quick);
        form.CB3->setChecked(desktop);
        // A single OK answer is queued, enough for the closing box. Asked() records every dialog
        // shown, in order.
        ScriptedDialogs dialogs;
        dialogs.Box(ui::mrOK);
        form.Button5Click();
        return dialogs.Asked().empty() ? std::string() : dialogs.Asked().back().text;
    }
    bool ProductKeyExists() const { return win::TRegistry(win::HKEY_LOCAL_MACHINE).KeyExists(UKey); }
    // The desktop and programs folders exist in the test environment and must stay empty. The
    // Quick Launch folder is made only by an installation, so it must not exist at all.
    void ExpectNothingInstalled() const
    {
        EXPECT_FALSE(fs::exists(inst));
        EXPECT_TRUE(zt_test::ListTree(env.Desktop()).empty());
        EXPECT_TRUE(zt_test::ListTree(env.Programs()).empty());
        EXPECT_FALSE(fs::exists(env.QuickLaunch()));
        EXPECT_FALSE(fs::exists(uninstaller));
        EXPECT_FALSE(ProductKeyExists());
    }
    // The state before and after an installation: controls enabled, progress bar hidden, location
    // box shown. isVisibleTo(&form) judges visibility against the form itself, so this works on a
    // form that was never shown.
    static void ExpectChoosingState(install::TForm1& form)
    {
        EXPECT_TRUE(form.Button6->isEnabled());
        EXPECT_TRUE(form.CB1->isEnabled());
        EXPECT_FALSE(form.PB->isVisibleTo(&form));
        EXPECT_TRUE(form.BLoc->isVisibleTo(&form));
    }

    SetupEnv env;
    std::string source, archive, inst, log, uninstaller;
};

} // namespace

// The defaults: start menu and Quick Launch on, desktop off, and inst offered without being made.
TEST_F(InstallRun, WindowAsCreated)
{
    install::TForm1 form(source);
    EXPECT_EQ(form.windowTitle().toStdString(), "Zentrel Browser installation");
    EXPECT_EQ(form.size(), QSize(500, 376));
    EXPECT_EQ(form.InstallDir, inst);
    EXPECT_EQ(form.BLoc->text().toStdString(), inst);
    EXPECT_EQ(form.SourceDir, source);
    EXPECT_TRUE(form.CB1->isChecked());
    EXPECT_TRUE(form.CB2->isChecked());
    EXPECT_FALSE(form.CB3->isChecked());
    EXPECT_EQ(form.CB1->text(), "Add to start menu.");
    EXPECT_EQ(form.CB2->text(), "Add to Quick Launch.");
    EXPECT_EQ(form.CB3->text(), "Desktop shortcut.");
    EXPECT_EQ(form.Label1->text(), "Location :");
    EXPECT_EQ(form.Button4->text(), ". . .");
    EXPECT_EQ(form.Button5->text(), "Install");
    EXPECT_EQ(form.Button6->text(), "Exit");
    EXPECT_TRUE(form.BLoc->isReadOnly());
    EXPECT_EQ(form.PanelColor, QColor(159, 175, 229));
    EXPECT_EQ(form.BLoc->palette().color(QPalette::Base), QColor(189, 205, 255));
    EXPECT_EQ(form.Panel2->palette().color(QPalette::Window), QColor(159, 175, 229));
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 180, 500, 101));
    EXPECT_EQ(form.PB->geometry(), QRect(15, 35, 366, 26));
    EXPECT_EQ(form.Button5->geometry(), QRect(5, 41, 61, 25));
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(500, 376));
    EXPECT_EQ(form.findChild<QLineEdit*>("BLoc"), form.BLoc);
    ExpectChoosingState(form);
    EXPECT_FALSE(fs::exists(inst));   // the default folder is not created before installing

    // The installing state. Exit and the choices are disabled while Install stays enabled, so a
    // second click still reaches Button5Click; SecondClickWhileRunningDoesNothing shows that it is
    // then ignored.
    form.EnableControls(false);
    EXPECT_FALSE(form.Button6->isEnabled());
    EXPECT_FALSE(form.CB3->isEnabled());
    EXPECT_TRUE(form.Button5->isEnabled());
    EXPECT_TRUE(form.PB->isVisibleTo(&form));
    EXPECT_FALSE(form.Label1->isVisibleTo(&form));
    EXPECT_FALSE(form.Button4->isVisibleTo(&form));
}

TEST_F(InstallRun, DefaultChoices)
{
    // A file in the product folder that is in neither the archive nor the uninstaller's place. It
    // gets no log line, since Expected lists only the archive's entries.
    env.Dir().Write("product/ignored", "");
    // An uninstaller that records the arguments it is started with.
    const std::string fakeUninstaller = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ZT_ARGS_OUT\"\n";
    env.Dir().Write("product/Uninstall_ZTB", fakeUninstaller);
    install::TForm1 form(source);
    std::vector<int> progress;
    QObject::connect(form.PB, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    form.Button5Click();
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].text, "Install completed.");

    // The defaults give Expected(false, true, true): no desktop launchers, Quick Launch and start
    // menu on.
    EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(false, true, true));
    EXPECT_EQ(zt_test::ReadFile(inst + "/help/help.htm"), "<html>help</html>");
    EXPECT_TRUE(Executable(inst + "/ZTMaker"));
    EXPECT_TRUE(Executable(inst + "/ZTBrowser"));
    // The uninstaller is copied into the Windows folder with its content as it was and made
    // executable.
    EXPECT_EQ(zt_test::ReadFile(uninstaller), fakeUninstaller);
    EXPECT_TRUE(Executable(uninstaller));

    win::TRegistry reg(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(UKey, false));
    EXPECT_EQ(reg.ReadString("DisplayName"), "Zentrel Browser");
    // The stored command, run by a POSIX shell, starts the uninstaller with "#uninstall" and
    // the log.
    const std::string args = env.Dir() / "args.txt";
    // Set before std::system so that the shell running the stored command, and the script it
    // starts, inherit it. It is unset after so later tests do not.
    setenv("ZT_ARGS_OUT", args.c_str(), 1);
    EXPECT_EQ(std::system(reg.ReadString("UninstallString").c_str()), 0);
    unsetenv("ZT_ARGS_OUT");
    // Exactly two arguments reach the uninstaller: "#uninstall" and the log's full path.
    EXPECT_EQ(zt_test::ReadFile(args), "#uninstall\n" + log + "\n");

    // Launchers start the program by its full path and run in the installation folder. The
    // uninstall launcher passes the same two arguments as the registry's command.
    zt_test::DesktopFile maker = zt_test::ReadDesktopFile(env.QuickLaunch() + "/ZTMaker ShortCut.desktop");
    EXPECT_EQ(maker.exec, (std::vector<std::string>{inst + "/ZTMaker"}));
    EXPECT_EQ(maker.keys["Path"], inst);
    EXPECT_EQ(maker.keys["Name"], "ZTMaker ShortCut");
    zt_test::DesktopFile un = zt_test::ReadDesktopFile(env.Programs() + "/Zentrel Browser/Uninstall.desktop");
    EXPECT_EQ(un.exec, (std::vector<std::string>{uninstaller, "#uninstall", log}));
    EXPECT_EQ(un.keys["Path"], inst);

    // 13 steps and the archive's fractions; the bar ends where the steps leave it.
    ASSERT_FALSE(progress.empty());
    // The bar's first value is 1, from the first of the install steps. No value may exceed 100.
    for (int v : progress) EXPECT_LE(v, 100);
    EXPECT_EQ(progress.front(), 1);
    ExpectChoosingState(form);
}

// Desktop launchers only. The second round passes fresh = false because the parents of inst
// already exist, and it shows that the log is rewritten, not appended to.
TEST_F(InstallRun, DesktopOnlyAndNoBox)
{
    {
        EXPECT_EQ(RunInstall(false, false, true), "Install completed.");
        EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(true, false, false));
        EXPECT_EQ(zt_test::ReadDesktopFile(env.Desktop() + "/ZTBrowser ShortCut.desktop").exec,
                  (std::vector<std::string>{inst + "/ZTBrowser"}));
    }
    {
        // Installing again: the old log is replaced, not added to.
        EXPECT_EQ(RunInstall(false, false, false), "Install completed.");
        EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(false, false, false, false));
        // An installation with fewer choices still leaves the uninstaller and the uninstall key in
        // place.
        EXPECT_TRUE(fs::exists(uninstaller));
        EXPECT_TRUE(ProductKeyExists());
    }
}

TEST_F(InstallRun, ArchiveWithoutLoggingModeIsLoggedAllTheSame)
{
    // The same stage packed in rpmBuild mode must still produce the full log.
    WritePack(env.Dir() / "stage", archive, rpmBuild);
    install::TForm1 form(source);
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    form.Button5Click();
    EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(false, true, true));
}

// Sixty extra pages make many archive fractions. The names p100 to p159 all have three digits.
TEST_F(InstallRun, ProgressNeverPassesHundred)
{
    for (int i = 0; i < 60; ++i) env.Dir().Write("stage/pages/p" + std::to_string(100 + i) + ".htm", "p");
    WritePack(env.Dir() / "stage", archive);
    install::TForm1 form(source);
    std::vector<int> progress;
    QObject::connect(form.PB, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    form.Button5Click();
    ASSERT_FALSE(progress.empty());
    for (int v : progress) EXPECT_LE(v, 100);
    // Each value stays at or below 100 and the last is exactly 100. A 0 shows the archive's own
    // fraction restarting the bar at its first file.
    EXPECT_EQ(progress.back(), 100);
    // The archive's fractions set the bar, starting from 0 at the first file.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0), progress.end());
}

// Three tries on one password-protected pack, each with a new form and new dialogs.
TEST_F(InstallRun, PasswordProtectedArchive)
{
    WritePack<TPasswordPack>(env.Dir() / "stage", archive);
    {
        // Wrong (differs in case only): told once, and nothing is installed.
        install::TForm1 form(source);
        ScriptedDialogs dialogs;
        // The wrong answer differs from "Secret" in case only, so the comparison keeps letter
        // case. Two dialogs follow: the masked input, then "Password wrong".
        dialogs.Input(true, "secret").Box(ui::mrOK);
        form.Button5Click();
        ASSERT_EQ(dialogs.Asked().size(), 2u);
        EXPECT_EQ(dialogs.Asked()[0].kind, zt_test::DialogKind::InputQuery);
        EXPECT_EQ(dialogs.Asked()[0].caption, "Enter password");
        EXPECT_TRUE(dialogs.Asked()[0].masked);
        EXPECT_EQ(dialogs.Asked()[1].text, "Password wrong");
        ExpectNothingInstalled();
        ExpectChoosingState(form);
    }
    {
        // Cancel compares the empty text and is refused the same way.
        install::TForm1 form(source);
        ScriptedDialogs dialogs;
        // Input(false) cancels the password dialog; the empty text it leaves is refused like a
        // wrong password.
        dialogs.Input(false).Box(ui::mrOK);
        form.Button5Click();
        ExpectNothingInstalled();
    }
    {
        install::TForm1 form(source);
        ScriptedDialogs dialogs;
        dialogs.Input(true, "Secret").Box(ui::mrOK);
        form.Button5Click();
        EXPECT_EQ(dialogs.Asked().back().text, "Install completed.");
        EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(false, true, true));
        // The typed password must not appear anywhere in the log.
        EXPECT_EQ(zt_test::ReadFile(log).find("Secret"), std::string::npos);
    }
}

TEST_F(InstallRun, ArchiveThatIsNoPackInstallsNothing)
{
    // 200 bytes that begin "not a pack" and are zeros after. Together with "short" and an empty
    // file, each gives the one "not a valid archive" box.
    std::string junk(200, '\0');
    junk.replace(0, 10, "not a pack");
    for (const std::string& content : {junk, std::string("short"), std::string()}) {
        zt_test::WriteFile(archive, content);
        install::TForm1 form(source);
        ScriptedDialogs dialogs;
        dialogs.Box(ui::mrOK);
        form.Button5Click();
        ASSERT_EQ(dialogs.Asked().size(), 1u);
        EXPECT_EQ(dialogs.Asked()[0].text, "Resource file is not a valid archive");
        ExpectNothingInstalled();
        ExpectChoosingState(form);
    }
    // A damaged archive is refused with its error before anything is written.
    WritePack(env.Dir() / "stage", archive);
    std::string whole = zt_test::ReadFile(archive);
    // A valid pack with its last 5 bytes cut off. It opens far enough to throw rtl::Exception out
    // of Button5Click, and still nothing is written.
    zt_test::WriteFile(archive, whole.substr(0, whole.size() - 5));
    install::TForm1 form(source);
    ScriptedDialogs dialogs;
    EXPECT_THROW(form.Button5Click(), rtl::Exception);
    ExpectNothingInstalled();
    ExpectChoosingState(form);
}

TEST_F(InstallRun, MissingArchiveEndsInstall)
{
    fs::remove(archive);
    install::TForm1 form(source);
    // Shown first, so that the isVisible check below can see that a missing archive closes the
    // window.
    form.show();
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    form.Button5Click();
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].text, "Resource file not found");
    EXPECT_FALSE(form.isVisible());
    ExpectNothingInstalled();
}

TEST_F(InstallRun, FailedUninstallerCopyIsAnError)
{
    // Removing the product's uninstaller makes its copy fail. EFOpenError leaves Button5Click, no
    // closing box is shown, and no uninstall key is written.
    fs::remove(source + "Uninstall_ZTB");
    install::TForm1 form(source);
    ScriptedDialogs dialogs;
    EXPECT_THROW(form.Button5Click(), rtl::EFOpenError);
    EXPECT_TRUE(dialogs.Asked().empty());   // no "Install completed."
    EXPECT_FALSE(ProductKeyExists());
    ExpectChoosingState(form);
}

TEST_F(InstallRun, SecondClickWhileRunningDoesNothing)
{
    install::TForm1 form(source);
    int nested = 0;
    // The nested counter lets only the first progress update click again, inside the running
    // install. Exactly one box and an unchanged log show that the nested click did nothing.
    QObject::connect(form.PB, &QProgressBar::valueChanged, [&](int) {
        if (nested++ == 0) form.Button5Click();
    });
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    form.Button5Click();
    EXPECT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(false, true, true));
}

TEST_F(InstallRun, InstallFolderChoice)
{
    install::TForm1 form(source);
    ScriptedDialogs dialogs;
    // A cancelled folder dialog leaves InstallDir as it was.
    dialogs.Folder(false);
    form.Button4Click();
    EXPECT_EQ(form.InstallDir, inst);

    const std::string apps = env.Dir() / "Apps";
    // "/ZTB_1.0" is added to the chosen folder, the result is made at once, and it is shown in the
    // location box.
    dialogs.Folder(true, apps);
    form.Button4Click();
    EXPECT_EQ(dialogs.Asked().back().caption, "install_directory_folder/ZTB_1.0");
    EXPECT_EQ(form.InstallDir, apps + "/ZTB_1.0");
    EXPECT_EQ(form.BLoc->text().toStdString(), apps + "/ZTB_1.0");
    EXPECT_TRUE(fs::is_directory(apps + "/ZTB_1.0"));

    // "ZTB_1.0" is always added; a folder that cannot take it is refused.
    env.Dir().Write("blocker", "file");
    // blocker is a file, so blocker/ZTB_1.0 cannot be made. The refusal box shows and InstallDir
    // keeps its earlier value.
    dialogs.Folder(true, env.Dir() / "blocker").Box(ui::mrOK);
    form.Button4Click();
    EXPECT_EQ(dialogs.Asked().back().text, "Cannot install to this path.\n\rPlease choose another one.");
    EXPECT_EQ(form.InstallDir, apps + "/ZTB_1.0");
}

TEST_F(InstallRun, ArchiveHoldingAFileInstallWritesItselfIsRefused)
{
    // Where the Windows folder lies inside the installation folder, the uninstaller's copy is
    // one of Install's own files there too. An installation folder reached through a symbolic
    // link is the folder it leads to.
    const std::string linked = env.Dir() / "linked/ZTB_1.0";
    // real is reached through the link linked. Each refused case must leave real empty, so nothing
    // was written through the link.
    fs::create_directories(env.Dir() / "real");
    fs::create_directory_symlink(env.Dir() / "real", env.Dir() / "linked");
    const struct {
        std::string item;   // under the staging folder; a trailing '/' makes a folder
        bool windowsInside;
        bool throughLink;
        bool ignoringCase = false;   // the target ignores letter case
    } refused[] = {
        {"uinst.log", false, false},                // would rewrite the log while it is written
        {"UINST.LOG", false, false, true},          // the same file on a drive that ignores letter case
        {"uinst.log/", false, false},               // a folder in the log's place
        {"win/Uninstall_ZTB", true, false},         // the uninstaller's copy
        {"WIN/uninstall_ztb", true, false, true},
        {"win", true, false},                       // a file in the place of the uninstaller's folder
        {"uinst.log", false, true},
        {"win/Uninstall_ZTB", true, true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.item + (c.throughLink ? " through a link" : "") + (c.ignoringCase ? " ignoring case" : ""));
        std::optional<CaseIgnoringTarget> ignoring;
        if (c.ignoringCase) ignoring.emplace();
        // Each case gets its own copy of the stage, named by its index (&c - refused), so the
        // items added by earlier cases stay out of it.
        const std::string stage = env.Dir() / ("stage-" + std::to_string(&c - refused));
        fs::copy(env.Dir() / "stage", stage, fs::copy_options::recursive);
        if (c.item.back() == '/') fs::create_directories(stage + "/" + c.item);
        else zt_test::WriteFile(stage + "/" + c.item, "[DelFile]%/home/someone/precious\r\n");
        WritePack(stage, archive);
        const std::string dir = c.throughLink ? linked : inst;
        // The Windows folder is moved inside the installation folder before the form is made. It
        // is put back right after the click and before the ASSERT, so a failing case does not
        // leave it pointing inside.
        if (c.windowsInside) setenv("ZENTREL_WINDOWS_DIR", (dir + "/win").c_str(), 1);
        install::TForm1 form(source);
        // Set directly rather than through the browse dialog, so that the path through the link is
        // used as it stands.
        form.InstallDir = dir;
        ScriptedDialogs dialogs;
        dialogs.Box(ui::mrOK);
        form.Button5Click();
        setenv("ZENTREL_WINDOWS_DIR", env.Windows().c_str(), 1);
        ASSERT_EQ(dialogs.Asked().size(), 1u);
        EXPECT_NE(dialogs.Asked()[0].text.find("a file that Install writes itself"), std::string::npos)
            << dialogs.Asked()[0].text;
        ExpectNothingInstalled();
        EXPECT_TRUE(zt_test::ListTree(env.Dir() / "real").empty());
        ExpectChoosingState(form);
    }
    // The same names deeper down, beside the Windows folder elsewhere, or in other letter cases
    // on a target that keeps them apart (this machine's), are ordinary files.
    env.Dir().Write("stage/help/uinst.log", "x");
    env.Dir().Write("stage/Uninstall_ZTB", "x");
    env.Dir().Write("stage/UINST.LOG", "y");
    WritePack(env.Dir() / "stage", archive);
    // Start menu and Quick Launch on, desktop off. The log still begins with its own entry and is
    // not replaced by the archive's help/uinst.log.
    EXPECT_EQ(RunInstall(true, true, false), "Install completed.");
    EXPECT_EQ(zt_test::ReadFile(inst + "/help/uinst.log"), "x");
    EXPECT_EQ(zt_test::ReadFile(inst + "/UINST.LOG"), "y");
    EXPECT_EQ(Lines(zt_test::ReadFile(log)).front(), "[DelFile]%" + log);
}

// An archive that holds a file where it also holds a folder, however the folder is spelt,
// is refused before anything is written: no file, no log, no launcher, no uninstall entry.
// Names that differ in letter case are one place on a target that ignores case, and two that
// install side by side on one that keeps cases apart (this machine's).
TEST_F(InstallRun, ArchiveHoldingAFileAndAFolderAtOnePlaceIsRefused)
{
    using zt_test::RawItem;
    // The packed root is "C:\src" (Key 6); each case adds folders after it and files.
    const struct {
        const char* name;
        std::vector<std::string> folders;   // relative folders as stored, after the root
        std::vector<RawItem> items;
        std::string clash;                  // under the installation folder; empty: installs
        bool ignoringCase = false;          // the target ignores letter case
    } cases[] = {
        {"a file beside a folder below its name", {"\\x\\y"}, {{"x", 0, "f"}}, "x"},
        {"the folder spelt with '/'", {"/x/y"}, {{"x", 0, "f"}}, "x"},
        {"the folder without its leading separator", {"x\\y"}, {{"x", 0, "f"}}, "x"},
        {"the folder itself", {"\\x"}, {{"x", 0, "f"}}, "x"},
        {"a folder deeper in the table", {"\\a", "\\b", "\\a\\x\\y"}, {{"keep", 1, "k"}, {"x", 1, "f"}}, "a/x"},
        {"the file in a folder spelt otherwise", {"/a", "\\a\\x"}, {{"x", 1, "f"}}, "a/x"},
        {"names in other letter cases", {"\\X\\y"}, {{"x", 0, "f"}, {"X", 0, "g"}}, "X"},
        {"only a letter case apart", {"\\X\\y"}, {{"x", 0, "f"}}, ""},
        {"only a letter case apart, on a target that ignores case", {"\\X\\y"}, {{"x", 0, "f"}}, "x", true},
        {"a longer name", {"\\x\\y"}, {{"xy", 0, "f"}, {"y", 1, "g"}}, ""},
    };
    // ProgramFiles is cleared each round, so a case that installed leaves nothing behind. The pack
    // is written raw, because a real folder tree cannot hold a file and a folder under one name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<CaseIgnoringTarget> ignoring;
        if (c.ignoringCase) ignoring.emplace();
        fs::remove_all(env.ProgramFiles());
        zt_test::RawPack raw;
        raw.dirs.push_back({"6", "C:\\src"});
        for (const std::string& f : c.folders) raw.dirs.push_back({"6", "C:\\src" + f});
        raw.items = c.items;
        zt_test::WriteFile(archive, raw.Bytes());
        install::TForm1 form(source);
        // With CB1 and CB3 on, and CB2 on by default, a refused archive would have launchers made
        // in all three places. ExpectNothingInstalled checks that none were made.
        form.CB1->setChecked(true);
        form.CB3->setChecked(true);
        ScriptedDialogs dialogs;
        dialogs.Box(ui::mrOK);
        form.Button5Click();
        ASSERT_EQ(dialogs.Asked().size(), 1u);
        // A case that installs is undone by hand: launchers, Quick Launch folder, uninstaller and
        // uninstall key. That way the next refused case can expect nothing installed.
        if (c.clash.empty()) {
            EXPECT_EQ(dialogs.Asked()[0].text, "Install completed.");
            EXPECT_TRUE(ProductKeyExists());
            fs::remove_all(env.Desktop());
            fs::create_directories(env.Desktop());
            fs::remove_all(env.Programs());
            fs::create_directories(env.Programs());
            fs::remove_all(env.QuickLaunch());
            fs::remove(uninstaller);
            win::TRegistry(win::HKEY_LOCAL_MACHINE).DeleteKey(UKey);
            continue;
        }
        // The box names the clashing place by its full path under inst.
        EXPECT_EQ(dialogs.Asked()[0].text, "Resource file cannot be installed: it holds " + inst + "/" + c.clash +
                                               " both as a file and as a folder.");
        ExpectNothingInstalled();
        ExpectChoosingState(form);
    }
}

TEST_F(InstallRun, SecondInstallIntoTheSameFolderStopsAndWritesNothing)
{
    install::TForm1 first(source);
    install::TForm1 second(source);
    ScriptedDialogs dialogs;
    // Two OK answers are queued: the second form's refusal comes first, the first form's
    // completion after.
    dialogs.Box(ui::mrOK).Box(ui::mrOK);
    std::vector<std::string> logWhenSecondRan;
    bool started = false;
    // The second Install starts while the first one extracts its archive.
    QObject::connect(first.PB, &QProgressBar::valueChanged, [&](int) {
        // Runs the second install once, at the first progress update after the log exists, so it
        // starts in the middle of the first one's extraction.
        if (started || !fs::exists(log)) return;
        started = true;
        logWhenSecondRan = Lines(zt_test::ReadFile(log));
        second.Button5Click();
        EXPECT_EQ(Lines(zt_test::ReadFile(log)), logWhenSecondRan);   // wrote nothing
    });
    first.Button5Click();
    ASSERT_TRUE(started);
    ASSERT_EQ(dialogs.Asked().size(), 2u);
    EXPECT_EQ(dialogs.Asked()[0].text, "Another installation into " + inst + " is running.");
    EXPECT_EQ(dialogs.Asked()[1].text, "Install completed.");
    EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(false, true, true));
    // The refused form returns to its choosing state.
    ExpectChoosingState(second);
}

TEST_F(InstallRun, MissingDesktopFolderIsMadeAndLogged)
{
    // The desktop is set to a folder under HOME that does not exist yet.
    env.Dir().Write("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const std::string desk = env.Home() + "/Schreibtisch";
    EXPECT_EQ(RunInstall(false, false, true), "Install completed.");
    std::vector<std::string> expected = Expected(false, false, false);
    // The made folder and its launchers go right after the uninstaller's closing message, with the
    // folder's entry before its files.
    auto at = std::find(expected.begin(), expected.end(), "[UImes 2]%Uninstall completed.") + 1;
    expected.insert(at, {"[DelDir]%" + desk, "[DelFile]%" + desk + "/ZTMaker ShortCut.desktop",
                         "[DelFile]%" + desk + "/ZTBrowser ShortCut.desktop"});
    EXPECT_EQ(Lines(zt_test::ReadFile(log)), expected);
}

// A desktop folder configured outside the home folder is made, with the folder that holds it,
// but not logged: Uninstall removes no folder there.
TEST_F(InstallRun, MissingDesktopFolderOutsideTheHomeIsMadeButNotLogged)
{
    const std::string desk = env.Dir() / "shared/Desktop";
    // An absolute desktop path outside HOME. Install makes it, with shared/, but logs only the two
    // launchers.
    env.Dir().Write("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + desk + "\"\n");
    EXPECT_EQ(RunInstall(false, false, true), "Install completed.");
    EXPECT_TRUE(fs::exists(desk + "/ZTMaker ShortCut.desktop"));
    std::vector<std::string> expected = Expected(false, false, false);
    auto at = std::find(expected.begin(), expected.end(), "[UImes 2]%Uninstall completed.") + 1;
    expected.insert(at, {"[DelFile]%" + desk + "/ZTMaker ShortCut.desktop", "[DelFile]%" + desk + "/ZTBrowser ShortCut.desktop"});
    EXPECT_EQ(Lines(zt_test::ReadFile(log)), expected);
}

// The programs folder is the desktop's and stays after an uninstall: made or not, it is not
// logged, nor a folder made on the way to it.
TEST_F(InstallRun, ProgramsFolderMadeOnTheWayIsNotLogged)
{
    // The programs folder is removed; the install makes it again and still logs it nowhere.
    fs::remove(env.Programs());
    EXPECT_EQ(RunInstall(true, false, false), "Install completed.");
    EXPECT_TRUE(fs::is_directory(env.Programs() + "/Zentrel Browser"));
    EXPECT_EQ(Lines(zt_test::ReadFile(log)), Expected(false, false, true));

    const std::string menus = env.Dir() / "menus";
    {
        win::TRegistry reg(win::HKEY_CURRENT_USER);
        // Points the Programs shell folder, in the current user's registry, to a path whose
        // parents do not exist yet. Only the product's group folder beneath it is logged.
        ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
        reg.WriteString("Programs", menus + "/applications");
    }
    EXPECT_EQ(RunInstall(true, false, false), "Install completed.");
    const std::vector<std::string> lines = Lines(zt_test::ReadFile(log));
    const std::string group = "[DelDir]%" + menus + "/applications/Zentrel Browser/";
    EXPECT_NE(std::find(lines.begin(), lines.end(), group), lines.end());
    for (const std::string& line : lines) {
        EXPECT_NE(line, "[DelDir]%" + menus);
        EXPECT_NE(line, "[DelDir]%" + menus + "/applications");
    }
}

TEST_F(InstallRun, PlaceWithoutAFolderIsToldAndLeavesNoLogEntry)
{
    const struct {
        const char* place;
        std::string blocked;   // made a file, so that no folder can be made there
    } cases[] = {
        {"desktop", env.Desktop()},
        {"Quick Launch", env.QuickLaunch()},
        {"start menu", env.Programs()},
    };
    // Each place is blocked by a plain file where its folder belongs. The closing box then adds a
    // line naming the place, and the log gets no empty entry (a line ending in '%') and nothing
    // under the blocked path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        fs::remove_all(c.blocked);
        zt_test::WriteFile(c.blocked, "not a folder");
        EXPECT_EQ(RunInstall(true, true, true), std::string("Install completed.\n\nNo ") + c.place + " shortcut was made.");
        for (const std::string& line : Lines(zt_test::ReadFile(log))) {
            EXPECT_NE(line.back(), '%') << "an empty entry";
            EXPECT_EQ(line.find(c.blocked + "/"), std::string::npos) << line;
        }
        // The folder is put back so the next case blocks only its own place.
        fs::remove(c.blocked);
        fs::create_directories(c.blocked);
    }
}

TEST_F(InstallRun, LaunchersCarryIconCategoriesAndTheirInstallation)
{
    EXPECT_EQ(RunInstall(true, true, true), "Install completed.");
    std::vector<std::string> launchers;
    for (const std::string& folder : {env.Desktop(), env.QuickLaunch(), env.Programs()})
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.path().extension() == ".desktop") launchers.push_back(e.path());
    // Seven launchers: two on the desktop, two in Quick Launch, and in the start menu group the
    // maker, the browser and the uninstaller.
    EXPECT_EQ(launchers.size(), 7u);
    for (const std::string& file : launchers) {
        SCOPED_TRACE(file);
        zt_test::DesktopFile d = zt_test::ReadDesktopFile(file);
        EXPECT_EQ(d.keys["Icon"], inst + "/zentrel.png");
        EXPECT_FALSE(d.keys["Categories"].empty());
        // Each launcher records inst under LauncherInstallationKey and carries no remarks.
        EXPECT_EQ(d.keys[LauncherInstallationKey], inst);
        EXPECT_EQ(zt_test::DesktopFileRemarks(file), "");
    }
    EXPECT_EQ(zt_test::ReadDesktopFile(env.QuickLaunch() + "/ZTBrowser ShortCut.desktop").keys["Categories"],
              "Network;WebBrowser;");
}

TEST_F(InstallRun, FoldersMadeWhenChoosingTheFolderAreLogged)
{
    const std::string chosen = env.Dir() / "new/apps";
    install::TForm1 form(source);
    form.CB1->setChecked(false);
    form.CB2->setChecked(false);
    ScriptedDialogs dialogs;
    // The folder dialog names a path whose parents are all missing. Button4Click makes them with
    // "/ZTB_1.0" added.
    dialogs.Folder(true, chosen).Box(ui::mrOK);
    form.Button4Click();
    ASSERT_EQ(form.InstallDir, chosen + "/ZTB_1.0");
    form.Button5Click();
    const std::vector<std::string> lines = Lines(zt_test::ReadFile(form.InstallDir + "/uinst.log"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "[DelDir]%" + env.Dir() / "new");
    EXPECT_EQ(lines[2], "[DelDir]%" + chosen);
    EXPECT_EQ(lines[3], "[DelDir]%" + form.InstallDir);   // from the archive's table
}

TEST_F(InstallRun, LocationBoxShowsTheEndOfALongPath)
{
    // The end of the path names the folder that will be made; the start is the least telling.
    const std::string longDir = env.Dir() / (std::string(120, 'x') + "/Apps");
    fs::create_directories(longDir);
    install::TForm1 form(source);
    ScriptedDialogs dialogs;
    // Round 0 sets the folder and calls ShowLocation. Round 1 clears InstallDir and goes through
    // the browse button. Both must show the path's end.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            form.InstallDir = longDir + "/ZTB_1.0";
            form.ShowLocation();
        } else {
            dialogs.Folder(true, longDir);   // chosen through the browse button
            form.InstallDir.clear();
            form.Button4Click();
        }
        form.show();
        // grab lays out and paints the form, so the box's scroll position is final before
        // positions are read.
        form.grab();   // lays out and paints the box
        const int length = form.BLoc->text().size();
        ASSERT_EQ(form.BLoc->text().toStdString(), longDir + "/ZTB_1.0");
        // The character just inside the right edge must be at or near the end of the text, and the
        // one at the left edge past the 20th, so the start has scrolled out of view.
        const int right = form.BLoc->cursorPositionAt(QPoint(form.BLoc->width() - 2, form.BLoc->height() / 2));
        const int left = form.BLoc->cursorPositionAt(QPoint(1, form.BLoc->height() / 2));
        EXPECT_GE(right, length - 1) << round;
        EXPECT_GT(left, 20) << round;   // the start has scrolled out of view
    }
}

TEST_F(InstallRun, DamagedRegistryStoreIsShownWhenTheWindowOpens)
{
    // Both registry stores are unreadable. The ScriptedDialogs exist before the form because the
    // error box is shown while the form is made.
    for (const char* root : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"})
        env.Dir().Write(std::string("registry/") + root + ".reg", "garbage {{{\n");
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    install::TForm1 form(source);
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].icon, ui::BoxIcon::Error);
    EXPECT_NE(dialogs.Asked()[0].text.find("damaged"), std::string::npos);
    // With the stores unreadable no default folder is offered, yet the window is still built with
    // its colours.
    EXPECT_EQ(form.InstallDir, "");
    EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(159, 175, 229));
    ExpectChoosingState(form);
}

TEST_F(InstallRun, RefusedDefaultFolderMustBeChosen)
{
    // Every path is reported as a RAM disk, so the default folder is refused and the location
    // stays empty.
    SetDriveTypeFunction([](const std::string&) { return int(DRIVE_RAMDISK); });
    install::TForm1 form(source);
    EXPECT_EQ(form.InstallDir, "");
    EXPECT_EQ(form.BLoc->text(), "");
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    form.Button5Click();
    // Clicking Install with no folder chosen shows the same refusal as choosing a path that cannot
    // be used.
    EXPECT_EQ(dialogs.Asked().back().text, "Cannot install to this path.\n\rPlease choose another one.");
    ExpectNothingInstalled();
}
