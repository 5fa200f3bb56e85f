// The installer's shell routines: special folders, whether a folder may take the
// installation, launchers, and the uninstall entry with its log lines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Registry.h"

enum TSpecialFolder : uint8_t {
    sfWindows = 0,
    sfDesktop = 1,
    sfStartUp = 2,
    sfQuickLaunch = 3,
    // 4: no folder
    sfPrograms = 5,
    sfProgramFiles = 6,
};

enum TShortcutPlace : uint8_t {
    spNone = 0,
    spDesktop = 1,
    spStartUp = 2,
    spQuickLaunch = 3,
    spFolder = 4,          // Group is itself the folder
    spProgramsGroup = 5,   // a group folder under the programs folder
};

// Drive types, as the platform numbers them.
enum TDriveType : int {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// Path itself when it exists, else the nearest folder above it that does ("/" at last); empty
// for a relative path.
std::string NearestExistingFolder(const std::string& Path);

// The type of the drive that holds Path, from the file system of its nearest existing folder:
// a relative path has no root, network file systems are remote, ISO 9660 and UDF are CD-ROMs,
// tmpfs and ramfs are RAM disks, everything else is fixed.
int GetDriveType(const std::string& Path);
// Replaces the drive-type function (tests); an empty function restores the real one.
using TDriveTypeFn = std::function<int(const std::string& Path)>;
TDriveTypeFn SetDriveTypeFunction(TDriveTypeFn Fn);

// True when Path may take the installation: an absolute path on a drive that is not remote,
// a CD-ROM or a RAM disk; with CreateIt the folder is created with its parents and must then
// exist. Created, when given, receives the folders that were made, outermost first.
bool CheckInstallPath(const std::string& Path, bool CreateIt, std::vector<std::string>* Created = nullptr);

// Makes the absolute folder Folder with every missing parent, one level at a time, and appends
// each folder made to Created, outermost first (so an uninstall that removes folders in
// reverse order removes the innermost first). True when Folder is a folder afterwards.
bool ForceFolder(const std::string& Folder, std::vector<std::string>& Created);

// The folder of a special folder, or empty for a value that names none.
std::string GetSpecialFolder(TSpecialFolder Folder);
// The shell folders by index: 1 the Windows folder, 2 desktop, 3 Quick Launch, 4 programs,
// 5 start-up, 6 program files; empty for another index.
std::string ReadShellFolder(int Index);

// What a launcher carries besides its program: the picture and the menu groups that menus
// show it with, and the mark that names the installation it belongs to (Uninstall deletes a
// launcher only when its mark names the installation being removed). Empty fields are left out.
struct TLauncherExtras {
    std::string Icon;           // the picture's file, absolute
    std::string Categories;     // menu categories, each ended by ';'
    std::string Installation;   // the installation folder, absolute, without trailing separator
};

// What a launcher holds.
struct TShellLink {
    std::string Path;               // the program
    std::string Arguments;          // its arguments, blank-separated, double quotes group
    std::string WorkingDirectory;
    std::string Description;        // the launcher's name
    TLauncherExtras Extras;
};

// Writes a launcher (a freedesktop ".desktop" file) LinkName + ".desktop" into the folder
// of Place; returns the path written, or empty when nothing was written (empty Target, no
// folder, a failed write). An empty LinkName becomes "ShortCut to" + Target's file name.
std::string CreateShortcut(const std::string& Target, const std::string& Arguments, const std::string& WorkDir,
                           const std::string& LinkName, const std::string& Group, TShortcutPlace Place,
                           const TLauncherExtras& Extras = {});
// Writes Link as a desktop entry to LinkFile (replacing the file, never writing through a
// symbolic link); True when written.
bool SaveShellLink(const std::string& LinkFile, const TShellLink& Link);

// Splits an argument text the way a command line is split: blanks separate, double quotes
// group and are removed.
std::vector<std::string> SplitArguments(const std::string& Arguments);

// One word of a command line that a POSIX shell runs: in double quotes, with '$', '`', '"'
// and '\' escaped by a backslash, so that the shell hands the text on unchanged.
std::string ShellQuote(const std::string& Word);
// The uninstall command of the uninstall entry: the uninstaller, "#uninstall" and the log,
// each quoted (unquoted, "#uninstall" would start a shell comment).
std::string UninstallCommand(const std::string& Uninstaller, const std::string& LogFile);

// The uninstall key of a product: UninstallKeyPrefix + KeyName.
std::string UninstallKey(const std::string& KeyName);
// Writes "DisplayName" and "UninstallString" under Root's uninstall key of KeyName, then,
// when LogName is given, logs the two values and the key.
void RegisterUninstall(win::HKEY Root, const std::string& KeyName, const std::string& DisplayName,
                       const std::string& UninstallCommand, const std::string& LogName);
