// Deleting what an uninstall log names through opened folders.
//
// Every folder from the root down is opened without following a symbolic link, and the entry
// is deleted inside the last one. A folder that was checked and then swapped for a link
// therefore leads nowhere: what was checked is what is deleted, or nothing is.
#pragma once
#include <functional>
#include <string>
#include <vector>

enum class TDeleteResult {
    Removed,   // deleted now
    Gone,      // nothing is there: the entry or a folder on its way is missing
    Kept,      // it stays: a folder on the way is no real folder any more, the entry is of
               // another kind, not ours, or the system refused
    NotEmpty,  // a folder that stays because it still holds something
};

// Path: an absolute path whose folders hold no symbolic link (as the uninstall scope resolves
// it). Deletes the file or symbolic link at Path, never a folder. With MarkedFor set, the file
// must be a launcher whose mark names that folder (compared resolved), else it is kept.
TDeleteResult DeleteFileAt(const std::string& Path, const std::string& MarkedFor = "");
// Removes the empty folder at Path (never a symbolic link).
TDeleteResult RemoveDirAt(const std::string& Path);
// The text of the launcher (a regular file of launcher size, never a symbolic link) at Path;
// false when there is none to read.
bool ReadLauncherAt(const std::string& Path, std::string& Text);
// Called inside DeleteFileAt and RemoveDirAt with the entry's path once it has been checked
// in its opened folder, just before it is deleted there; tests put a race there. Returns the
// hook it replaces (an empty function: none).
using TDeleteCheckedHook = std::function<void(const std::string& Path)>;
TDeleteCheckedHook SetDeleteCheckedHook(TDeleteCheckedHook Hook);

// The names in the real folder at Path, without "." and ".."; false when it cannot be listed.
bool ListDirAt(const std::string& Path, std::vector<std::string>& Names);

// The installation a launcher's text names: the value of LauncherInstallationKey in its
// [Desktop Entry] group, unescaped by the desktop entry string rules (\s \n \t \r \\); empty
// when the group holds no such key.
std::string LauncherMark(const std::string& Text);
// Whether a launcher's mark names the installation folder InstallDir (resolved, as the
// uninstall scope holds it), compared with the marked folder resolved.
bool LauncherMarkedFor(const std::string& Text, const std::string& InstallDir);
// Whether a launcher's text starts the uninstaller: an argument of the Exec key of its
// [Desktop Entry] group is "#uninstall" (without regard to ASCII case).
bool LauncherRunsUninstaller(const std::string& Text);
