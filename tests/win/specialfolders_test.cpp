/*
 * Tests where ShellFolderPath finds the special folders. An empty store yields paths from the XDG
 * conventions, environment variables and user-dirs.dirs, while values written to the store take
 * precedence. The Windows folder comes from an override variable or the state home, or is derived
 * from a stored Cookies path by WindowsFolderFromCookies.
 */
#include <gtest/gtest.h>

#include "platform/win/Registry.h"
#include "platform/win/SpecialFolders.h"
#include "tests/support/WinTestEnv.h"

using namespace win;

namespace {

TEST(SpecialFolders, WindowsFolderFromCookiesKeepsDriveAndFirstFolder)
{
    const struct {
        const char* cookies;
        const char* windows;
    } cases[] = {
        {"C:\\WINDOWS\\Cookies", "C:\\WINDOWS"},
        {"D:\\Profiles\\Cookies", "D:\\Profiles"},
        {"C:\\Documents and Settings\\me\\Cookies", "C:\\Documents and Settings"},
        {"C:\\Cookies", "C:"},
        {"C:\\", "C:"},
        {"", ""},
    };
    // The drive and the first folder are kept. A path whose cookie folder sits right under the
    // drive gives the drive alone, and an empty path stays empty.
    for (const auto& c : cases) EXPECT_EQ(WindowsFolderFromCookies(c.cookies), c.windows) << c.cookies;
}

TEST(SpecialFolders, EmptyStoreAnswersWithTheDesktopConventions)
{
    zt_test::WinTestEnv env;
    const std::string home = env.Home();
    EXPECT_EQ(ShellFolderPath(ShellFolder::Desktop), home + "/Desktop");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Programs), home + "/.local/share/applications");
    EXPECT_EQ(ShellFolderPath(ShellFolder::StartUp), home + "/.config/autostart");
    EXPECT_EQ(ShellFolderPath(ShellFolder::QuickLaunch), home + "/.local/share/zentrel/quick-launch");
    EXPECT_EQ(ShellFolderPath(ShellFolder::ProgramFiles), home + "/.local/share/zentrel/programs");
    // The Windows folder is state (it keeps the uninstaller), never under the cache home.
    env.Set("XDG_STATE_HOME", "");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Windows), home + "/.local/state/zentrel");
    env.Set("XDG_STATE_HOME", env.Dir().Path() + "/state/");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Windows), env.Dir().Path() + "/state/zentrel");
    // The override variable wins over XDG_STATE_HOME.
    env.Set("ZENTREL_WINDOWS_DIR", env.Dir().Path() + "/win/");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Windows), env.Dir().Path() + "/win");

    // Relative XDG values are ignored, as the conventions say.
    env.Set("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Programs), home + "/.local/share/applications");

    // The desktop folder of user-dirs.dirs, with $HOME replaced.
    env.Dir().Write("home/.config/user-dirs.dirs",
                    "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    // The desktop line is found among other lines and a comment, and $HOME is replaced by the home
    // folder.
    EXPECT_EQ(ShellFolderPath(ShellFolder::Desktop), home + "/Schreibtisch");
}

TEST(SpecialFolders, StoreValuesWinOverTheConventions)
{
    zt_test::WinTestEnv env;
    TRegistry cu(HKEY_CURRENT_USER);
    ASSERT_TRUE(cu.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    cu.WriteString("Desktop", "/srv/desk");
    cu.WriteString("Cookies", "D:\\Profiles\\Cookies");
    cu.WriteString("Programs", "");   // empty: the convention answers
    ASSERT_TRUE(cu.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\GrpConv\\MapGroups", true));
    cu.WriteString("Quick Launch", "/srv/ql");
    TRegistry lm(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(lm.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion", true));
    lm.WriteString("ProgramFilesDir", "/opt");

    EXPECT_EQ(ShellFolderPath(ShellFolder::Desktop), "/srv/desk");
    // With a stored Cookies path, the Windows folder is derived from it.
    EXPECT_EQ(ShellFolderPath(ShellFolder::Windows), "D:\\Profiles");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Programs), env.Home() + "/.local/share/applications");
    EXPECT_EQ(ShellFolderPath(ShellFolder::QuickLaunch), "/srv/ql");
    EXPECT_EQ(ShellFolderPath(ShellFolder::ProgramFiles), "/opt");
}

} // namespace
