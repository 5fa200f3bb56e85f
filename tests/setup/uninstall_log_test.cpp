// The uninstaller's reading of its command line and log, and the carrying out of a log.
#include "common/UC_UnInstall_Execute.h"

#include "common/UC_UnInstall.h"
#include "common/UC_UnInstall_Files.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/DesktopEntry.h"
#include "platform/win/FileTypes.h"
#include "platform/win/Registry.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/TempDir.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/WinTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zt_test::TempDir;

namespace {

const std::string UKey = std::string(UninstallKeyPrefix) + "Zentrel Browser";

// A temporary registry store for one test.
class RegistryEnv {
public:
    RegistryEnv() { setenv("ZENTREL_REGISTRY_DIR", (dir_ / "reg").c_str(), 1); }
    ~RegistryEnv() { unsetenv("ZENTREL_REGISTRY_DIR"); }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
};

bool KeyExists(win::HKEY root, const std::string& key)
{
    win::TRegistry reg(root);
    return reg.KeyExists(key);
}

void WriteValue(win::HKEY root, const std::string& key, const std::string& name, const std::string& value)
{
    win::TRegistry reg(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(name, value);
}

// The mark line of a launcher, naming an installation folder as Install writes it.
std::string Mark(const std::string& dir)
{
    return std::string(LauncherInstallationKey) + "=" + win::DesktopEscapeString(dir) + "\n";
}

// A launcher's text with extra lines in its [Desktop Entry] group.
std::string Launcher(const std::string& lines = "")
{
    return "[Desktop Entry]\nType=Application\nName=ZTMaker ShortCut\nExec=/bin/true\n" + lines;
}

} // namespace

TEST(UninstallParsers, GetToken)
{
    struct Case {
        std::string s;
        bool cut;
        std::string token, rest;
    } cases[] = {
        {"HKEY_LM%\\Key%Name", true, "HKEY_LM", "\\Key%Name"},
        {"HKEY_LM%\\Key%Name", false, "HKEY_LM", "HKEY_LM%\\Key%Name"},
        {"no delimiter", true, "no delimiter", ""},
        {"no delimiter", false, "no delimiter", "no delimiter"},
        {"%lead", true, "", "lead"},
        {"trail%", true, "trail", ""},
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.s, token = "old";
        GetToken(s, '%', c.cut, token);
        EXPECT_EQ(token, c.token) << c.s;
        EXPECT_EQ(s, c.rest) << c.s;
    }
}

TEST(UninstallParsers, RootKeyFromName)
{
    EXPECT_EQ(RootKeyFromName("HKEY_CU"), win::HKEY_CURRENT_USER);
    for (const char* other : {"HKEY_LM", "hkey_cu", "HKEY_CU ", "", "HKEY_CURRENT_USER"})
        EXPECT_EQ(RootKeyFromName(other), win::HKEY_LOCAL_MACHINE) << other;
}

TEST(UninstallParsers, CommandLine)
{
    const std::string longPath = "/t/" + std::string(400, 'x') + "/uinst.log";
    struct Case {
        std::string line, log;
    } cases[] = {
        {"\"/win dir/Uninstall_ZTB\" #uninstall \"/Home/My Apps/ZTB_1.0/uinst.log\"", "/Home/My Apps/ZTB_1.0/uinst.log"},
        {"/w/Uninstall_ZTB #UnInstall /Opt/uinst.log", "/Opt/uinst.log"},
        {"/w/Uninstall_ZTB #uninstall\t/a/uinst.log", "/a/uinst.log"},   // any separator is dropped
        {"/w/Uninstall_ZTB #uninstallX/a/uinst.log", "/a/uinst.log"},
        {"/w/Uninstall_ZTB #uninstall /a/uinst.log extra", "/a/uinst.log extra"},
        {"/w/Uninstall_ZTB #uninstall " + longPath, longPath},                 // never cut
        {"/w/Uninstall_ZTB /a/uinst.log", ""},
        {"/w/Uninstall_ZTB #uninstall", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LogPathFromCommandLine(c.line), c.log) << c.line;
}

TEST(UninstallParsers, LogLines)
{
    TUninstallList list;
    const std::string longEntry = "/a/" + std::string(500, 'x');
    for (const std::string& line : {
             std::string("[DelFile]%/a/f1"),
             std::string("[DelDir]%/a/"),
             std::string("[DelKey]%HKEY_CU%\\Software\\K"),
             std::string("[DelValue]%HKEY_LM%\\Software\\K%Name%With%Percent"),
             std::string("[DelValue]%hkey_cu%\\K"),        // no value name: the key path takes the rest
             std::string("[UImes 1]%First question"),
             std::string("[UImes 1]%Second question"),
             std::string("[UImes 1]%") + std::string(600, 'q'),   // a text is cut, not skipped
             std::string("[UImes 2]%") + std::string(300, 'd'),
             std::string("[delfile]%/a/lower-case tag"),
             std::string("[Other]%/a/unknown tag"),
             std::string("no percent sign"),
             std::string(""),
             std::string("[DelFile]%") + longEntry,         // over-long: skipped, not cut
             std::string("[DelFile]%") + longEntry.substr(0, 500),
             std::string("[DelFile]%"),
         })
        list.AddLine(line);

    EXPECT_EQ(list.FileList, (std::vector<std::string>{"/a/f1", longEntry.substr(0, 500), ""}));
    EXPECT_EQ(list.DirList, (std::vector<std::string>{"/a/"}));
    ASSERT_EQ(list.KeyList.size(), 1u);
    EXPECT_EQ(list.KeyList[0].Root, win::HKEY_CURRENT_USER);
    EXPECT_EQ(list.KeyList[0].Key, "\\Software\\K");
    ASSERT_EQ(list.ValueList.size(), 2u);
    EXPECT_EQ(list.ValueList[0].Root, win::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(list.ValueList[0].Key, "\\Software\\K");
    EXPECT_EQ(list.ValueList[0].Value, "Name%With%Percent");
    EXPECT_EQ(list.ValueList[1].Root, win::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(list.ValueList[1].Key, "\\K");
    EXPECT_EQ(list.ValueList[1].Value, "");
    EXPECT_EQ(list.ConfirmText, std::string(250, 'q'));
    EXPECT_EQ(list.DoneText, std::string(250, 'd'));
    EXPECT_EQ(list.Total(), 7u);
}

TEST(UninstallParsers, ForceDeleteFile)
{
    TempDir tmp;
    tmp.Write("read-only.txt", "r");
    chmod((tmp / "read-only.txt").c_str(), 0444);
    tmp.Write("target.txt", "t");
    tmp.MakeDir("folder");
    fs::create_symlink(tmp / "target.txt", tmp / "link");
    EXPECT_TRUE(ForceDeleteFile(tmp / "read-only.txt"));
    EXPECT_FALSE(fs::exists(tmp / "read-only.txt"));
    EXPECT_TRUE(ForceDeleteFile(tmp / "link"));          // the link, not what it points to
    EXPECT_TRUE(fs::exists(tmp / "target.txt"));
    EXPECT_FALSE(ForceDeleteFile(tmp / "missing.txt"));
    EXPECT_FALSE(ForceDeleteFile(tmp / "folder"));
    EXPECT_TRUE(fs::is_directory(tmp / "folder"));
    EXPECT_FALSE(ForceDeleteFile(""));
}

TEST(UninstallParsers, TheProductsOwnUninstallKeyOnly)
{
    EXPECT_EQ(TUninstallScope::KeyToDelete(UKey), UKey);
    EXPECT_EQ(TUninstallScope::KeyToDelete("\\software\\microsoft\\windows\\currentversion\\uninstall\\ZENTREL browser"),
              "\\software\\microsoft\\windows\\currentversion\\uninstall\\ZENTREL browser");
    EXPECT_EQ(TUninstallScope::KeyToDelete(UKey.substr(1)), UKey);   // from the root either way
    for (const std::string& refused : {std::string(UninstallKeyPrefix) + "Other Product", UKey + " 2",
                                       std::string(UninstallKeyPrefix) + "Zentrel", std::string("\\Software"),
                                       std::string(UninstallKeyPrefix),
                                       std::string(UninstallKeyPrefix).substr(0, std::string(UninstallKeyPrefix).size() - 1),
                                       UKey + "\\Sub", std::string("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                                       std::string("")})
        EXPECT_EQ(TUninstallScope::KeyToDelete(refused), "") << refused;
}

// An installation as Install leaves it: the log lists itself, the folder Install made for the
// installation folder, two folders, files, the Quick Launch folder, marked launchers, a group
// folder and the uninstall entry.
class UninstallRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tmp.Path();
        // The launcher folders lie below the home folder, as the desktop's folders do.
        const char* home = std::getenv("HOME");
        savedHome = home ? std::optional<std::string>(home) : std::nullopt;
        setenv("HOME", root.c_str(), 1);
        inst = root + "/apps/ZTB_1.0";
        desktop = root + "/Desktop";
        quick = root + "/quick-launch";
        programs = root + "/applications";
        tmp.MakeDir("apps/ZTB_1.0/help");
        tmp.MakeDir("Desktop");
        tmp.MakeDir("applications/Zentrel Browser");
        tmp.Write("apps/ZTB_1.0/ZTMaker", "m");
        tmp.Write("apps/ZTB_1.0/help/help.htm", "h");
        tmp.Write("quick-launch/ZTBrowser ShortCut.desktop", Launcher(Mark(inst)));
        tmp.Write("Desktop/ZTMaker ShortCut.desktop", Launcher(Mark(inst)));
        tmp.Write("applications/Zentrel Browser/Uninstall.desktop", UninstallLauncher("#uninstall", inst));
        WriteValue(win::HKEY_LOCAL_MACHINE, UKey, "DisplayName", "Zentrel Browser");
        WriteValue(win::HKEY_LOCAL_MACHINE, UKey, "UninstallString", "x");
        lines = {
            "[DelFile]%" + inst + "/uinst.log",
            "[DelDir]%" + root + "/apps",
            "[DelDir]%" + inst,
            "[DelDir]%" + inst + "/help",
            "[DelFile]%" + inst + "/ZTMaker",
            "[DelFile]%" + inst + "/help/help.htm",
            "[UImes 1]%Do you really want to uninstall Zentrel Browser ?",
            "[UImes 2]%Uninstall completed.",
            "[DelFile]%" + desktop + "/ZTMaker ShortCut.desktop",
            "[DelDir]%" + quick,
            "[DelFile]%" + quick + "/ZTBrowser ShortCut.desktop",
            "[DelFile]%" + programs + "/Zentrel Browser/Uninstall.desktop",
            "[DelDir]%" + programs + "/Zentrel Browser/",
            "[DelValue]%HKEY_LM%" + UKey + "%DisplayName",
            "[DelValue]%HKEY_LM%" + UKey + "%UninstallString",
            "[DelKey]%HKEY_LM%" + UKey,
        };
        tmp.Write("apps/ZTB_1.0/uinst.log", "");
    }

    void TearDown() override
    {
        if (savedHome) setenv("HOME", savedHome->c_str(), 1);
        else unsetenv("HOME");
    }

    TUninstallScope Scope() const { return TUninstallScope(inst, {desktop, quick, programs}, programs, inst + "/uinst.log"); }
    // A launcher that starts Uninstall with word before the log, marked for the folder marked.
    std::string UninstallLauncher(const char* word, const std::string& marked) const
    {
        return "[Desktop Entry]\nType=Application\nName=Uninstall\nExec=" +
               win::DesktopExecValue({root + "/windows/Uninstall_ZTB", word, inst + "/uinst.log"}) + "\n" + Mark(marked);
    }

    RegistryEnv reg;
    TempDir tmp;
    std::optional<std::string> savedHome;
    std::string root, inst, desktop, quick, programs;
    std::vector<std::string> lines;
};

TEST_F(UninstallRun, ConfirmedRemovesEverythingListed)
{
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> reported, remaining{"old"};
    EXPECT_TRUE(ExecuteUninstall(lines, Scope(), [&](const std::string& t, double) { reported.push_back(t); }, &remaining));

    EXPECT_TRUE(remaining.empty());
    EXPECT_FALSE(fs::exists(root + "/apps"));
    EXPECT_FALSE(fs::exists(quick));
    EXPECT_FALSE(fs::exists(programs + "/Zentrel Browser"));
    EXPECT_TRUE(fs::exists(desktop));     // folders that were not made by Install stay
    EXPECT_TRUE(fs::exists(programs));
    EXPECT_TRUE(fs::is_empty(desktop));
    EXPECT_FALSE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey));
    ASSERT_EQ(sink.Boxes().size(), 2u);
    EXPECT_EQ(sink.Boxes()[0].text, "Do you really want to uninstall Zentrel Browser ?");
    EXPECT_EQ(sink.Boxes()[0].flags, unsigned(rtl::mbOKCancel | rtl::mbIconQuestion));
    EXPECT_EQ(sink.Boxes()[1].text, "Uninstall completed.");
    EXPECT_EQ(sink.Boxes()[1].flags, unsigned(rtl::mbOK));
    ASSERT_EQ(reported.size(), 14u);
    EXPECT_EQ(reported[0], inst + "/uinst.log");
    EXPECT_EQ(reported[6], programs + "/Zentrel Browser/");   // folders in reverse log order
    EXPECT_EQ(reported[7], quick);
    EXPECT_EQ(reported[8], inst + "/help");
    EXPECT_EQ(reported[9], inst);
    EXPECT_EQ(reported[10], root + "/apps");
    EXPECT_EQ(reported[11], UKey + "\\DisplayName");
    EXPECT_EQ(reported[13], UKey);
}

TEST_F(UninstallRun, CancelTouchesNothing)
{
    zt_test::RecordingSink sink(rtl::idCancel);
    int calls = 0;
    EXPECT_FALSE(ExecuteUninstall(lines, Scope(), [&](const std::string&, double) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sink.Boxes().size(), 1u);
    EXPECT_TRUE(fs::exists(inst + "/uinst.log"));
    EXPECT_TRUE(fs::exists(inst + "/help/help.htm"));
    EXPECT_TRUE(fs::exists(desktop + "/ZTMaker ShortCut.desktop"));
    EXPECT_TRUE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey));
}

// A folder holding a file of the user's and a folder in place of a listed file stay. The
// closing message counts what remains and names the first; the uninstall entry, the log and
// the launcher that starts Uninstall stay, and once the user has cleared the way, running the
// log again finishes the work.
TEST_F(UninstallRun, WhatRemainsIsNamedAndTheEntryAndTheLogStayForAnotherRun)
{
    tmp.Write("apps/ZTB_1.0/help/added later.txt", "user");
    fs::remove(inst + "/ZTMaker");
    tmp.MakeDir("apps/ZTB_1.0/ZTMaker");
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> remaining;
    ExecuteUninstall(lines, Scope(), nullptr, &remaining);

    // The folder above the installation folder stays with it and is not counted again.
    EXPECT_EQ(remaining, (std::vector<std::string>{inst + "/ZTMaker", inst + "/help", inst}));
    ASSERT_EQ(sink.Boxes().size(), 2u);
    EXPECT_EQ(sink.Boxes()[1].text, "Uninstall could not remove everything: 3 entries remain, the first being\n" + inst +
                                        "/ZTMaker\n\nThe uninstall entry and the log are kept, so that Uninstall can be run again.");
    EXPECT_EQ(sink.Boxes()[1].flags, unsigned(rtl::mbOK | rtl::mbIconWarning));
    EXPECT_TRUE(fs::exists(inst + "/help/added later.txt"));
    EXPECT_FALSE(fs::exists(inst + "/help/help.htm"));
    EXPECT_FALSE(fs::exists(desktop + "/ZTMaker ShortCut.desktop"));
    EXPECT_FALSE(fs::exists(quick));
    EXPECT_TRUE(fs::exists(inst + "/uinst.log"));
    EXPECT_EQ(zt_test::ListTree(programs), (std::vector<std::string>{"Zentrel Browser/", "Zentrel Browser/Uninstall.desktop"}));
    win::TRegistry r(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(r.OpenKey(UKey, false));
    EXPECT_EQ(r.GetValueNames(), (std::vector<std::string>{"DisplayName", "UninstallString"}));

    fs::remove(inst + "/ZTMaker");
    fs::remove(inst + "/help/added later.txt");
    ExecuteUninstall(lines, Scope(), nullptr, &remaining);
    EXPECT_TRUE(remaining.empty());
    EXPECT_EQ(sink.Texts().back(), "Uninstall completed.");
    EXPECT_FALSE(fs::exists(root + "/apps"));
    EXPECT_TRUE(zt_test::ListTree(programs).empty());
    EXPECT_FALSE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey));
}

// A folder that Install made above the installation folder, and that other programs have filled
// since, stays without counting as left: the installation is gone whole, entry and log included.
TEST_F(UninstallRun, AFolderAboveTheInstallationThatOthersFilledStaysUncounted)
{
    tmp.Write("apps/other program/readme.txt", "not ours");
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> remaining{"old"};
    ExecuteUninstall(lines, Scope(), nullptr, &remaining);

    EXPECT_TRUE(remaining.empty());
    EXPECT_FALSE(fs::exists(inst));
    EXPECT_EQ(tmp.Read("apps/other program/readme.txt"), "not ours");
    EXPECT_EQ(sink.Texts().back(), "Uninstall completed.");
    EXPECT_FALSE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey));
}

// The launcher that starts Uninstall stays, with the uninstall entry and the log, while anything
// remains: also when it writes "#uninstall" in capitals.
TEST_F(UninstallRun, AnUninstallLauncherInCapitalsStaysWhileAnythingRemains)
{
    const std::string file = programs + "/Zentrel Browser/Uninstall.desktop";
    const std::string text = UninstallLauncher("#UNINSTALL", inst);
    zt_test::WriteFile(file, text);
    tmp.Write("apps/ZTB_1.0/help/mine.txt", "mine");
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> remaining;
    ExecuteUninstall(lines, Scope(), nullptr, &remaining);
    EXPECT_EQ(remaining, (std::vector<std::string>{inst + "/help", inst}));
    EXPECT_EQ(zt_test::ReadFile(file), text);
    EXPECT_TRUE(fs::exists(inst + "/uinst.log"));
    EXPECT_TRUE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey));
}

// Two installations share the group folder: the launcher that starts Uninstall is now the
// other installation's. It is never removed, and it remains, so the uninstall entry (which
// the other installation wrote last) and the log stay.
TEST_F(UninstallRun, AnotherInstallationsUninstallLauncherStays)
{
    const std::string file = programs + "/Zentrel Browser/Uninstall.desktop";
    tmp.MakeDir("apps/ZTB_1.0-other");
    const std::string text = UninstallLauncher("#uninstall", root + "/apps/ZTB_1.0-other");
    zt_test::WriteFile(file, text);
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> remaining;
    ExecuteUninstall(lines, Scope(), nullptr, &remaining);
    EXPECT_EQ(remaining, std::vector<std::string>{file});
    EXPECT_EQ(zt_test::ReadFile(file), text);
    EXPECT_TRUE(fs::exists(inst + "/uinst.log"));
    EXPECT_TRUE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey));
    EXPECT_FALSE(fs::exists(quick));   // the rest went
}

// A launcher outside the installation folder goes only when its own mark names this
// installation folder; every other one stays and is counted.
TEST(UninstallLaunchers, OnlyLaunchersMarkedForThisInstallationGo)
{
    RegistryEnv reg;
    TempDir tmp;
    // A folder name with a backslash before a "t": its mark names it only when the escapes
    // are undone.
    const std::string inst = tmp / "apps/ZTB\\t1.0";
    const std::string desktop = tmp / "Desktop";
    tmp.MakeDir("apps/ZTB\\t1.0");
    tmp.MakeDir("apps/ZTB\\t1.0-other");
    fs::create_symlink(inst, tmp / "apps/link");
    const struct {
        const char* name;
        std::string text;
        bool goes;
    } cases[] = {
        {"ours", Launcher(Mark(inst)), true},
        {"mark first", "[Desktop Entry]\n" + Mark(inst) + "Type=Application\n", true},
        {"blanks around the equals sign", Launcher(std::string(LauncherInstallationKey) + " = " +
                                                   win::DesktopEscapeString(inst) + "\r\n"), true},
        {"named through a link", Launcher(Mark(tmp / "apps/link")), true},
        {"with a trailing separator", Launcher(Mark(inst + "/")), true},
        {"no mark", Launcher(), false},
        {"another installation", Launcher(Mark(inst + "-other")), false},
        {"the path unescaped", Launcher(std::string(LauncherInstallationKey) + "=" + inst + "\n"), false},
        {"a relative path", Launcher(Mark("apps/ZTB\\t1.0")), false},
        {"a missing folder", Launcher(Mark(tmp / "gone")), false},
        {"in another group", Launcher("[Desktop Action New]\n" + Mark(inst)), false},
        {"before the group", Mark(inst) + Launcher(), false},
        {"a key of another name", Launcher("X-Zentrel-Installation2=" + win::DesktopEscapeString(inst) + "\n"), false},
        {"a key in another case", Launcher("x-zentrel-installation=" + win::DesktopEscapeString(inst) + "\n"), false},
    };
    zt_test::RecordingSink sink(rtl::idOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = desktop + "/ZTMaker ShortCut.desktop";
        zt_test::WriteFile(file, c.text);
        std::vector<std::string> remaining;
        ExecuteUninstall({"[DelFile]%" + file}, TUninstallScope(inst, {desktop}, ""), nullptr, &remaining);
        EXPECT_EQ(fs::exists(file), !c.goes);
        EXPECT_EQ(remaining, c.goes ? std::vector<std::string>{} : std::vector<std::string>{file});
    }
    // A link to a marked launcher is not followed: both stay.
    const std::string target = tmp / "elsewhere/launcher.desktop";
    zt_test::WriteFile(target, Launcher(Mark(inst)));
    fs::create_symlink(target, desktop + "/link.desktop");
    ExecuteUninstall({"[DelFile]%" + desktop + "/link.desktop"}, TUninstallScope(inst, {desktop}, ""), nullptr);
    EXPECT_TRUE(fs::is_symlink(desktop + "/link.desktop"));
    EXPECT_TRUE(fs::exists(target));
}

// Between the check of an entry and its deletion a folder of the installation is swapped for a
// link to the outside: the deletion goes through the folders it opens and finds nothing.
TEST(UninstallRace, AFolderSwappedForALinkAfterTheCheckLeadsNowhere)
{
    RegistryEnv reg;
    TempDir tmp;
    const std::string inst = tmp / "inst";
    for (const std::string& line : {"[DelFile]%" + inst + "/sub/f.txt", "[DelDir]%" + inst + "/sub/d"}) {
        SCOPED_TRACE(line);
        fs::remove_all(tmp / "inst");
        fs::remove_all(tmp / "outside");
        tmp.Write("inst/sub/f.txt", "ours");
        tmp.MakeDir("inst/sub/d");
        tmp.Write("outside/f.txt", "not ours");
        tmp.MakeDir("outside/d");
        std::vector<std::string> checked;
        const zt_test::ScopedHook hook(SetBeforeDeleteHook, [&](const std::string& path) {
            checked.push_back(path);
            fs::rename(inst + "/sub", inst + "/sub.away");
            fs::create_directory_symlink(tmp / "outside", inst + "/sub");
        });
        zt_test::RecordingSink sink(rtl::idOK);
        std::vector<std::string> remaining;
        ExecuteUninstall({line}, TUninstallScope(inst, {}, ""), nullptr, &remaining);
        ASSERT_EQ(checked.size(), 1u);
        EXPECT_EQ(tmp.Read("outside/f.txt"), "not ours");
        EXPECT_TRUE(fs::is_directory(tmp / "outside/d"));
        EXPECT_EQ(remaining.size(), 1u);
    }
}

// The same swap after the deletion's own checks (the folders opened, the entry looked at, a
// launcher's mark read), just before the entry goes: what was checked is what goes, and the
// outside keeps its file, its launcher and its empty folder.
TEST(UninstallRace, AFolderSwappedForALinkInsideTheDeletionLeadsNowhere)
{
    RegistryEnv reg;
    TempDir tmp;
    const std::string inst = tmp / "inst";
    const std::string desktop = tmp / "Desktop";
    const struct {
        std::string line;
        std::string folder;   // the folder swapped for a link to "outside"
        std::string name;     // the entry's name in it
    } cases[] = {
        {"[DelFile]%" + inst + "/sub/f.txt", inst + "/sub", "f.txt"},
        {"[DelDir]%" + inst + "/sub/d", inst + "/sub", "d"},
        {"[DelFile]%" + desktop + "/ZTMaker ShortCut.desktop", desktop, "ZTMaker ShortCut.desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        for (const char* d : {"inst", "Desktop", "outside", "away"}) fs::remove_all(tmp / d);
        tmp.Write("inst/sub/f.txt", "ours");
        tmp.MakeDir("inst/sub/d");
        tmp.Write("Desktop/ZTMaker ShortCut.desktop", Launcher(Mark(inst)));
        tmp.Write("outside/f.txt", "not ours");
        tmp.MakeDir("outside/d");
        tmp.Write("outside/ZTMaker ShortCut.desktop", Launcher(Mark(inst)));
        std::vector<std::string> checked;
        const zt_test::ScopedHook hook(SetDeleteCheckedHook, [&](const std::string& path) {
            checked.push_back(path);
            fs::rename(c.folder, tmp / "away");
            fs::create_directory_symlink(tmp / "outside", c.folder);
        });
        zt_test::RecordingSink sink(rtl::idOK);
        std::vector<std::string> remaining;
        ExecuteUninstall({c.line}, TUninstallScope(inst, {desktop}, ""), nullptr, &remaining);
        ASSERT_EQ(checked.size(), 1u);
        EXPECT_TRUE(fs::exists(tmp / "outside/f.txt"));
        EXPECT_TRUE(fs::is_directory(tmp / "outside/d"));
        EXPECT_TRUE(fs::exists(tmp / "outside/ZTMaker ShortCut.desktop"));
        EXPECT_FALSE(fs::exists(tmp / ("away/" + c.name)));   // the entry that was checked went
    }
}

// The document type as ZTMaker registers it at every start, for the program at program;
// firstVerb, when given, is a verb that another program put in before "open", with its command.
void RegisterDocumentType(const std::string& program, const std::string& firstVerb = "")
{
    win::TRegistry reg(win::HKEY_CLASSES_ROOT);
    if (!firstVerb.empty()) {
        ASSERT_TRUE(reg.OpenKey("\\ZT_Maker\\shell\\edit\\command", true));
        reg.WriteString("", win::QuoteRegisteredCommand(firstVerb + " %1"));
    }
    ASSERT_TRUE(reg.OpenKey("\\.ztb", true));
    reg.WriteString("", "ZT_Maker");
    ASSERT_TRUE(reg.OpenKey("\\ZT_Maker\\shell\\open\\command", true));
    reg.WriteString("", win::QuoteRegisteredCommand(program + " %1"));
    ASSERT_TRUE(reg.OpenKey("\\ZT_Maker\\DefaultIcon", true));
    reg.WriteString("", program + ",0");
    win::SyncDesktopFileType("ZT_Maker");
}

// The ".ztb" association goes with the installation whose ZTMaker its "open" verb starts,
// once nothing else remains, with the desktop's files in whatever picture format its icon
// has, and the desktop's databases are updated; one that starts another copy of ZTMaker
// stays, whatever another verb starts.
TEST(UninstallDocumentType, GoesWithTheInstallationWhoseZTMakerItStarts)
{
    const struct {
        const char* name;
        bool ours;          // "open" starts this installation's ZTMaker
        const char* edit;   // what a verb before "open" starts: "", "ours", "other"
        bool userFile;      // a file of the user's keeps the installation folder
        const char* icon;   // the picture format of the program's icon
        bool goes;
    } cases[] = {
        {"ours", true, "", false, "png", true},
        {"ours, an SVG icon", true, "", false, "svg", true},
        {"another copy", false, "", false, "png", false},
        {"ours, something remains", true, "", true, "png", false},
        {"ours to open, another verb first", true, "other", false, "png", true},
        {"another copy to open, ours first", false, "ours", false, "png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt_test::WinTestEnv env;
        zt_test::FakeLauncher fake;
        const std::string inst = env.Dir() / "my apps/ZTB_1.0";
        const std::string other = env.Dir() / "other/ZTB_1.0";
        for (const std::string& dir : {inst, other}) {
            zt_test::WriteFile(dir + "/ZTMaker", "m");
            zt_test::WriteFile(dir + "/ZTMaker." + c.icon, "picture");
        }
        if (c.userFile) zt_test::WriteFile(inst + "/mine.txt", "mine");
        const std::string edit = c.edit == std::string("ours") ? inst : c.edit == std::string("other") ? other : "";
        RegisterDocumentType((c.ours ? inst : other) + "/ZTMaker", edit.empty() ? "" : edit + "/ZTMaker");
        const std::string data = env.DataHome();
        const std::vector<std::string> files = {data + "/applications/zentrel-ZT_Maker.desktop",
                                                data + "/mime/packages/zentrel-ztb.xml",
                                                data + "/icons/zentrel-zt_maker." + c.icon};
        for (const std::string& f : files) ASSERT_TRUE(fs::exists(f)) << f;
        fake.ran.clear();

        zt_test::RecordingSink sink(rtl::idOK);
        std::vector<std::string> remaining;
        ExecuteUninstall({"[DelFile]%" + inst + "/ZTMaker", "[DelFile]%" + inst + "/ZTMaker." + c.icon, "[DelDir]%" + inst},
                         TUninstallScope(inst, {}, ""), nullptr, &remaining);
        EXPECT_EQ(remaining.empty(), !c.userFile);
        win::TRegistry reg(win::HKEY_CLASSES_ROOT);
        EXPECT_EQ(reg.KeyExists("\\.ztb"), !c.goes);
        EXPECT_EQ(reg.KeyExists("\\ZT_Maker\\shell\\open"), !c.goes);
        EXPECT_EQ(reg.KeyExists("\\ZT_Maker\\DefaultIcon"), !c.goes);
        EXPECT_EQ(reg.KeyExists("\\ZT_Maker"), !c.goes || !edit.empty());
        for (const std::string& f : files) EXPECT_EQ(fs::exists(f), !c.goes) << f;
        for (const std::vector<std::string>& update : {std::vector<std::string>{"update-mime-database", data + "/mime"},
                                                       {"update-desktop-database", data + "/applications"}})
            EXPECT_EQ(std::find(fake.ran.begin(), fake.ran.end(), update) != fake.ran.end(), c.goes) << update[0];
    }
}

// Uninstall takes away only what ZTMaker registered: what other programs put under ".ztb" and
// under the type stays, ".ztb" keeps naming the program that took it over after the
// installation, and another extension naming the type (a store tampered with) is left alone
// with its MIME package.
TEST(UninstallDocumentType, WhatOthersAddedStays)
{
    zt_test::WinTestEnv env;
    zt_test::FakeLauncher fake;
    const std::string inst = env.Dir() / "apps/ZTB_1.0";
    zt_test::WriteFile(inst + "/ZTMaker", "m");
    {
        win::TRegistry reg(win::HKEY_CLASSES_ROOT);
        ASSERT_TRUE(reg.OpenKey("\\.ztb\\OpenWithProgids", true));
        reg.WriteString("Other.Document", "");
        ASSERT_TRUE(reg.OpenKey("\\.ztb", false));
        reg.WriteString("Content Type", "application/x-other");
        ASSERT_TRUE(reg.OpenKey("\\.txt", true));
        reg.WriteString("", "ZT_Maker");
        ASSERT_TRUE(reg.OpenKey("\\ZT_Maker\\shell\\print\\command", true));
        reg.WriteString("", "/usr/bin/printer %1");
    }
    RegisterDocumentType(inst + "/ZTMaker");
    {
        win::TRegistry reg(win::HKEY_CLASSES_ROOT);
        ASSERT_TRUE(reg.OpenKey("\\.ztb", false));
        reg.WriteString("", "Other.Document");
        ASSERT_TRUE(reg.OpenKey("\\Other.Document\\shell\\open\\command", true));
        reg.WriteString("", "/usr/bin/other %1");
    }
    const std::string packages = env.DataHome() + "/mime/packages/";
    ASSERT_TRUE(fs::exists(packages + "zentrel-txt.xml"));
    const std::string txtPackage = zt_test::ReadFile(packages + "zentrel-txt.xml");

    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> remaining;
    ExecuteUninstall({"[DelFile]%" + inst + "/ZTMaker", "[DelDir]%" + inst}, TUninstallScope(inst, {}, ""), nullptr,
                     &remaining);
    EXPECT_TRUE(remaining.empty());
    win::TRegistry reg(win::HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKey("\\.ztb", false));
    EXPECT_EQ(reg.ReadString(""), "Other.Document");
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Content Type", ""}));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"OpenWithProgids"});
    ASSERT_TRUE(reg.OpenKey("\\Other.Document\\shell\\open\\command", false));
    EXPECT_EQ(reg.ReadString(""), "/usr/bin/other %1");
    ASSERT_TRUE(reg.OpenKey("\\.txt", false));
    EXPECT_EQ(reg.ReadString(""), "ZT_Maker");
    EXPECT_EQ(zt_test::ReadFile(packages + "zentrel-txt.xml"), txtPackage);
    EXPECT_FALSE(fs::exists(packages + "zentrel-ztb.xml"));
    ASSERT_TRUE(reg.OpenKey("\\ZT_Maker\\shell", false));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"print"});
    EXPECT_FALSE(reg.KeyExists("\\ZT_Maker\\DefaultIcon"));
}

// A document type that cannot be taken away (its store damaged on the way) remains: the
// uninstall entry stays, so that Uninstall can be run again.
TEST(UninstallDocumentType, AFailedRemovalKeepsTheUninstallEntry)
{
    zt_test::WinTestEnv env;
    zt_test::FakeLauncher fake;
    const std::string inst = env.Dir() / "apps/ZTB_1.0";
    zt_test::WriteFile(inst + "/ZTMaker", "m");
    RegisterDocumentType(inst + "/ZTMaker");
    WriteValue(win::HKEY_LOCAL_MACHINE, UKey, "DisplayName", "Zentrel Browser");
    const std::string classes = win::TRegistry(win::HKEY_CLASSES_ROOT).FileName();
    const zt_test::ScopedHook hook(SetBeforeDeleteHook, [&](const std::string&) { zt_test::WriteFile(classes, "damaged"); });
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> remaining;
    ExecuteUninstall({"[DelFile]%" + inst + "/ZTMaker", "[DelValue]%HKEY_LM%" + UKey + "%DisplayName",
                      "[DelKey]%HKEY_LM%" + UKey},
                     TUninstallScope(inst, {}, ""), nullptr, &remaining);
    EXPECT_EQ(remaining, std::vector<std::string>{"the document type ZT_Maker"});
    win::TRegistry reg(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(UKey, false));
    EXPECT_TRUE(reg.ValueExists("DisplayName"));
}

TEST(UninstallProgress, FractionsOfThreeTwoTwoOne)
{
    RegistryEnv reg;
    TempDir tmp;
    std::vector<std::string> lines = {
        "[DelFile]%" + tmp / "f1", "[DelDir]%" + tmp / "d1", "[DelFile]%" + tmp / "f2",
        "[DelValue]%HKEY_CU%" + UKey + "%A", "[DelDir]%" + tmp / "d2", "[DelKey]%HKEY_CU%" + UKey,
        "[DelValue]%HKEY_CU%" + UKey + "%B", "[DelFile]%" + tmp / "f3",
    };
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::pair<std::string, double>> seen;
    ExecuteUninstall(lines, TUninstallScope(tmp.Path(), {}, ""),
                     [&](const std::string& t, double f) { seen.emplace_back(t, f); });
    const std::vector<std::string> order = {tmp / "f1", tmp / "f2", tmp / "f3", tmp / "d2", tmp / "d1",
                                            UKey + "\\A", UKey + "\\B", UKey};
    ASSERT_EQ(seen.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(seen[i].first, order[i]);
        EXPECT_DOUBLE_EQ(seen[i].second, double(i) / 8.0);
    }
}

// Without its question a log asks a plain one of ours (naming the log when it is known),
// never an empty box; an empty closing text is shown as it is.
TEST(UninstallProgress, ALogWithoutItsQuestionAsksOurs)
{
    RegistryEnv reg;
    TempDir tmp;
    zt_test::RecordingSink sink(rtl::idOK);
    EXPECT_TRUE(ExecuteUninstall({""}, TUninstallScope(tmp.Path(), {}, ""), nullptr));
    EXPECT_TRUE(ExecuteUninstall({"[UImes 1]%  ", "[UImes 2]%Done."}, TUninstallScope(tmp.Path(), {}, "", tmp / "uinst.log"),
                                 nullptr));
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{
                                "Do you really want to remove everything that the uninstall log lists?", "",
                                "Do you really want to remove everything that the uninstall log " +
                                    fs::canonical(tmp.Path()).string() + "/uinst.log lists?",
                                "Done."}));
}

// Tampered logs: each names a victim outside what was installed, and the victim survives.
TEST(UninstallTampered, VictimsSurvive)
{
    RegistryEnv reg;
    TempDir tmp;
    const std::string inst = tmp / "inst";
    const std::string programs = tmp / "applications";
    tmp.MakeDir("inst/sub");
    tmp.MakeDir("applications/Group/deeper");
    tmp.MakeDir("victim dir");
    tmp.MakeDir("victim empty");
    tmp.Write("victim.txt", "v");
    tmp.Write("victim dir/file.txt", "v");
    tmp.Write("applications/Group/deeper/x.desktop", "v");
    tmp.Write("applications/readme.txt", "v");
    tmp.Write("inst/uinst.log", "");
    fs::create_symlink(tmp / "victim dir", inst + "/link");
    fs::create_symlink(tmp / "victim empty", inst + "/emptylink");
    const std::string longName = tmp / ("inst/" + std::string(520, 'l'));
    WriteValue(win::HKEY_CURRENT_USER, "\\Software\\Victim", "V", "v");
    WriteValue(win::HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "V", "v");
    WriteValue(win::HKEY_LOCAL_MACHINE, UKey + "\\Sub", "V", "v");
    const std::string otherKey = std::string(UninstallKeyPrefix) + "Other Product";
    WriteValue(win::HKEY_LOCAL_MACHINE, otherKey, "UninstallString", "v");

    const std::vector<std::string> lines = {
        "[DelFile]%" + tmp / "victim.txt",                       // outside
        "[DelFile]%" + inst + "/../victim.txt",                  // ".."
        "[DelFile]%" + inst + "/sub/../../victim.txt",
        "[DelFile]%inst/../victim.txt",                           // relative
        "[DelFile]%" + inst + "/link/file.txt",                  // through a link out of the folder
        "[DelDir]%" + inst + "/link",
        "[DelDir]%" + inst + "/emptylink",
        "[DelDir]%" + inst + "/link/",
        "[DelDir]%" + tmp / "victim empty",
        "[DelDir]%" + inst + "/..",
        "[DelDir]%" + programs,                                  // the programs folder itself
        "[DelFile]%" + programs + "/readme.txt",                 // not a launcher
        "[DelFile]%" + programs + "/Group/deeper/x.desktop",     // not directly in a group
        "[DelFile]%" + longName.substr(0, 400) + "/" + std::string(120, 'x'),   // over 500 characters
        "[DelKey]%HKEY_CU%\\Software",
        "[DelKey]%HKEY_CU%\\Software\\Victim",
        "[DelValue]%HKEY_CU%\\Software\\Victim%V",
        "[DelKey]%HKEY_LM%\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
        "[DelKey]%HKEY_LM%" + std::string(UninstallKeyPrefix),
        "[DelKey]%HKEY_LM%" + UKey + "\\Sub",
        "[DelKey]%HKEY_LM%" + UKey + "\\Sub\\..",
        "[DelKey]%HKEY_LM%" + otherKey,                           // another product's entry
        "[DelValue]%HKEY_LM%" + otherKey + "%UninstallString",
    };
    zt_test::RecordingSink sink(rtl::idOK);
    for (const std::string& line : lines) {
        ExecuteUninstall({line}, TUninstallScope(inst, {programs}, programs), nullptr);
        EXPECT_TRUE(fs::exists(tmp / "victim.txt")) << line;
        EXPECT_TRUE(fs::exists(tmp / "victim dir/file.txt")) << line;
        EXPECT_TRUE(fs::is_directory(tmp / "victim empty")) << line;
        EXPECT_TRUE(fs::exists(programs + "/Group/deeper/x.desktop")) << line;
        EXPECT_TRUE(fs::exists(programs + "/readme.txt")) << line;
        EXPECT_TRUE(KeyExists(win::HKEY_CURRENT_USER, "\\Software\\Victim")) << line;
        win::TRegistry r(win::HKEY_CURRENT_USER);
        ASSERT_TRUE(r.OpenKey("\\Software\\Victim", false));
        EXPECT_TRUE(r.ValueExists("V")) << line;
        EXPECT_TRUE(KeyExists(win::HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run")) << line;
        EXPECT_TRUE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey + "\\Sub")) << line;
        win::TRegistry other(win::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(other.OpenKey(otherKey, false)) << line;
        EXPECT_TRUE(other.ValueExists("UninstallString")) << line;
    }
    // Removing a link inside the folder removes the link only.
    ExecuteUninstall({"[DelFile]%" + inst + "/link"}, TUninstallScope(inst, {}, ""), nullptr);
    EXPECT_FALSE(fs::is_symlink(inst + "/link"));
    EXPECT_TRUE(fs::exists(tmp / "victim dir/file.txt"));
}

// Victims that only the scope can save: empty folders, which removing would take, and a
// sibling whose name begins with the installation folder's name. Each refused entry that is
// still there counts as remaining, but for the programs folder: it is the desktop's and stays
// even when Install had to make it.
TEST(UninstallTampered, EmptyVictimsAndSiblingsSharingThePrefixSurvive)
{
    RegistryEnv reg;
    TempDir tmp;
    const std::string apps = tmp / "apps";
    const std::string inst = apps + "/ZTB_1.0";
    const std::string programs = tmp / "applications";
    tmp.Write("apps/ZTB_1.0/uinst.log", "");
    tmp.MakeDir("applications");
    tmp.Write("apps/ZTB_1.0-other/keep.txt", "v");
    tmp.MakeDir("apps/ZTB_1.0-other/empty");
    tmp.MakeDir("apps/empty sibling");
    tmp.MakeDir("victim empty");
    for (const std::string& entry : {"[DelDir]%" + programs, "[DelFile]%" + apps + "/ZTB_1.0-other/keep.txt",
                                     "[DelDir]%" + apps + "/ZTB_1.0-other/empty", "[DelDir]%" + apps + "/empty sibling",
                                     "[DelDir]%" + tmp / "victim empty"}) {
        zt_test::RecordingSink sink(rtl::idOK);
        std::vector<std::string> remaining;
        ExecuteUninstall({entry}, TUninstallScope(inst, {programs}, programs), nullptr, &remaining);
        EXPECT_TRUE(fs::is_directory(programs)) << entry;
        EXPECT_TRUE(fs::exists(apps + "/ZTB_1.0-other/keep.txt")) << entry;
        EXPECT_TRUE(fs::is_directory(apps + "/ZTB_1.0-other/empty")) << entry;
        EXPECT_TRUE(fs::is_directory(apps + "/empty sibling")) << entry;
        EXPECT_TRUE(fs::is_directory(tmp / "victim empty")) << entry;
        const std::string path = entry.substr(entry.find('%') + 1);
        EXPECT_EQ(remaining, path == programs ? std::vector<std::string>{} : std::vector<std::string>{path});
    }
}

// The desktop and Quick Launch folders, and the folders Install makes on the way to them, go
// when they lie below the home folder or below the data home; never the home folder or the data
// home themselves, nor a folder above either, nor one beside the launcher folders, nor the
// programs folder. A home folder or data home that is the root folder (HOME=/ of a service
// account) holds none of them. Install logs a folder it made on the way by the same rule.
TEST(UninstallTampered, LauncherFoldersGoOnlyBelowTheHomeOrTheDataHome)
{
    zt_test::WinTestEnv env;
    for (const char* d : {"home/Work/Desktop", "home/Work2", "home/Workshop", "data/zentrel/quick-launch",
                          "data/zentrel/other", "data/zentrel-2", "data/applications", "outside/Desktop"})
        env.Dir().MakeDir(d);
    const std::string t = fs::canonical(env.Dir().Path());
    // The installation folder lies elsewhere, so that no folder of the table holds it.
    TempDir apps;
    apps.Write("ZTB_1.0/uinst.log", "");
    const std::string inst = apps / "ZTB_1.0";
    const std::vector<std::string> launcherDirs = {t + "/home/Work/Desktop", t + "/data/zentrel/quick-launch",
                                                   t + "/outside/Desktop", t + "/data/applications"};
    // Relative to t ("" is t itself): the launcher folders and the folders that hold them, then
    // folders beside them.
    const std::vector<std::string> onTheWay = {"home/Work/Desktop", "home/Work", "home", "data/zentrel/quick-launch",
                                               "data/zentrel", "data", "outside/Desktop", "outside", ""};
    const std::vector<std::string> beside = {"home/Work2", "home/Workshop", "data/zentrel/other", "data/zentrel-2",
                                             "data/applications"};
    const struct {
        const char* name;
        std::string home, dataHome;   // an empty data home: XDG_DATA_HOME unset, below the home and missing
        std::vector<std::string> goes;
    } cases[] = {
        {"the data home outside the home", t + "/home", t + "/data",
         {"home/Work/Desktop", "home/Work", "data/zentrel/quick-launch", "data/zentrel"}},
        {"no data home", t + "/home", "", {"home/Work/Desktop", "home/Work"}},
        {"the data home below the home", t, t + "/data",
         {"home/Work/Desktop", "home/Work", "home", "data/zentrel/quick-launch", "data/zentrel", "outside/Desktop",
          "outside"}},
        {"HOME=/ and a data home below it", "/", t + "/data", {"data/zentrel/quick-launch", "data/zentrel"}},
        {"HOME=/ and the data home /", "/", "/", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.Set("HOME", c.home);
        env.Set("XDG_DATA_HOME", c.dataHome);
        const TUninstallScope scope(inst, launcherDirs, t + "/data/applications");
        for (const std::string& rel : onTheWay) {
            const std::string dir = rel.empty() ? t : t + "/" + rel;
            const bool goes = std::find(c.goes.begin(), c.goes.end(), rel) != c.goes.end();
            EXPECT_EQ(scope.DirToRemove(dir), goes ? dir : "") << dir;
            EXPECT_EQ(TUninstallScope::BelowHomeOrDataHome(dir), goes) << dir;
        }
        for (const std::string& rel : beside) EXPECT_EQ(scope.DirToRemove(t + "/" + rel), "") << rel;
        EXPECT_EQ(scope.DirToRemove("/"), "");
    }
    // Without an installation folder nothing is ours.
    env.Set("HOME", t + "/home");
    env.Set("XDG_DATA_HOME", t + "/data");
    EXPECT_EQ(TUninstallScope("/", launcherDirs, "").DirToRemove(t + "/data/zentrel"), "");

    // The desktop folder outside both: a log naming it and the folder above it removes
    // neither, and both count as remaining.
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> remaining;
    ExecuteUninstall({"[DelDir]%" + t + "/outside", "[DelDir]%" + t + "/outside/Desktop"},
                     TUninstallScope(inst, {t + "/outside/Desktop"}, ""), nullptr, &remaining);
    EXPECT_TRUE(fs::is_directory(t + "/outside/Desktop"));
    EXPECT_EQ(remaining, (std::vector<std::string>{t + "/outside/Desktop", t + "/outside"}));
}

TEST(UninstallTampered, RootAndHomeAreNoInstallationFolder)
{
    TempDir home;
    const char* old = std::getenv("HOME");
    std::string saved = old ? old : "";
    setenv("HOME", (home / "user").c_str(), 1);
    home.MakeDir("user/docs");
    home.Write("user/docs/keep.txt", "k");
    EXPECT_EQ(TUninstallScope("/", {}, "").InstallDir(), "");
    EXPECT_EQ(TUninstallScope(home / "user", {}, "").InstallDir(), "");
    EXPECT_EQ(TUninstallScope(home.Path(), {}, "").InstallDir(), "");   // holds the home folder
    EXPECT_EQ(TUninstallScope(home / "user/docs", {}, "").InstallDir(), fs::canonical(home / "user/docs").string());
    EXPECT_EQ(TUninstallScope(home / "user", {}, "").FileToDelete(home / "user/docs/keep.txt"), "");
    // Folders above an installation folder go when Install made them, but never the home
    // folder or one above it.
    home.MakeDir("user/docs/apps/ZTB_1.0");
    const TUninstallScope inHome(home / "user/docs/apps/ZTB_1.0", {}, "");
    EXPECT_EQ(inHome.DirToRemove(home / "user/docs/apps"), fs::canonical(home / "user/docs/apps").string());
    EXPECT_EQ(inHome.DirToRemove(home / "user"), "");
    EXPECT_EQ(inHome.DirToRemove(home.Path()), "");
    EXPECT_EQ(inHome.DirToRemove("/"), "");
    if (old) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");
}

TEST(UninstallLogFile, ReadWholeThenCarriedOutOnce)
{
    RegistryEnv reg;
    TempDir tmp;
    const std::string dir = tmp / "ZTB_1.0";
    const std::string log = dir + "/uinst.log";
    tmp.Write("ZTB_1.0/a.txt", "a");
    tmp.Write("ZTB_1.0/uinst.log", "[DelFile]%" + log + "\r\n[DelFile]%" + dir + "/a.txt\r\n[DelDir]%" + dir +
                                       "\r\n[UImes 1]%Sure ?\r\n[UImes 2]%Done.\r\n");
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> reported;
    TUInstLog Log(lmRead, log);
    Log.Execute([&](const std::string& t, double) { reported.push_back(t); });
    EXPECT_FALSE(Log.IsOpen());
    EXPECT_FALSE(fs::exists(dir));   // the log went first, then the file, then the folder
    EXPECT_EQ(reported, (std::vector<std::string>{log, dir + "/a.txt", dir}));
    ASSERT_EQ(sink.Boxes().size(), 2u);
    EXPECT_EQ(sink.Boxes()[0].text, "Sure ?");
    Log.Execute(nullptr);            // a later call neither asks nor removes
    EXPECT_EQ(sink.Boxes().size(), 2u);

    // A log opened for writing, or one that does not exist, is not carried out.
    tmp.Write("other/uinst.log", "");
    TUInstLog writer(lmAppend, tmp / "other/uinst.log");
    writer.Execute(nullptr);
    TUInstLog missing(lmRead, tmp / "missing/uinst.log");
    missing.Execute(nullptr);
    EXPECT_EQ(sink.Boxes().size(), 2u);
}

// A log far larger than any Install writes is refused before it is read: nothing is asked or
// removed. One of exactly the largest size is carried out.
TEST(UninstallLogFile, AnOversizedLogIsRefusedBeforeItIsRead)
{
    RegistryEnv reg;
    TempDir tmp;
    const std::string log = tmp / "ZTB_1.0/uinst.log";
    for (long long size : {MaxLogFileSize + 1, MaxLogFileSize}) {
        SCOPED_TRACE(size);
        tmp.Write("ZTB_1.0/a.txt", "a");
        tmp.Write("ZTB_1.0/uinst.log", "[DelFile]%" + tmp / "ZTB_1.0/a.txt" + "\r\n");
        ASSERT_EQ(truncate(log.c_str(), size), 0);
        zt_test::RecordingSink sink(rtl::idOK);
        TUInstLog Log(lmRead, log);
        if (size > MaxLogFileSize) {
            try {
                Log.Execute(nullptr);
                ADD_FAILURE() << "no error";
            } catch (const rtl::ELogError& e) {
                EXPECT_EQ(std::string(e.what()), "The uninstall log " + log + " is too large to be an uninstall log (" +
                                                     std::to_string(size) + " bytes; at most 8 MB are read). Nothing was removed.");
            }
            EXPECT_TRUE(sink.Boxes().empty());
            EXPECT_TRUE(fs::exists(tmp / "ZTB_1.0/a.txt"));
        } else {
            Log.Execute(nullptr);
            EXPECT_EQ(sink.Boxes().size(), 2u);
            EXPECT_FALSE(fs::exists(tmp / "ZTB_1.0/a.txt"));
        }
        EXPECT_FALSE(Log.IsOpen());
    }
}

// Something else in place of the log is an error, not a missing log; a pipe does not make the
// reader wait.
TEST(UninstallLogFile, OnlyARegularFileIsReadAsTheLog)
{
    TempDir tmp;
    tmp.MakeDir("folder/uinst.log");
    ASSERT_EQ(mkfifo((tmp / "pipe.log").c_str(), 0600), 0);
    for (const std::string& log : {tmp / "folder/uinst.log", tmp / "pipe.log"}) {
        try {
            TUInstLog Log(lmRead, log);
            ADD_FAILURE() << log << ": no error";
        } catch (const rtl::EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + log + ": it is not a regular file");
        }
    }
    EXPECT_FALSE(TUInstLog(lmRead, tmp / "missing/uinst.log").IsOpen());
    tmp.Write("file", "");
    EXPECT_FALSE(TUInstLog(lmRead, tmp / "file/uinst.log").IsOpen());
}
