// Uninstall's window: the command line, the work started once when the window is shown,
// the progress, and a whole installation removed again.
#include "setup/uninstall/Unit1.h"

#include "common/UC_RscPack.h"
#include "common/UC_UnInstall_Execute.h"
#include "platform/rtl/MessageSink.h"
#include "platform/ui/Application.h"
#include "platform/win/Registry.h"
#include "setup/install/UF_Main.h"
#include "tests/setup/SetupTestEnv.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zt_test::ScriptedDialogs;
using zt_test::SetupEnv;

namespace {

const std::string UKey = std::string(UninstallKeyPrefix) + "Zentrel Browser";

// Lets the window's queued work run.
void RunEvents()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class UninstallWindow : public ::testing::Test {
protected:
    void SetUp() override { ui::InstallDialogMessageSink(); }
    void TearDown() override { rtl::SetMessageSink({}); }

    // Installs a small product with the desktop launchers too, into a folder chosen with the
    // browse button when one is given; the uninstall command of the entry it registers.
    std::string InstallProduct(const std::string& chosen = "")
    {
        const auto& d = env.Dir();
        d.Write("stage/ZTMaker", "m");
        d.Write("stage/ZTBrowser", "b");
        d.Write("stage/help/help.htm", "h");
        d.Write("product/Uninstall_ZTB", "u");
        {
            TRscPackCustom pack;
            pack.SetMode(rpmBuildLogged);
            pack.ItemControl().AddDir(d / "stage/", true);
            pack.SaveToFile(d / "product/data.arh");
        }
        install::TForm1 form(d / "product/");
        form.CB3->setChecked(true);
        ScriptedDialogs dialogs;
        if (!chosen.empty()) dialogs.Folder(true, chosen);
        dialogs.Box(ui::mrOK);
        if (!chosen.empty()) form.Button4Click();
        form.Button5Click();
        EXPECT_EQ(dialogs.Asked().back().text, "Install completed.");
        win::TRegistry reg(win::HKEY_LOCAL_MACHINE);
        if (!reg.OpenKey(UKey, false)) return "";
        return reg.ReadString("UninstallString");
    }
    // Runs Uninstall on command, answering both boxes with OK; the texts of the boxes.
    static std::vector<std::string> RunUninstall(const std::string& command)
    {
        uninstall::TForm1 form(command);
        ScriptedDialogs dialogs;
        dialogs.Box(ui::mrOK).Box(ui::mrOK);
        form.show();
        RunEvents();
        std::vector<std::string> texts;
        for (const auto& box : dialogs.Asked()) texts.push_back(box.text);
        return texts;
    }

    SetupEnv env;
};

} // namespace

TEST_F(UninstallWindow, WithoutLogClosesAtOnce)
{
    for (const std::string& line : {std::string("/w/Uninstall_ZTB"), "/w/Uninstall_ZTB #uninstall " + env.Dir() / "missing.log"}) {
        uninstall::TForm1 form(line);
        EXPECT_EQ(form.windowTitle(), "Uninstall");
        EXPECT_EQ(form.size(), QSize(290, 49));
        EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(form.Edit1->geometry(), QRect(5, 5, 281, 21));
        EXPECT_EQ(form.PB->geometry(), QRect(5, 30, 281, 16));
        ScriptedDialogs dialogs;   // no box at all
        form.show();
        RunEvents();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(UninstallWindow, LogPathKeepsItsCase)
{
    env.Dir().Write("My Apps/ZTB_1.0/uinst.log", "");
    uninstall::TForm1 form("\"/w/Uninstall_ZTB\" #UNINSTALL \"" + env.Dir() / "My Apps/ZTB_1.0/uinst.log\"");
    ASSERT_TRUE(form.Log);
    EXPECT_TRUE(form.Log->IsOpen());
    EXPECT_EQ(form.Log->FileName(), env.Dir() / "My Apps/ZTB_1.0/uinst.log");
}

TEST_F(UninstallWindow, WorkRunsOnceWhenFirstShown)
{
    const std::string dir = env.Dir() / "inst";
    env.Dir().Write("inst/a.txt", "a");
    env.Dir().Write("inst/b.txt", "b");
    env.Dir().Write("inst/uinst.log", "[UImes 1]%Sure ?\r\n[UImes 2]%Gone.\r\n[DelFile]%" + dir + "/a.txt\r\n[DelFile]%" +
                                          dir + "/b.txt\r\n");
    uninstall::TForm1 form("/w/Uninstall_ZTB #uninstall " + dir + "/uinst.log");
    std::vector<std::pair<std::string, int>> shown;
    QObject::connect(form.PB, &QProgressBar::valueChanged, [&](int v) { shown.emplace_back(form.Edit1->text().toStdString(), v); });
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK).Box(ui::mrOK);
    form.show();
    RunEvents();
    EXPECT_FALSE(form.isVisible());   // closed by itself
    form.show();   // shown again: nothing is asked again
    RunEvents();
    ASSERT_EQ(dialogs.Asked().size(), 2u);
    EXPECT_EQ(dialogs.Asked()[0].text, "Sure ?");
    EXPECT_EQ(dialogs.Asked()[0].buttons, ui::BoxButtons::OKCancel);
    EXPECT_EQ(dialogs.Asked()[0].icon, ui::BoxIcon::Question);
    EXPECT_EQ(dialogs.Asked()[1].text, "Gone.");
    EXPECT_FALSE(fs::exists(dir + "/a.txt"));
    EXPECT_FALSE(fs::exists(dir + "/b.txt"));
    EXPECT_EQ(form.Edit1->text().toStdString(), dir + "/b.txt");
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{dir + "/b.txt", 50}}));
}

// A log that cannot be read (here a folder stands in its place, which no permission can
// make readable) is reported, and the window closes with nothing removed.
TEST_F(UninstallWindow, UnreadableLogIsShownAndTheWindowCloses)
{
    const std::string dir = env.Dir() / "inst";
    env.Dir().Write("inst/a.txt", "a");
    env.Dir().MakeDir("inst/uinst.log");
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    uninstall::TForm1 form("/w/Uninstall_ZTB #uninstall " + dir + "/uinst.log");
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].icon, ui::BoxIcon::Error);
    EXPECT_EQ(dialogs.Asked()[0].text, "Cannot open file " + dir + "/uinst.log: it is not a regular file");
    EXPECT_FALSE(form.Log);
    form.show();
    RunEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(fs::exists(dir + "/a.txt"));
}

TEST_F(UninstallWindow, CancelKeepsEverything)
{
    const std::string dir = env.Dir() / "inst";
    env.Dir().Write("inst/a.txt", "a");
    env.Dir().Write("inst/uinst.log", "[DelFile]%" + dir + "/uinst.log\r\n[DelFile]%" + dir + "/a.txt\r\n");
    uninstall::TForm1 form("/w/Uninstall_ZTB #uninstall " + dir + "/uinst.log");
    ScriptedDialogs dialogs;
    dialogs.Box(ui::mrCancel);
    form.show();
    RunEvents();
    EXPECT_TRUE(fs::exists(dir + "/a.txt"));
    EXPECT_TRUE(fs::exists(dir + "/uinst.log"));
    EXPECT_FALSE(form.isVisible());
}

// Install, then run the uninstall command that the registry entry holds.
TEST_F(UninstallWindow, RemovesAWholeInstallation)
{
    const std::string command = InstallProduct();
    ASSERT_FALSE(command.empty());
    // Some files of the user's own stay, with the folder that holds them.
    env.Dir().Write("home/Desktop/mine.txt", "mine");

    EXPECT_EQ(RunUninstall(command),
              (std::vector<std::string>{"Do you really want to uninstall Zentrel Browser ?", "Uninstall completed."}));

    // The folders Install made on the way go too; the desktop's own folders stay.
    EXPECT_FALSE(fs::exists(env.ProgramFiles()));
    EXPECT_FALSE(fs::exists(env.QuickLaunch()));
    EXPECT_EQ(zt_test::ListTree(env.Desktop()), (std::vector<std::string>{"mine.txt"}));
    EXPECT_TRUE(fs::is_directory(env.Programs()));
    EXPECT_TRUE(zt_test::ListTree(env.Programs()).empty());
    EXPECT_EQ(zt_test::ListTree(env.Windows()), (std::vector<std::string>{"Uninstall_ZTB"}));
    EXPECT_FALSE(win::TRegistry(win::HKEY_LOCAL_MACHINE).KeyExists(UKey));
    EXPECT_TRUE(win::TRegistry(win::HKEY_LOCAL_MACHINE).KeyExists(UninstallKeyPrefix));
}

// A data home outside the home folder: the folders Install makes there (those that hold the
// installation folder, Quick Launch) go again, and the data home keeps only what it held.
TEST_F(UninstallWindow, RemovesAnInstallationWhoseDataHomeLiesOutsideTheHome)
{
    const std::string data = env.Dir() / "data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);   // put back by the environment's end
    env.Dir().MakeDir("data/applications");
    const std::string command = InstallProduct();
    ASSERT_FALSE(command.empty());
    EXPECT_TRUE(fs::exists(data + "/zentrel/programs/ZTB_1.0/uinst.log"));
    EXPECT_TRUE(fs::exists(data + "/zentrel/quick-launch/ZTMaker ShortCut.desktop"));
    EXPECT_TRUE(fs::exists(data + "/applications/Zentrel Browser/Uninstall.desktop"));

    EXPECT_EQ(RunUninstall(command),
              (std::vector<std::string>{"Do you really want to uninstall Zentrel Browser ?", "Uninstall completed."}));
    EXPECT_EQ(zt_test::ListTree(data), std::vector<std::string>{"applications/"});
    EXPECT_TRUE(zt_test::ListTree(env.Desktop()).empty());
    EXPECT_EQ(zt_test::ListTree(env.Windows()), (std::vector<std::string>{"Uninstall_ZTB"}));
    EXPECT_FALSE(win::TRegistry(win::HKEY_LOCAL_MACHINE).KeyExists(UKey));
}

// A folder of the user's choice outside the data home, and every launcher place still to be
// made with its parents: the desktop folder below a missing folder, and no data home at all
// (Quick Launch and the programs folder lie in it). Uninstall removes everything Install made
// but the programs folder, which is the desktop's, and the folders that hold it; the entry goes.
TEST_F(UninstallWindow, RemovesAnInstallationIntoAChosenFolderWithTheLauncherFoldersItMade)
{
    env.Dir().Write("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Work/Desktop\"\n");
    fs::remove_all(env.Home() + "/Desktop");
    fs::remove_all(env.Home() + "/.local");
    const std::string command = InstallProduct(env.Dir() / "custom/apps");
    ASSERT_FALSE(command.empty());
    EXPECT_TRUE(fs::exists(env.Home() + "/Work/Desktop/ZTMaker ShortCut.desktop"));
    EXPECT_TRUE(fs::exists(env.QuickLaunch() + "/ZTMaker ShortCut.desktop"));
    EXPECT_TRUE(fs::exists(env.Programs() + "/Zentrel Browser/Uninstall.desktop"));

    EXPECT_EQ(RunUninstall(command),
              (std::vector<std::string>{"Do you really want to uninstall Zentrel Browser ?", "Uninstall completed."}));
    EXPECT_FALSE(fs::exists(env.Dir() / "custom"));
    EXPECT_EQ(zt_test::ListTree(env.Home()),
              (std::vector<std::string>{".config/", ".config/user-dirs.dirs", ".local/", ".local/share/",
                                        ".local/share/applications/"}));
    EXPECT_EQ(zt_test::ListTree(env.Windows()), (std::vector<std::string>{"Uninstall_ZTB"}));
    EXPECT_FALSE(win::TRegistry(win::HKEY_LOCAL_MACHINE).KeyExists(UKey));
}
