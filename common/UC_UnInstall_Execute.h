// Reading and carrying out an uninstall log: the routines of the uninstaller.
//
// The log is outside input: a line may name any path or registry key. The uninstaller
// therefore touches only what an installation of ours can have made (TUninstallScope):
// files and folders under the installation folder (the log's own folder), the folders Install
// makes on the way, launchers of this installation in the desktop, Quick Launch and programs
// folders, and the product's own uninstall key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Registry.h"

// The progress callback of the uninstaller: the entry being handled and the fraction done
// before it (0 up to below 1).
using TUninstallProgress = std::function<void(const std::string& Text, double Fraction)>;

struct TDelKey {
    win::HKEY Root;
    std::string Key;
};

struct TDelVal {
    win::HKEY Root;
    std::string Key;
    std::string Value;
};

// Longest entry text taken from a line (a longer entry is skipped whole, never cut), and the
// longest question or closing text kept.
constexpr size_t MaxLogEntryText = 500;
constexpr size_t MaxLogMessageText = 250;
// The largest log the uninstaller reads; Install's logs are a small part of it.
constexpr long long MaxLogFileSize = 8ll << 20;

// The first registry key below which the uninstaller deletes anything; one more name follows.
extern const char* const UninstallKeyPrefix;   // "\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\"
// The product's own uninstall key below UninstallKeyPrefix: the one name Install writes.
inline constexpr const char* ProductUninstallKey = "Zentrel Browser";
// The key that Install writes into every launcher it makes, naming the installation folder.
inline constexpr const char* LauncherInstallationKey = "X-Zentrel-Installation";

// Token = S up to the first Delim (all of S when there is none); with Cut, S loses Token and
// the Delim after it (S becomes empty when there is none).
void GetToken(std::string& S, char Delim, bool Cut, std::string& Token);
// "HKEY_CU" is the current user's root; every other name the local machine's.
win::HKEY RootKeyFromName(const std::string& Name);
// Deletes a file (a symbolic link itself, never what it points to); False when it is
// missing, a folder, or cannot be deleted.
bool ForceDeleteFile(const std::string& FileName);

// The log path of the uninstaller's command line: the text after "#uninstall" (found without
// regard to ASCII case) and one separating character, every double quote removed, letter
// case kept. Empty when there is no "#uninstall".
std::string LogPathFromCommandLine(const std::string& CommandLine);

// What one log asks for, in log order.
struct TUninstallList {
    std::vector<std::string> FileList;
    std::vector<std::string> DirList;
    std::vector<TDelKey> KeyList;
    std::vector<TDelVal> ValueList;
    std::string ConfirmText;
    std::string DoneText;

    // Takes one line: a tag, "%", the entry. Lines without "%", with an unknown tag or with
    // a file, folder or registry entry over MaxLogEntryText characters are skipped; the two
    // texts are cut to MaxLogMessageText.
    void AddLine(const std::string& S);
    size_t Total() const { return FileList.size() + DirList.size() + KeyList.size() + ValueList.size(); }
};

// The places an uninstall may touch.
class TUninstallScope {
public:
    // InstallDir: the installation folder (the log's folder); it is resolved, and refused when
    // it is the root folder, the home folder or a folder above it. LauncherDirs: the desktop,
    // Quick Launch and programs folders; ProgramsDir: the programs folder, whose direct
    // sub-folders are the launcher groups. Folders that do not exist are left out. LogFile:
    // the log being carried out, which goes last (none: no entry is the log).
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
    // they lie below the home folder (BelowHome); never the programs folder itself.
    std::string FileToDelete(const std::string& Path) const;
    std::string DirToRemove(const std::string& Path) const;
    // Whether a path FileToDelete gave is a launcher outside the installation folder.
    bool IsLauncher(const std::string& Target) const;
    // Whether Path names the programs folder itself: the desktop's shared folder, which stays
    // even when Install made it.
    bool IsProgramsDir(const std::string& Path) const;
    // Whether the folder Dir lies below the home folder (resolved, the home folder itself
    // not): only there may a folder that Install made for the desktop or Quick Launch go.
    static bool BelowHome(const std::string& Dir);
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
    std::vector<std::string> launcherDirs_;
    std::string programsDir_;
    std::string logFile_;
};

// Called with each checked path just before it is deleted or removed; tests put a race there.
using TUninstallHook = std::function<void(const std::string& Path)>;
// Installs a hook and returns the one it replaces (an empty function: none).
TUninstallHook SetBeforeDeleteHook(TUninstallHook Hook);

// Carries out a log's lines: asks the confirmation (OK and Cancel, through the message
// sink; a plain question of ours when the log has none), then deletes the files in log order
// and removes the folders in reverse log order, through opened folders (UC_UnInstall_Files.h).
// Only when nothing of them remains are the registry values deleted in log order and the keys
// in reverse log order, the ".ztb" document type when it starts this installation's ZTMaker
// (UC_UnInstall_DocumentType.h), and then this installation's launchers that start Uninstall,
// the log itself and the folders that hold them. Each entry is reported before it is handled.
// Entries outside Scope are never touched.
// The closing text is shown when everything is gone; otherwise a message names how many
// entries remain and the first of them, and the uninstall entry, the log and the launchers
// that start Uninstall stay so that Uninstall can be run again. An entry remains when what it
// names is still there after the run: it could not be removed, or Scope refused it (a refused
// path that is not absolute or holds "." or ".." always counts). What is kept on purpose does
// not count, nor does a folder outside the installation folder that still holds something (a
// folder Install made that others have filled since; what of ours is in it counts by its own
// entry), nor the programs folder, which always stays. Remaining, when given, receives the
// texts of the remaining entries in the order they were handled. False when the user did not
// confirm.
bool ExecuteUninstall(const std::vector<std::string>& Lines, const TUninstallScope& Scope,
                      const TUninstallProgress& OnProgress, std::vector<std::string>* Remaining = nullptr);
