// The user's special folders, answered from the freedesktop conventions.
//
// The registry store may hold a folder of its own under the keys the programs read
// (the shell folders of HKEY_CURRENT_USER and the program files value of
// HKEY_LOCAL_MACHINE); when it holds none, the folder follows the desktop's conventions:
//   Desktop       the XDG desktop folder (user-dirs.dirs), else $HOME/Desktop
//   Programs      $XDG_DATA_HOME/applications
//   StartUp       $XDG_CONFIG_HOME/autostart
//   Quick Launch  $XDG_DATA_HOME/zentrel/quick-launch
//   Program Files $XDG_DATA_HOME/zentrel/programs (per user)
//   Windows       the Windows folder (WinDir); a "Cookies" value in the store is turned into
//                 its Windows folder the way the system did it.
// Paths come without a trailing separator. Nothing is created here.
#pragma once
#include <string>

namespace win {

std::string HomeDir();          // $HOME, else the user database's home folder
std::string XdgDataHome();      // $XDG_DATA_HOME when absolute, else $HOME/.local/share
std::string XdgConfigHome();    // $XDG_CONFIG_HOME when absolute, else $HOME/.config
std::string XdgStateHome();     // $XDG_STATE_HOME when absolute, else $HOME/.local/state
std::string XdgDesktopDir();    // XDG_DESKTOP_DIR of user-dirs.dirs, else $HOME/Desktop

// Where the Windows folder lives: $ZENTREL_WINDOWS_DIR, else $XDG_STATE_HOME/zentrel. It holds
// the uninstaller's copy, which must outlive a cache cleaner, so it is state, not cache.
// Only the path; the file routines' WinDir creates and checks the folder.
std::string WindowsDirPath();

enum class ShellFolder { Windows, Desktop, QuickLaunch, Programs, StartUp, ProgramFiles };

// The store's key, its subkey (may be empty) and value name of a shell folder, as the
// installer reads them: Windows -> "Cookies", Desktop, "Quick Launch", Programs, "StartUP",
// ProgramFiles -> "ProgramFilesDir" of HKEY_LOCAL_MACHINE.
struct ShellFolderKey {
    bool localMachine;
    const char* key;
    const char* subKey;
    const char* valueName;
};
ShellFolderKey ShellFolderRegistryKey(ShellFolder folder);

// The freedesktop answer for a folder (see above).
std::string DefaultShellFolder(ShellFolder folder);
// The store's value when it holds a non-empty one (for Windows: derived from "Cookies"),
// else DefaultShellFolder. Only reads the store.
std::string ShellFolderPath(ShellFolder folder);

// The system's derivation of the Windows folder from the "Cookies" folder: the drive and the
// first folder ("C:\WINDOWS\Cookies" -> "C:\WINDOWS", "D:\Profiles\Cookies" -> "D:\Profiles");
// a value without a backslash after its third character gives its first two characters, an
// empty value the empty text.
std::string WindowsFolderFromCookies(const std::string& cookies);

} // namespace win
