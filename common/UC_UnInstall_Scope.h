// The places an uninstall may touch.
//
// The log is outside input: a line may name any path or registry key. The uninstaller
// therefore touches only what an installation of ours can have made: files and folders under
// the installation folder (the log's own folder), the folders Install makes on the way,
// launchers of this installation in the desktop, Quick Launch and programs folders, and the
// product's own uninstall key.
#pragma once
#include <string>
#include <vector>

// The first registry key below which the uninstaller deletes anything; one more name follows.
extern const char* const UninstallKeyPrefix;   // "\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\"
// The product's own uninstall key below UninstallKeyPrefix: the one name Install writes.
inline constexpr const char* ProductUninstallKey = "Zentrel Browser";
// The key that Install writes into every launcher it makes, naming the installation folder.
inline constexpr const char* LauncherInstallationKey = "X-Zentrel-Installation";

// Path rules that the scope and the uninstall run share, for absolute paths with '/'.
// Whether Path is Root or lies in it (never for an empty Root).
bool PathIsUnder(const std::string& Path, const std::string& Root);
// The folder part of Path ("/" for a name in the root folder); empty without any '/'.
std::string PathParent(const std::string& Path);
// Whether Path is absolute without "." or ".." parts.
bool IsCleanAbsolutePath(const std::string& Path);

class TUninstallScope {
public:
    // InstallDir: the installation folder (the log's folder); it is resolved, and refused when
    // it is the root folder, the home folder or a folder above it. LauncherDirs: the desktop,
    // Quick Launch and programs folders; ProgramsDir: the programs folder, whose direct
    // sub-folders are the launcher groups. Folders that do not exist are left out. LogFile:
    // the log being carried out, which goes last (none: no entry is the log). The home folder
    // and the data home are this user's, as the special-folder routines give them.
    TUninstallScope(const std::string& InstallDir, const std::vector<std::string>& LauncherDirs,
                    const std::string& ProgramsDir, const std::string& LogFile = "");

    // The user's own scope for a log: its folder, and this user's desktop, Quick Launch and
    // programs folders as the installer finds them.
    static TUninstallScope ForLog(const std::string& LogFile);

    // The resolved path to act on when the entry may be deleted or removed, else empty.
    // Paths must be absolute without "." or ".." parts; every folder on the way is resolved
    // and the entry itself is never followed when it is a symbolic link.
    // Files: anything under the installation folder, and launchers (".desktop") directly in a
    // launcher folder or a group folder, which go only when their mark names the installation
    // folder (IsLauncher). Folders: real folders under the installation folder, the folders
    // that hold it (never the root folder, the home folder or one above it), the group
    // folders, and the desktop and Quick Launch folders and the folders that hold them when
    // they lie below the home folder or the data home (BelowHomeOrDataHome); never the
    // programs folder itself.
    std::string FileToDelete(const std::string& Path) const;
    std::string DirToRemove(const std::string& Path) const;
    // Whether a path FileToDelete gave is a launcher outside the installation folder.
    bool IsLauncher(const std::string& Target) const;
    // Whether Path names the programs folder itself: the desktop's shared folder, which stays
    // even when Install made it.
    bool IsProgramsDir(const std::string& Path) const;
    // Whether the folder Dir (resolved) lies below this user's home folder or below the data
    // home, and is neither of them nor a folder that holds one of them: only there may a
    // folder that Install made for the desktop or Quick Launch go. A home folder or data home
    // that is the root folder (HOME=/ of a service account) holds no such folder.
    static bool BelowHomeOrDataHome(const std::string& Dir);
    // The key path from the root when Key is the product's own uninstall key
    // (UninstallKeyPrefix + ProductUninstallKey, without regard to ASCII case), else empty.
    static std::string KeyToDelete(const std::string& Key);

    const std::string& InstallDir() const { return installDir_; }   // empty when refused
    const std::string& LogFile() const { return logFile_; }         // resolved; may be empty

private:
    bool IsLauncherDir(const std::string& dir) const;
    bool IsGroupDir(const std::string& dir) const;
    bool IsInstallParent(const std::string& dir) const;
    bool IsLauncherParent(const std::string& dir) const;

    std::string installDir_;
    std::string home_;
    std::string dataHome_;
    std::vector<std::string> launcherDirs_;
    std::string programsDir_;
    std::string logFile_;
};
