/*
 * Wraps registry writes, desktop launching and system actions behind static calls. Registry
 * routines go through OpenOrRaise, which turns every failed key open into win::ERegistryException,
 * and walk down a key path one open at a time, each relative to the last; file-type changes are
 * then passed to the desktop with win::SyncDesktopFileType. Launching goes through
 * win::ShellExecute, whose results of 32 or less mean failure, or through win::Launcher with a
 * split argument list.
 */
#include "common/UMain_Shell.h"

#include "common/UMain_Messages.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/AppWindowQt.h"
#include "platform/win/FileTypes.h"
#include "platform/win/Launcher.h"
#include "platform/win/OpenWithDialogQt.h"
#include "platform/win/Processes.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "platform/win/SystemActions.h"

namespace {

// Opens key relative to the open one; a key that does not open is an error, so that
// nothing is written into another key.
void OpenOrRaise(win::TRegistry& reg, const std::string& key, bool canCreate)
{
    // An empty key or one made only of backslashes names no subkey and is refused without calling
    // OpenKey.
    bool named = key.find_first_not_of('\\') != std::string::npos;
    if (!named || !reg.OpenKey(key, canCreate))
        throw win::ERegistryException("Cannot open the registry key '" + key + "'");
}

} // namespace

bool TUShell::RegisterFileType(const std::string& Ext, const std::string& TypeName, const std::string& Verb,
                               const std::string& Command, bool Overwrite)
{
    win::TRegistry reg(win::HKEY_CLASSES_ROOT);
    bool named = Ext.find_first_not_of('\\') != std::string::npos;
    // Probes without creating; when the key exists and Overwrite is set, it stays open and its
    // default value is rewritten directly.
    bool registered = named && reg.OpenKey(Ext, false);
    if (registered && !Overwrite) return false;
    if (!registered) OpenOrRaise(reg, Ext, true);
    reg.WriteString("", TypeName);
    // Closing returns to HKEY_CLASSES_ROOT, so TypeName is opened beside Ext: for ".ztb", "X" and
    // "open" the command lands in X\shell\open\command.
    reg.CloseKey();
    OpenOrRaise(reg, TypeName, true);
    OpenOrRaise(reg, "shell", true);
    OpenOrRaise(reg, Verb, true);
    OpenOrRaise(reg, "command", true);
    reg.WriteString("", win::QuoteRegisteredCommand(Command));
    reg.CloseKey();
    win::SyncDesktopFileType(TypeName);
    return true;
}

bool TUShell::SetFileTypeIcon(const std::string& TypeName, const std::string& IconPath)
{
    win::TRegistry reg(win::HKEY_CLASSES_ROOT);
    OpenOrRaise(reg, TypeName, true);
    OpenOrRaise(reg, "DefaultIcon", true);
    reg.WriteString("", IconPath);
    reg.CloseKey();
    win::SyncDesktopFileType(TypeName);
    return true;
}

bool TUShell::CurrentRunToRegistry(const std::string& Name, const std::string& Value)
{
    win::TRegistry reg(win::HKEY_LOCAL_MACHINE);
    OpenOrRaise(reg, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", false);
    reg.WriteString(Name, Value);
    reg.CloseKey();
    return true;
}

void TUShell::ExploreLink(const std::string& Link)
{
    win::ShellExecute("open", Link, "");
}

bool TUShell::EditFile(const std::string& Dir, const std::string& FileName)
{
    TUMessages::ShowMsg(Dir + FileName);
    return win::ShellExecute("edit", FileName, Dir) > 32;
}

void TUShell::ExecuteFile(const std::string& Dir, const std::string& FileName)
{
    const std::string path = Dir + FileName;
    if (rtl::DirectoryExists(path)) {
        // A folder path gets a trailing slash, added only when it is missing.
        win::ShellExecute("open", path.back() == '/' ? path : path + "/", "");
        return;
    }
    if (!rtl::FileExists(path)) {
        TUMessages::Msg("File " + FileName + " does not exists", "error");
        return;
    }
    int result = win::ShellExecute("open", FileName, Dir);
    // Only the two no-program results bring up the dialog, given the full path; any other failure
    // passes without a message.
    if (result == win::SE_ERR_NOASSOC || result == win::SE_ERR_ASSOCINCOMPLETE) win::ShowOpenWithDialog(path);
}

bool TUShell::SysExecute(uint32_t Action)
{
    if (Action <= 9) win::SystemActions().Perform(Action);
    return true;
}

void TUShell::RunDlg()
{
    std::string command;
    if (!ui::Dialogs().InputQuery("RUN", "Command line:", command, false)) return;
    std::vector<std::string> argv;
    // SplitCommandLine returns false only for an unclosed quote; nothing is started then.
    if (!win::SplitCommandLine(command, argv)) {
        TUMessages::Msg("Cannot run " + command + ": a quote is not closed", "error");
        return;
    }
    // A blank command splits into no arguments and is dropped without a message.
    if (argv.empty()) return;
    if (!win::Launcher().Start(argv, "")) TUMessages::Msg("Cannot run " + argv[0], "error");
}

void TUShell::AppHide()
{
    win::HideApplicationFromTaskbar();
}

void TUShell::ProcessList(rtl::TStringList& List)
{
    // Appends to List without clearing it first.
    for (const auto& name : win::RunningProcessNames()) List.Add(rtl::LowerCase(name));
}
