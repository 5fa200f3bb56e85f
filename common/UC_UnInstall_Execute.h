// Reading and carrying out an uninstall log: the routines of the uninstaller.
//
// The log is outside input: a line may name any path or registry key. The uninstaller
// therefore touches only what an installation of ours can have made (TUninstallScope):
// files and folders under the installation folder (the log's own folder), launchers in the
// desktop, Quick Launch and programs folders, and the product's own uninstall key.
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
    // sub-folders are the launcher groups. Folders that do not exist are left out.
    TUninstallScope(const std::string& InstallDir, const std::vector<std::string>& LauncherDirs,
                    const std::string& ProgramsDir);

    // The user's own scope for a log: its folder, and this user's desktop, Quick Launch and
    // programs folders as the installer finds them.
    static TUninstallScope ForLog(const std::string& LogFile);

    // The resolved path to act on when the entry may be deleted or removed, else empty.
    // Paths must be absolute without "." or ".." parts; every folder on the way is resolved
    // and the entry itself is never followed when it is a symbolic link.
    std::string FileToDelete(const std::string& Path) const;
    std::string DirToRemove(const std::string& Path) const;
    // The key path from the root when Key is the uninstall key of one product, else empty.
    static std::string KeyToDelete(const std::string& Key);

    const std::string& InstallDir() const { return installDir_; }   // empty when refused

private:
    bool IsLauncherDir(const std::string& dir) const;
    bool IsGroupDir(const std::string& dir) const;

    std::string installDir_;
    std::vector<std::string> launcherDirs_;
    std::string programsDir_;
};

// Carries out a log's lines: asks the confirmation (OK and Cancel, through the message
// sink), then deletes the files in log order, removes the folders in reverse log order,
// deletes the registry values in log order and the keys in reverse log order, reporting each
// entry before it is handled, and shows the closing text. Entries outside Scope are skipped
// like entries that cannot be deleted. False when the user did not confirm.
bool ExecuteUninstall(const std::vector<std::string>& Lines, const TUninstallScope& Scope,
                      const TUninstallProgress& OnProgress);
