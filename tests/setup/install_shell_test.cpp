// The installer's shell routines: install paths, shell folders, launchers and the uninstall
// entry with its log lines.
#include "setup/install/UC_Install.h"

#include "common/UC_UnInstall.h"
#include "common/UC_UnInstall_Execute.h"
#include "platform/win/Registry.h"
#include "tests/setup/SetupTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using zt_test::SetupEnv;

// Each refused path fails whether or not creation is asked for, so neither mode lets a remote,
// optical, RAM or rootless target through; the checks below then cover folder creation itself.
TEST(InstallShell, CheckInstallPath)
{
    SetupEnv env;
    // Drive types here come only from the path's leading folder. A path that does not begin with a
    // slash has no root, which covers the empty, numbered and drive-letter spellings in the
    // refused list.
    SetDriveTypeFunction([](const std::string& p) {
        if (p.empty() || p[0] != '/') return int(DRIVE_NO_ROOT_DIR);
        if (p.rfind("/net/", 0) == 0) return int(DRIVE_REMOTE);
        if (p.rfind("/cdrom/", 0) == 0) return int(DRIVE_CDROM);
        if (p.rfind("/ram/", 0) == 0) return int(DRIVE_RAMDISK);
        if (p.rfind("/usb/", 0) == 0) return int(DRIVE_REMOVABLE);
        return int(DRIVE_FIXED);
    });
    for (bool create : {false, true}) {
        for (const char* refused : {"/net/apps/ZTB_1.0", "/cdrom/ZTB_1.0", "/ram/ZTB_1.0", "5/ZTB_1.0", "a:/ZTB_1.0",
                                    "A:\\ZTB_1.0", ""})
            EXPECT_FALSE(CheckInstallPath(refused, create)) << refused;
    }
    // A removable drive is accepted, unlike the remote, CD and RAM disk prefixes.
    EXPECT_TRUE(CheckInstallPath("/usb/ZTB_1.0", false));

    const std::string fresh = env.Dir() / "apps/deep/ZTB_1.0";
    // Without create a missing folder only passes the check and stays missing; with create it is
    // made along with its missing parents apps and deep.
    EXPECT_TRUE(CheckInstallPath(fresh, false));
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_TRUE(CheckInstallPath(fresh, true));
    EXPECT_TRUE(fs::is_directory(fresh));
    env.Dir().Write("apps/deep/ZTB_1.0/keep.txt", "k");
    // Creating over an existing folder succeeds and keeps what it already holds.
    EXPECT_TRUE(CheckInstallPath(fresh, true));                       // an existing folder is fine
    EXPECT_EQ(env.Dir().Read("apps/deep/ZTB_1.0/keep.txt"), "k");
    env.Dir().Write("blocker", "a file where a folder should be");
    // A regular file where a parent folder should be makes creation fail.
    EXPECT_FALSE(CheckInstallPath(env.Dir() / "blocker/ZTB_1.0", true));
}

TEST(InstallShell, DriveTypeOfRealPaths)
{
    // With no drive-type function set, GetDriveType judges the real file system.
    SetDriveTypeFunction({});
    // Relative and empty paths have no root, so no drive type can be found for them.
    EXPECT_EQ(GetDriveType("relative/ZTB_1.0"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveType(""), DRIVE_NO_ROOT_DIR);
    // A folder that does not exist yet is judged by the nearest one that does.
    zt_test::TempDir tmp;
    EXPECT_EQ(GetDriveType(tmp / "not/there/yet"), GetDriveType(tmp.Path()));
    // The temporary folder lies on a rooted path, so a real type is found for it.
    EXPECT_NE(GetDriveType(tmp.Path()), DRIVE_NO_ROOT_DIR);
}

TEST(InstallShell, SpecialFolders)
{
    SetupEnv env;
    EXPECT_EQ(GetSpecialFolder(sfProgramFiles), env.ProgramFiles());
    EXPECT_EQ(GetSpecialFolder(sfDesktop), env.Desktop());
    EXPECT_EQ(GetSpecialFolder(sfPrograms), env.Programs());
    EXPECT_EQ(GetSpecialFolder(sfQuickLaunch), env.QuickLaunch());
    EXPECT_EQ(GetSpecialFolder(sfWindows), env.Windows());
    // Values 4 and 7 map to no special folder and give an empty string, as do shell folder indexes
    // 0 and 7.
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder(4)), "");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder(7)), "");
    EXPECT_EQ(ReadShellFolder(0), "");
    EXPECT_EQ(ReadShellFolder(7), "");
    // A folder of the store's own wins.
    win::TRegistry reg(win::HKEY_CURRENT_USER);
    // The key is opened with create set, so the value can be written even if the key does not
    // exist yet.
    ASSERT_TRUE(reg.OpenKey("\\Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    reg.WriteString("Desktop", env.Dir() / "OtherDesktop");
    // Index 2 reads the Desktop value just written and takes it over the environment's own
    // desktop.
    EXPECT_EQ(ReadShellFolder(2), env.Dir() / "OtherDesktop");
}

TEST(InstallShell, SplitArguments)
{
    // Quotes group blanks into one argument and are dropped, and runs of blanks only separate. A
    // bare pair of quotes gives one empty argument, and x"y z"w joins into the single argument xy
    // zw.
    struct Case {
        std::string text;
        std::vector<std::string> args;
    } cases[] = {
        {"#uninstall \"/My Apps/ZTB_1.0/uinst.log\"", {"#uninstall", "/My Apps/ZTB_1.0/uinst.log"}},
        {"  a   b ", {"a", "b"}},
        {"\"\"", {""}},
        {"x\"y z\"w", {"xy zw"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.text), c.args) << c.text;
}

TEST(InstallShell, LaunchersAreDesktopEntries)
{
    SetupEnv env;
    // The dollar, percent and double quotes in these folders must be escaped in the Exec line for
    // the desktop reader to get back the same argument vector.
    const std::string target = env.Dir() / "My $Apps/100% \"quoted\"/ZTMaker";
    const std::string work = env.Dir() / "My $Apps/100% \"quoted\"";
    std::string link = CreateShortcut(target, "#uninstall \"/a b/uinst.log\"", work, "ZTMaker ShortCut", "", spDesktop);
    // The launcher's file is the shortcut name plus .desktop, placed in the chosen place's folder.
    ASSERT_EQ(link, env.Desktop() + "/ZTMaker ShortCut.desktop");
    zt_test::DesktopFile d = zt_test::ReadDesktopFile(link);
    EXPECT_EQ(d.keys["Type"], "Application");
    EXPECT_EQ(d.keys["Name"], "ZTMaker ShortCut");
    EXPECT_EQ(d.exec, (std::vector<std::string>{target, "#uninstall", "/a b/uinst.log"}));
    EXPECT_EQ(d.keys["Path"], work);
    EXPECT_EQ(zt_test::ReadFile(link).rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(zt_test::DesktopFileRemarks(link), "");

    // An empty name is made from the target's file name.
    EXPECT_EQ(CreateShortcut("/x/a.exe", "", "/x", "", "", spDesktop), env.Desktop() + "/ShortCut toa.exe.desktop");
    EXPECT_EQ(zt_test::ReadDesktopFile(env.Desktop() + "/ShortCut toa.exe.desktop").keys["Name"], "ShortCut toa.exe");

    // A group under the programs folder is created; so is our own Quick Launch folder.
    EXPECT_EQ(CreateShortcut(target, "", work, "Uninstall", "Zentrel Browser", spProgramsGroup),
              env.Programs() + "/Zentrel Browser/Uninstall.desktop");
    EXPECT_EQ(CreateShortcut(target, "", work, "ZTMaker ShortCut", "", spQuickLaunch),
              env.QuickLaunch() + "/ZTMaker ShortCut.desktop");
    // For spFolder the group argument is the whole folder path, and missing parents are made.
    EXPECT_EQ(CreateShortcut(target, "", work, "L", env.Dir() / "own/folder", spFolder), env.Dir() / "own/folder/L.desktop");
}

TEST(InstallShell, LauncherCarriesIconCategoriesAndItsInstallation)
{
    SetupEnv env;
    // The mark is the folder escaped by the string rules, whatever the folder holds.
    const struct {
        std::string folder, written;
    } cases[] = {
        {"/opt/ZTB_1.0", "/opt/ZTB_1.0"},
        {"/a b/back\\slash/tab\there/new\nline/cr\rx/ZTB_1.0",
         "/a b/back\\\\slash/tab\\there/new\\nline/cr\\rx/ZTB_1.0"},
    };
    for (const auto& c : cases) {
        // The extras hold the icon path, the categories and the installation folder, in that
        // order, as the Icon and Categories checks show.
        const TLauncherExtras extras{c.folder + "/zentrel.png", "Network;WebBrowser;", c.folder};
        std::string link = CreateShortcut(c.folder + "/ZTBrowser", "", c.folder, "ZTBrowser ShortCut",
                                          "Zentrel Browser", spProgramsGroup, extras);
        ASSERT_FALSE(link.empty());
        const std::string text = zt_test::ReadFile(link);
        // The raw text is searched, so the escaped spelling must appear exactly: a backslash
        // doubled, and tab, newline and carriage return written as letter escapes.
        EXPECT_NE(text.find("\nX-Zentrel-Installation=" + c.written + "\n"), std::string::npos) << text;
        zt_test::DesktopFile d = zt_test::ReadDesktopFile(link);
        EXPECT_EQ(d.keys["Categories"], "Network;WebBrowser;");
        EXPECT_EQ(d.keys["Icon"], c.written + "/zentrel.png");
        EXPECT_EQ(zt_test::DesktopFileRemarks(link), "") << text;
    }
    // Without extras no such keys are written.
    std::string plain = CreateShortcut("/x/t", "", "/x", "Plain", "", spDesktop);
    zt_test::DesktopFile d = zt_test::ReadDesktopFile(plain);
    // A sum of zero means none of the three keys appears.
    EXPECT_EQ(d.keys.count("Icon") + d.keys.count("Categories") + d.keys.count(LauncherInstallationKey), 0u);
}

TEST(InstallShell, LauncherFailuresWriteNothing)
{
    SetupEnv env;
    // An empty target, no place, an unknown place number, and a name that climbs out with ../ each
    // return an empty path.
    EXPECT_EQ(CreateShortcut("", "", "/w", "Empty target", "", spDesktop), "");
    EXPECT_EQ(CreateShortcut("/x/t", "", "/w", "No place", "", spNone), "");
    EXPECT_EQ(CreateShortcut("/x/t", "", "/w", "Bad place", "", TShortcutPlace(9)), "");
    EXPECT_EQ(CreateShortcut("/x/t", "", "/w", "../escape", "", spDesktop), "");
    // Unlike a program group, a missing desktop folder is not made, so the call fails and the
    // folder stays absent.
    fs::remove(env.Desktop());
    EXPECT_EQ(CreateShortcut("/x/t", "", "/w", "No desktop", "", spDesktop), "");   // not created
    EXPECT_FALSE(fs::exists(env.Desktop()));
    EXPECT_TRUE(zt_test::ListTree(env.Programs()).empty());
    // No place must not fall back to writing at the file system root.
    EXPECT_FALSE(fs::exists("/No place.desktop"));
}

TEST(InstallShell, LauncherReplacesALinkInsteadOfWritingThroughIt)
{
    SetupEnv env;
    env.Dir().Write("victim.txt", "victim");
    // A symlink already sits at the launcher's path and points at another file.
    fs::create_symlink(env.Dir() / "victim.txt", env.Desktop() + "/L.desktop");
    // The link is replaced by a new file, so the file it pointed to keeps its text.
    EXPECT_EQ(CreateShortcut("/x/t", "", "/w", "L", "", spDesktop), env.Desktop() + "/L.desktop");
    EXPECT_EQ(env.Dir().Read("victim.txt"), "victim");
    EXPECT_FALSE(fs::is_symlink(env.Desktop() + "/L.desktop"));
}

TEST(InstallShell, UninstallCommandRunsUnderAShell)
{
    SetupEnv env;
    const std::string args = env.Dir() / "args.txt";
    setenv("ZT_ARGS_OUT", args.c_str(), 1);
    // The folder names hold shell quoting and expansion characters. The script prints one argument
    // per line, so the output shows the command reached it as exactly #uninstall and the log path,
    // with nothing expanded or split.
    for (const std::string folder : {"plain", "with blank", "q\"uote $HOME `id` back\\slash #hash 'single' %p ;&|<>*?~"}) {
        const std::string program = env.Dir() / (folder + "/Uninstall_ZTB");
        const std::string log = env.Dir() / (folder + "/inst/uinst.log");
        env.Dir().Write(folder + "/Uninstall_ZTB", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ZT_ARGS_OUT\"\n");
        chmod(program.c_str(), 0755);
        // Removing the old output keeps the previous folder's result from passing this one.
        fs::remove(args);
        EXPECT_EQ(std::system(UninstallCommand(program, log).c_str()), 0) << folder;
        EXPECT_EQ(zt_test::ReadFile(args), "#uninstall\n" + log + "\n") << folder;
    }
    unsetenv("ZT_ARGS_OUT");
}

TEST(InstallShell, RegisterUninstall)
{
    SetupEnv env;
    const std::string log = env.Dir() / "inst/uinst.log";
    const std::string key = std::string(UninstallKeyPrefix) + "Zentrel Browser";
    RegisterUninstall(win::HKEY_LOCAL_MACHINE, "Zentrel Browser", "Zentrel Browser", "\"/w/Uninstall_ZTB\" #uninstall \"" + log + "\"", log);
    win::TRegistry reg(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(key, false));
    EXPECT_EQ(reg.ReadString("DisplayName"), "Zentrel Browser");
    EXPECT_EQ(reg.ReadString("UninstallString"), "\"/w/Uninstall_ZTB\" #uninstall \"" + log + "\"");
    // The log lists each value's removal first and then the key's, with CRLF line ends; HKEY_LM
    // names the local machine root.
    EXPECT_EQ(zt_test::ReadFile(log), "[DelValue]%HKEY_LM%" + key + "%DisplayName\r\n"
                                      "[DelValue]%HKEY_LM%" + key + "%UninstallString\r\n"
                                      "[DelKey]%HKEY_LM%" + key + "\r\n");

    // The current user's root is logged as such, an unknown root with an empty name, and no
    // log name writes only the values.
    const std::string log2 = env.Dir() / "inst/second.log";
    RegisterUninstall(win::HKEY_CURRENT_USER, "P", "P", "c", log2);
    RegisterUninstall(win::HKEY_CURRENT_CONFIG, "Q", "Q", "c", log2);
    // An empty log name still writes the entry, which the check of key R confirms, but adds no
    // lines to any log.
    RegisterUninstall(win::HKEY_CURRENT_USER, "R", "R", "c", "");
    const std::string p = std::string(UninstallKeyPrefix);
    EXPECT_EQ(zt_test::ReadFile(log2), "[DelValue]%HKEY_CU%" + p + "P%DisplayName\r\n"
                                       "[DelValue]%HKEY_CU%" + p + "P%UninstallString\r\n"
                                       "[DelKey]%HKEY_CU%" + p + "P\r\n"
                                       "[DelValue]%%" + p + "Q%DisplayName\r\n"
                                       "[DelValue]%%" + p + "Q%UninstallString\r\n"
                                       "[DelKey]%%" + p + "Q\r\n");
    win::TRegistry cu(win::HKEY_CURRENT_USER);
    EXPECT_TRUE(cu.KeyExists(p + "R"));
}
