// The utility object's shell, registry and system routines.
#pragma once
#include <cstdint>
#include <string>

#include "platform/rtl/StringList.h"

// Class-level routines: they use no field of the utility object and work without one.
// Files are opened through the desktop (xdg-open), programs are started with argument
// lists and never through a shell, and the registry is the per-user store.
struct TUShell {
    // Registers the document type Ext (".ztb") as TypeName with the command of Verb, in
    // HKEY_CLASSES_ROOT and with the desktop. False, with nothing written, when Ext is
    // registered already and Overwrite is False. The command's program and "%1" are stored in
    // double quotes. A key that cannot be opened raises win::ERegistryException.
    static bool RegisterFileType(const std::string& Ext, const std::string& TypeName, const std::string& Verb,
                                 const std::string& Command, bool Overwrite);
    // Sets TypeName's icon ("path,index") in the store and with the desktop; always True.
    static bool SetFileTypeIcon(const std::string& TypeName, const std::string& IconPath);
    // Writes Name := Value under HKEY_LOCAL_MACHINE's
    // "Software\Microsoft\Windows\CurrentVersion\Run"; a key that does not exist raises
    // win::ERegistryException. Always True.
    static bool CurrentRunToRegistry(const std::string& Name, const std::string& Value);
    // Opens a web address or a file with its program; the result is ignored.
    static void ExploreLink(const std::string& Link);
    // Shows Dir + FileName in a plain box, then opens the file for editing with its
    // program. False when that failed (every shell result up to 32).
    static bool EditFile(const std::string& Dir, const std::string& FileName);
    // Opens the folder or file Dir + FileName with its program; a missing file gives the
    // error box "File <FileName> does not exists"; a file type without a program brings up the
    // open-with dialog.
    static void ExecuteFile(const std::string& Dir, const std::string& FileName);
    // Log off, shut down, restart, display power, the CD drive's door (0 to 9); an Action
    // above 9 does nothing. Always True.
    static bool SysExecute(uint32_t Action);
    // The Run dialog: an input box "RUN" / "Command line:"; the command is split into
    // arguments and started without a shell.
    static void RunDlg();
    // Takes the program off the taskbar.
    static void AppHide();
    // Adds the lower-cased program name of every running process to List.
    static void ProcessList(rtl::TStringList& List);
};
