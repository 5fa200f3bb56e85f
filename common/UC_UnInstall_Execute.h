// Reading and carrying out an uninstall log: the routines of the uninstaller, within what
// an installation of ours can have made (TUninstallScope, UC_UnInstall_Scope.h).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/UC_UnInstall_Scope.h"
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
