// The places an uninstall may touch.
#include "common/UC_UnInstall_Scope.h"

#include "platform/rtl/Text.h"
#include "platform/win/SpecialFolders.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Stored with its leading backslash, the form KeyToDelete brings every key to before comparing.
const char* const UninstallKeyPrefix = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool PathIsUnder(const std::string& Path, const std::string& Root)
{
    if (Root.empty()) return false;
    if (Path == Root) return true;
    // The separator check keeps sibling names apart: "/opt/ab" shares the prefix "/opt/a" but is
    // not under it.
    return Path.size() > Root.size() && Path.compare(0, Root.size(), Root) == 0 && Path[Root.size()] == '/';
}

std::string PathParent(const std::string& Path)
{
    size_t p = Path.rfind('/');
    if (p == std::string::npos) return "";
    // For "/a" the separator is at 0 and the parent is "/"; for "/a/b" it is "/a".
    return p == 0 ? "/" : Path.substr(0, p);
}

bool IsCleanAbsolutePath(const std::string& Path)
{
    if (Path.empty() || Path[0] != '/') return false;
    size_t start = 1;
    // Using <= lets the part after a trailing separator be examined too; empty parts, as in
    // "/a//b", pass.
    while (start <= Path.size()) {
        size_t end = Path.find('/', start);
        if (end == std::string::npos) end = Path.size();
        std::string part = Path.substr(start, end - start);
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

namespace {

std::string Resolved(const std::string& path)
{
    if (path.empty()) return "";
    char buf[PATH_MAX];
    // realpath needs the path to exist, so a missing folder resolves to empty and callers drop it.
    if (!realpath(path.c_str(), buf)) return "";
    return buf;
}

// Whether path lies under root and is not root itself.
bool IsBelow(const std::string& path, const std::string& root) { return path != root && PathIsUnder(path, root); }

// An absolute path without "." or ".." parts, its trailing separators removed, with every
// folder before its last name resolved; empty when that is not possible.
std::string ResolveEntry(std::string path)
{
    if (!IsCleanAbsolutePath(path)) return "";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t p = path.rfind('/');
    std::string name = path.substr(p + 1);
    if (name.empty()) return "";
    // Only the folders above the last name are resolved, so an entry that is itself a symbolic
    // link keeps its own path instead of its target's.
    std::string parent = Resolved(p == 0 ? "/" : path.substr(0, p));
    if (parent.empty()) return "";
    return (parent == "/" ? "" : parent) + "/" + name;
}

// Whether dir lies below the home folder or below the data home and is neither of them nor
// holds one of them. The root folder as either is none: every folder lies below it.
bool BelowUserFolder(const std::string& dir, const std::string& home, const std::string& dataHome)
{
    // With home /home/u, the folder /home/u/Desktop passes, while /home/u itself and /home, which
    // holds it, fail.
    if (dir.empty() || PathIsUnder(home, dir) || PathIsUnder(dataHome, dir)) return false;
    return (home != "/" && IsBelow(dir, home)) || (dataHome != "/" && IsBelow(dir, dataHome));
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TUninstallScope::TUninstallScope(const std::string& InstallDir, const std::vector<std::string>& LauncherDirs,
                                 const std::string& ProgramsDir, const std::string& LogFile)
{
    std::string dir = Resolved(InstallDir);
    home_ = Resolved(win::HomeDir());
    dataHome_ = Resolved(win::XdgDataHome());
    // Neither the root folder nor the home folder (nor a folder holding it) is ever an
    // installation folder.
    if (!dir.empty() && dir != "/" && !PathIsUnder(home_, dir)) installDir_ = dir;
    // Resolving drops launcher folders that do not exist, and the root folder is never taken as a
    // launcher folder.
    for (const std::string& d : LauncherDirs) {
        std::string r = Resolved(d);
        if (!r.empty() && r != "/") launcherDirs_.push_back(r);
    }
    programsDir_ = Resolved(ProgramsDir);
    if (programsDir_ == "/") programsDir_.clear();
    // The log keeps its last name unresolved, so a log that is a symbolic link is matched by its
    // own path.
    if (!LogFile.empty()) logFile_ = ResolveEntry(LogFile);
}

TUninstallScope TUninstallScope::ForLog(const std::string& LogFile)
{
    std::string log = LogFile;
    // A relative log is made absolute against the working folder; if getcwd fails it stays
    // relative, ResolveEntry refuses it, and the scope gets no installation folder.
    if (!log.empty() && log[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) log = std::string(cwd) + "/" + log;
    }
    std::string programs = win::ShellFolderPath(win::ShellFolder::Programs);
    std::vector<std::string> dirs = {win::ShellFolderPath(win::ShellFolder::Desktop),
                                     win::ShellFolderPath(win::ShellFolder::QuickLaunch), programs};
    // The programs folder is both a launcher folder and the base of the group folders.
    return TUninstallScope(PathParent(ResolveEntry(log)), dirs, programs, log);
}

bool TUninstallScope::BelowHomeOrDataHome(const std::string& Dir)
{
    // Home and data home are resolved again on each call, since this routine is static and has no
    // fields to read.
    return BelowUserFolder(ResolveEntry(Dir), Resolved(win::HomeDir()), Resolved(win::XdgDataHome()));
}

bool TUninstallScope::IsLauncherDir(const std::string& dir) const
{
    for (const std::string& d : launcherDirs_)
        if (dir == d) return true;
    return IsGroupDir(dir);
}

bool TUninstallScope::IsGroupDir(const std::string& dir) const
{
    // Only direct sub-folders count: with programs /p, /p/g is a group, while /p/g/h and /p are
    // not.
    return !programsDir_.empty() && dir != programsDir_ && PathParent(dir) == programsDir_;
}

bool TUninstallScope::IsInstallParent(const std::string& dir) const
{
    // With installation /opt/a/b, both /opt/a and /opt qualify; "/" never does, nor does a folder
    // that also holds the home folder.
    return !installDir_.empty() && dir != "/" && PathIsUnder(installDir_, dir) && !PathIsUnder(home_, dir);
}

bool TUninstallScope::IsLauncherParent(const std::string& dir) const
{
    // Nothing qualifies when the installation folder was refused, so a refused scope never removes
    // these folders.
    if (installDir_.empty() || !BelowUserFolder(dir, home_, dataHome_)) return false;
    for (const std::string& d : launcherDirs_)
        if (d != programsDir_ && d != dir && PathIsUnder(d, dir)) return true;
    return false;
}

std::string TUninstallScope::FileToDelete(const std::string& Path) const
{
    std::string entry = ResolveEntry(Path);
    if (entry.empty()) return "";
    std::string parent = PathParent(entry);
    // An empty installation folder matches nothing here, since PathIsUnder is false for an empty
    // root.
    if (PathIsUnder(parent, installDir_)) return entry;
    if (!installDir_.empty() && EndsWith(entry, ".desktop") && IsLauncherDir(parent)) return entry;
    return "";
}

bool TUninstallScope::IsProgramsDir(const std::string& Path) const
{
    return !programsDir_.empty() && ResolveEntry(Path) == programsDir_;
}

bool TUninstallScope::IsLauncher(const std::string& Target) const
{
    // Only meaningful for a path FileToDelete returned, since whatever it gave outside the
    // installation folder is a launcher.
    return !PathIsUnder(PathParent(Target), installDir_);
}

std::string TUninstallScope::DirToRemove(const std::string& Path) const
{
    std::string entry = ResolveEntry(Path);
    if (entry.empty()) return "";
    struct stat st;
    // lstat does not follow the last name, so a symbolic link to a folder is not a folder here and
    // is refused.
    if (lstat(entry.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    if (PathIsUnder(entry, installDir_) || IsInstallParent(entry) || IsGroupDir(entry) || IsLauncherParent(entry))
        return entry;
    // The desktop and Quick Launch folders, when Install made them below the home folder or the
    // data home; never the programs folder.
    if (entry != programsDir_ && BelowUserFolder(entry, home_, dataHome_) && IsLauncherDir(entry)) return entry;
    return "";
}

std::string TUninstallScope::KeyToDelete(const std::string& Key)
{
    std::string key = Key;
    if (key.empty() || key[0] != '\\') key = "\\" + key;
    // The returned key keeps the caller's letter case, with the leading backslash added.
    return rtl::SameText(key, std::string(UninstallKeyPrefix) + ProductUninstallKey) ? key : "";
}
