/*
 * Implements the installer's shell routines on a POSIX desktop. Drive types come from statfs,
 * install folders are created one level at a time, special folders are looked up through
 * win::ShellFolderPath, launchers are written as desktop entries, and the uninstall entry is
 * written with its log lines. GetDriveType goes through a replaceable function kept in a
 * function-local static, which is empty by default. CheckInstallPath combines GetDriveType with
 * ForceFolder, and CreateShortcut picks a folder and hands a TShellLink to SaveShellLink.
 */
#include "setup/install/UC_Install.h"

#include "common/UC_ShellWrap.h"
#include "common/UC_UnInstall.h"
#include "common/UC_UnInstall_Execute.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/win/DesktopEntry.h"
#include "platform/win/SpecialFolders.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace fs = std::filesystem;

namespace {

int RealDriveType(const std::string& Path)
{
    // A relative path has no root to classify, so it counts as DRIVE_NO_ROOT_DIR, which
    // CheckInstallPath refuses.
    if (Path.empty() || Path[0] != '/') return DRIVE_NO_ROOT_DIR;
    struct statfs st;
    // A statfs failure gives DRIVE_UNKNOWN, which CheckInstallPath does not refuse.
    if (statfs(NearestExistingFolder(Path).c_str(), &st) != 0) return DRIVE_UNKNOWN;
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969:        // NFS
    case 0x517B:        // SMB
    case 0xFF534D42:    // CIFS
    case 0xFE534D42:    // SMB2
    case 0x73757245:    // Coda
    case 0x5346414F:    // AFS
    case 0x00C36400:    // Ceph
    case 0x01021997:    // 9P
        return DRIVE_REMOTE;
    case 0x9660:        // ISO 9660
    case 0x15013346:    // UDF
        return DRIVE_CDROM;
    case 0x01021994:    // tmpfs
    case 0x858458F6:    // ramfs
        return DRIVE_RAMDISK;
    default:
        return DRIVE_FIXED;
    }
}

// Constructed on first use; it stays empty until SetDriveTypeFunction stores a function.
TDriveTypeFn& DriveTypeFn()
{
    static TDriveTypeFn fn;
    return fn;
}

} // namespace

std::string NearestExistingFolder(const std::string& Path)
{
    if (Path.empty() || Path[0] != '/') return "";
    fs::path p(Path);
    std::error_code ec;
    while (!fs::exists(p, ec) && p.has_parent_path() && p != p.parent_path()) p = p.parent_path();
    return p.string();
}

int GetDriveType(const std::string& Path)
{
    return DriveTypeFn() ? DriveTypeFn()(Path) : RealDriveType(Path);
}

TDriveTypeFn SetDriveTypeFunction(TDriveTypeFn Fn)
{
    // The previous function is returned so a caller can put it back; the moved-from static is
    // overwritten at once and never used.
    TDriveTypeFn old = std::move(DriveTypeFn());
    DriveTypeFn() = std::move(Fn);
    return old;
}

bool ForceFolder(const std::string& Folder, std::vector<std::string>& Created)
{
    if (Folder.empty() || Folder[0] != '/') return false;
    std::string prefix;
    // Normalising drops '.' and '..' parts, and a trailing separator leaves an empty last part
    // that is skipped: /opt/a/ builds /opt, then /opt/a.
    for (const fs::path& part : fs::path(Folder).lexically_normal().relative_path()) {
        if (part.empty()) continue;
        prefix += "/" + part.string();
        // A folder is recorded only when this call made it. EEXIST means it was already there; any
        // other error stops the loop, with the earlier folders already in Created.
        if (::mkdir(prefix.c_str(), 0777) == 0) Created.push_back(prefix);
        else if (errno != EEXIST) return false;
    }
    std::error_code ec;
    // This test also catches a file standing at the place, which mkdir reports only as EEXIST.
    return fs::is_directory(Folder, ec);
}

bool CheckInstallPath(const std::string& Path, bool CreateIt, std::vector<std::string>* Created)
{
    if (Path.empty() || Path[0] != '/') return false;
    // DRIVE_UNKNOWN, DRIVE_REMOVABLE and DRIVE_FIXED pass.
    switch (GetDriveType(Path)) {
    case DRIVE_NO_ROOT_DIR:
    case DRIVE_REMOTE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
        return false;
    default:
        break;
    }
    if (!CreateIt) return true;
    std::vector<std::string> made;
    bool ok = ForceFolder(Path, made);
    // Folders made are appended even when creation failed partway, so the caller can still remove
    // them; anything already in Created is kept.
    if (Created) Created->insert(Created->end(), made.begin(), made.end());
    return ok;
}

std::string GetSpecialFolder(TSpecialFolder Folder)
{
    // The enum values are not the shell indexes: sfStartUp (2) reads index 5, and sfPrograms (5)
    // reads index 4.
    switch (Folder) {
    case sfWindows: return ReadShellFolder(1);
    case sfDesktop: return ReadShellFolder(2);
    case sfStartUp: return ReadShellFolder(5);
    case sfQuickLaunch: return ReadShellFolder(3);
    case sfPrograms: return ReadShellFolder(4);
    case sfProgramFiles: return ReadShellFolder(6);
    default: return "";
    }
}

std::string ReadShellFolder(int Index)
{
    static const win::ShellFolder folders[] = {win::ShellFolder::Windows, win::ShellFolder::Desktop,
                                               win::ShellFolder::QuickLaunch, win::ShellFolder::Programs,
                                               win::ShellFolder::StartUp, win::ShellFolder::ProgramFiles};
    if (Index < 1 || Index > 6) return "";
    return win::ShellFolderPath(folders[Index - 1]);
}

std::vector<std::string> SplitArguments(const std::string& Arguments)
{
    std::vector<std::string> out;
    std::string cur;
    bool inQuotes = false, have = false;
    for (char c : Arguments) {
        if (c == '"') {
            // A quote toggles grouping and marks the word as present, so "" yields an empty
            // argument and ab"c d" yields abc d. No escape character is recognised.
            inQuotes = !inQuotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) out.push_back(cur);
    return out;
}

bool SaveShellLink(const std::string& LinkFile, const TShellLink& Link)
{
    // The program stays one word even when it holds blanks; only Arguments is split.
    std::vector<std::string> argv = {Link.Path};
    for (const std::string& a : SplitArguments(Link.Arguments)) argv.push_back(a);
    std::vector<std::pair<std::string, std::string>> keys = {
        {"Type", "Application"},
        {"Name", win::DesktopEscapeString(Link.Description)},
        {"Exec", win::DesktopExecValue(argv)},
        {"Path", win::DesktopEscapeString(Link.WorkingDirectory)},
        {"Terminal", "false"},
    };
    const TLauncherExtras& x = Link.Extras;
    if (!x.Icon.empty()) keys.emplace_back("Icon", win::DesktopEscapeString(x.Icon));
    if (!x.Categories.empty()) keys.emplace_back("Categories", win::DesktopEscapeString(x.Categories));
    if (!x.Installation.empty()) keys.emplace_back(LauncherInstallationKey, win::DesktopEscapeString(x.Installation));
    std::string text = win::DesktopEntryText(keys);
    try {
        // Only rtl::Exception becomes false, and the result of chmod does not change the outcome.
        rtl::WriteFileAtomic(LinkFile, text.data(), text.size());
        // Desktops start launchers from the desktop folder only when they are executable.
        chmod(LinkFile.c_str(), 0755);
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

std::string CreateShortcut(const std::string& Target, const std::string& Arguments, const std::string& WorkDir,
                           const std::string& LinkName, const std::string& Group, TShortcutPlace Place,
                           const TLauncherExtras& Extras)
{
    if (Target.empty()) return "";
    std::string name = LinkName;
    if (name.empty()) name = "ShortCut to" + fs::path(Target).filename().string();
    // A name holding '/', or a bare '.' or '..', would put the file outside the chosen folder, so
    // nothing is written.
    if (name.find('/') != std::string::npos || name == "." || name == "..") return "";

    std::string folder;
    bool create = false;
    switch (Place) {
    case spDesktop: folder = ReadShellFolder(2); break;
    case spStartUp: folder = ReadShellFolder(5); break;
    // Quick Launch is a folder of our own, which nothing else creates.
    case spQuickLaunch: folder = ReadShellFolder(3); create = true; break;
    // With spFolder, Group must itself be absolute; otherwise the check below writes nothing.
    case spFolder: folder = Group; create = true; break;
    case spProgramsGroup: folder = JoinPath(ReadShellFolder(4), Group); create = true; break;
    default: break;
    }
    // No folder: nothing is written (never a file in the root folder).
    if (folder.empty() || folder[0] != '/') return "";
    if (create) {
        std::error_code ec;
        // An error here is ignored: a folder that could not be made makes the write fail, and the
        // result is then empty.
        fs::create_directories(folder, ec);
    }
    std::string linkFile = folder + "/" + name + ".desktop";
    return SaveShellLink(linkFile, {Target, Arguments, WorkDir, name, Extras}) ? linkFile : "";
}

std::string ShellQuote(const std::string& Word)
{
    std::string out = "\"";
    for (char c : Word) {
        // Inside double quotes only these four characters stay special to the shell. For example,
        // a$b becomes "a\$b", and an empty word becomes "".
        if (c == '$' || c == '`' || c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string UninstallCommand(const std::string& Uninstaller, const std::string& LogFile)
{
    return ShellQuote(Uninstaller) + " " + ShellQuote("#uninstall") + " " + ShellQuote(LogFile);
}

std::string UninstallKey(const std::string& KeyName) { return std::string(UninstallKeyPrefix) + KeyName; }

void RegisterUninstall(win::HKEY Root, const std::string& KeyName, const std::string& DisplayName,
                       const std::string& UninstallCommand, const std::string& LogName)
{
    const std::string key = UninstallKey(KeyName);
    {
        // The registry object lives in its own block, so it is destroyed before the log is opened.
        win::TRegistry reg(Root);
        if (!reg.OpenKey(key, true)) throw win::ERegistryException("Failed to set data for 'DisplayName'");
        reg.WriteString("DisplayName", DisplayName);
        reg.WriteString("UninstallString", UninstallCommand);
    }
    if (LogName.empty()) return;
    // Any other root gives an empty root name in the log lines.
    std::string rootName = Root == win::HKEY_CURRENT_USER ? "HKEY_CU" : Root == win::HKEY_LOCAL_MACHINE ? "HKEY_LM" : "";
    TUInstLog log(lmAppend, LogName);
    log.LogDelValue(rootName, key, "DisplayName");
    log.LogDelValue(rootName, key, "UninstallString");
    log.LogDelKey(rootName, key);
}

// The installer's shorthands of the uninstall log.
void TUInstLog::LogDelValue(const std::string& RootName, const std::string& Key, const std::string& ValueName)
{
    // Fields are joined with '%', as in HKEY_LM%key%DisplayName.
    WriteEntry(leDelValue, RootName + "%" + Key + "%" + ValueName);
}

void TUInstLog::LogDelKey(const std::string& RootName, const std::string& Key)
{
    WriteEntry(leDelKey, RootName + "%" + Key);
}

void TUInstLog::LogDelFile(const std::string& FileName) { WriteEntry(leDelFile, FileName); }

void TUInstLog::LogDelDir(const std::string& DirName) { WriteEntry(leDelDir, DirName); }
