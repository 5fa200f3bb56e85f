// The shell's execution service: opening files, folders and web addresses with the programs
// the desktop associates with them (xdg-open, started with an argument list), and the
// applications the desktop knows.
#pragma once
#include <string>
#include <vector>

namespace win {

// Results of ShellExecute, as the platform numbers them: above 32 is success.
enum ShellResult : int {
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    SE_ERR_ASSOCINCOMPLETE = 27,
    SE_ERR_NOASSOC = 31,
    SHELL_SUCCESS = 42,
};

constexpr int SW_SHOWNORMAL = 1;

// Opens file with the verb ("open" or "edit"; the desktop has one program per type, which
// serves both). A web address (a scheme followed by "://", or "mailto:") goes to xdg-open as
// it is. Otherwise file is taken relative to dir unless it is absolute, and xdg-open, started
// in dir, gets its full path. A missing file gives
// ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when its folder is missing too), a folder is
// opened, and a file whose type has no program gives SE_ERR_NOASSOC. xdg-open that cannot be
// started gives ERROR_FILE_NOT_FOUND. The desktop is asked through the installed launcher.
int ShellExecute(const std::string& verb, const std::string& file, const std::string& dir);

// The MIME type of a file as the desktop's database sees it; empty when unknown.
std::string FileMimeType(const std::string& path);
// The desktop file id of the type's default application; empty when none.
std::string DefaultApplication(const std::string& mimeType);

// An application of the desktop (a desktop entry of type Application).
struct AppInfo {
    std::string id;          // "vim.desktop"
    std::string file;        // the entry's path
    std::string name;
    std::string icon;
    std::string exec;        // the Exec= value as written
    std::vector<std::string> mimeTypes;
    bool handlesType = false;   // lists the type asked for
};

// The applications that can open a file of mimeType: those that list the type first, then
// the others that take a file argument, each by name. Entries from $XDG_DATA_HOME come
// before, and hide, entries of the same id from $XDG_DATA_DIRS.
std::vector<AppInfo> ApplicationsFor(const std::string& mimeType);
// The argument list that starts app with path: the field codes of Exec= replaced, path
// appended when Exec= has no file code. Empty when Exec= is broken.
std::vector<std::string> ApplicationCommand(const AppInfo& app, const std::string& path);
// Starts app with path through the installed launcher.
bool StartApplication(const AppInfo& app, const std::string& path);

} // namespace win
