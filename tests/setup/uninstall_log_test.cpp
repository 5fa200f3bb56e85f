// The uninstaller's reading of its command line and log, and the carrying out of a log.
#include "common/UC_UnInstall_Execute.h"

#include "common/UC_UnInstall.h"

#include "platform/win/Registry.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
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

TEST(UninstallParsers, UninstallKeyOnly)
{
    EXPECT_EQ(TUninstallScope::KeyToDelete(UKey), UKey);
    EXPECT_EQ(TUninstallScope::KeyToDelete("\\software\\microsoft\\windows\\currentversion\\uninstall\\X"),
              "\\software\\microsoft\\windows\\currentversion\\uninstall\\X");
    EXPECT_EQ(TUninstallScope::KeyToDelete(UKey.substr(1)), UKey);   // from the root either way
    for (const std::string& refused : {std::string("\\Software"), std::string(UninstallKeyPrefix),
                                       std::string(UninstallKeyPrefix).substr(0, std::string(UninstallKeyPrefix).size() - 1),
                                       UKey + "\\Sub", std::string("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                                       std::string("")})
        EXPECT_EQ(TUninstallScope::KeyToDelete(refused), "") << refused;
}

// An installation as Install leaves it: the log lists itself, two folders, files, launchers,
// a group folder and the uninstall entry.
class UninstallRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tmp.Path();
        inst = root + "/apps/ZTB_1.0";
        desktop = root + "/Desktop";
        programs = root + "/applications";
        tmp.MakeDir("apps/ZTB_1.0/help");
        tmp.MakeDir("Desktop");
        tmp.MakeDir("applications/Zentrel Browser");
        tmp.Write("apps/ZTB_1.0/ZTMaker", "m");
        tmp.Write("apps/ZTB_1.0/help/help.htm", "h");
        tmp.Write("Desktop/ZTMaker ShortCut.desktop", "l");
        tmp.Write("applications/Zentrel Browser/Uninstall.desktop", "l");
        WriteValue(win::HKEY_LOCAL_MACHINE, UKey, "DisplayName", "Zentrel Browser");
        WriteValue(win::HKEY_LOCAL_MACHINE, UKey, "UninstallString", "x");
        lines = {
            "[DelFile]%" + inst + "/uinst.log",
            "[DelDir]%" + inst,
            "[DelDir]%" + inst + "/help",
            "[DelFile]%" + inst + "/ZTMaker",
            "[DelFile]%" + inst + "/help/help.htm",
            "[UImes 1]%Do you really want to uninstall Zentrel Browser ?",
            "[UImes 2]%Uninstall completed.",
            "[DelFile]%" + desktop + "/ZTMaker ShortCut.desktop",
            "[DelFile]%" + programs + "/Zentrel Browser/Uninstall.desktop",
            "[DelDir]%" + programs + "/Zentrel Browser/",
            "[DelValue]%HKEY_LM%" + UKey + "%DisplayName",
            "[DelValue]%HKEY_LM%" + UKey + "%UninstallString",
            "[DelKey]%HKEY_LM%" + UKey,
        };
        tmp.Write("apps/ZTB_1.0/uinst.log", "");
    }

    TUninstallScope Scope() const { return TUninstallScope(inst, {desktop, programs}, programs); }

    RegistryEnv reg;
    TempDir tmp;
    std::string root, inst, desktop, programs;
    std::vector<std::string> lines;
};

TEST_F(UninstallRun, ConfirmedRemovesEverythingListed)
{
    zt_test::RecordingSink sink(rtl::idOK);
    std::vector<std::string> reported;
    EXPECT_TRUE(ExecuteUninstall(lines, Scope(), [&](const std::string& t, double) { reported.push_back(t); }));

    EXPECT_FALSE(fs::exists(inst));
    EXPECT_FALSE(fs::exists(programs + "/Zentrel Browser"));
    EXPECT_TRUE(fs::exists(desktop));     // the launcher folders themselves stay
    EXPECT_TRUE(fs::exists(programs));
    EXPECT_TRUE(fs::is_empty(desktop));
    EXPECT_FALSE(KeyExists(win::HKEY_LOCAL_MACHINE, UKey));
    ASSERT_EQ(sink.Boxes().size(), 2u);
    EXPECT_EQ(sink.Boxes()[0].text, "Do you really want to uninstall Zentrel Browser ?");
    EXPECT_EQ(sink.Boxes()[0].flags, unsigned(rtl::mbOKCancel | rtl::mbIconQuestion));
    EXPECT_EQ(sink.Boxes()[1].text, "Uninstall completed.");
    ASSERT_EQ(reported.size(), 11u);
    EXPECT_EQ(reported[5], programs + "/Zentrel Browser/");   // folders in reverse log order
    EXPECT_EQ(reported[6], inst + "/help");
    EXPECT_EQ(reported[7], inst);
    EXPECT_EQ(reported[8], UKey + "\\DisplayName");
    EXPECT_EQ(reported[10], UKey);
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

TEST_F(UninstallRun, FolderStillHoldingFilesStays)
{
    tmp.Write("apps/ZTB_1.0/help/added later.txt", "user");
    zt_test::RecordingSink sink(rtl::idOK);
    ExecuteUninstall(lines, Scope(), nullptr);
    EXPECT_TRUE(fs::exists(inst + "/help/added later.txt"));
    EXPECT_FALSE(fs::exists(inst + "/help/help.htm"));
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

TEST(UninstallProgress, EmptyLogAsksAndShowsEmptyTexts)
{
    RegistryEnv reg;
    TempDir tmp;
    zt_test::RecordingSink sink(rtl::idOK);
    EXPECT_TRUE(ExecuteUninstall({""}, TUninstallScope(tmp.Path(), {}, ""), nullptr));
    ASSERT_EQ(sink.Boxes().size(), 2u);
    EXPECT_EQ(sink.Boxes()[0].text, "");
    EXPECT_EQ(sink.Boxes()[1].text, "");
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
    }
    // Removing a link inside the folder removes the link only.
    ExecuteUninstall({"[DelFile]%" + inst + "/link"}, TUninstallScope(inst, {}, ""), nullptr);
    EXPECT_FALSE(fs::is_symlink(inst + "/link"));
    EXPECT_TRUE(fs::exists(tmp / "victim dir/file.txt"));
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
