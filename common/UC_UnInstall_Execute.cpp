// Reading and carrying out an uninstall log.
#include "common/UC_UnInstall_Execute.h"

#include "common/UC_UnInstall.h"

#include "platform/rtl/MessageSink.h"
#include "platform/rtl/Text.h"
#include "platform/win/SpecialFolders.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

const char* const UninstallKeyPrefix = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void GetToken(std::string& S, char Delim, bool Cut, std::string& Token)
{
    size_t p = S.find(Delim);
    Token = S.substr(0, p);
    if (!Cut) return;
    if (p == std::string::npos) S.clear();
    else S.erase(0, p + 1);
}

win::HKEY RootKeyFromName(const std::string& Name)
{
    return Name == "HKEY_CU" ? win::HKEY_CURRENT_USER : win::HKEY_LOCAL_MACHINE;
}

bool ForceDeleteFile(const std::string& FileName)
{
    struct stat st;
    if (FileName.empty() || lstat(FileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(FileName.c_str()) == 0;
}

std::string LogPathFromCommandLine(const std::string& CommandLine)
{
    std::string s;
    for (char c : CommandLine)
        if (c != '"') s += c;
    const std::string word = "#uninstall";
    size_t p = rtl::LowerCase(s).find(word);
    if (p == std::string::npos) return "";
    p += word.size() + 1;   // the separating character, whatever it is
    return p < s.size() ? s.substr(p) : "";
}

namespace {

// The first n bytes of s, not splitting a UTF-8 sequence.
std::string CutText(const std::string& s, size_t n)
{
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

std::string Resolved(const std::string& path)
{
    if (path.empty()) return "";
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf)) return "";
    return buf;
}

bool IsUnder(const std::string& path, const std::string& root)
{
    if (root.empty()) return false;
    if (path == root) return true;
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

std::string ParentOf(const std::string& path)
{
    size_t p = path.rfind('/');
    if (p == std::string::npos) return "";
    return p == 0 ? "/" : path.substr(0, p);
}

// An absolute path without "." or ".." parts, its trailing separators removed, with every
// folder before its last name resolved; empty when that is not possible.
std::string ResolveEntry(std::string path)
{
    if (path.empty() || path[0] != '/') return "";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "." || part == "..") return "";
        start = end + 1;
    }
    size_t p = path.rfind('/');
    std::string name = path.substr(p + 1);
    if (name.empty()) return "";
    std::string parent = Resolved(p == 0 ? "/" : path.substr(0, p));
    if (parent.empty()) return "";
    return (parent == "/" ? "" : parent) + "/" + name;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

void TUninstallList::AddLine(const std::string& S)
{
    size_t p = S.find('%');
    if (p == std::string::npos) return;
    std::string tag = S.substr(0, p);
    std::string rest = S.substr(p + 1);
    // The two texts are only shown: a long one is cut. A path or key is never cut: an
    // over-long entry is skipped.
    if (tag == "[UImes 1]") {
        ConfirmText = CutText(rest, MaxLogMessageText);
        return;
    }
    if (tag == "[UImes 2]") {
        DoneText = CutText(rest, MaxLogMessageText);
        return;
    }
    if (rest.size() > MaxLogEntryText) return;
    std::string root, key;
    if (tag == "[DelFile]") {
        FileList.push_back(rest);
    } else if (tag == "[DelDir]") {
        DirList.push_back(rest);
    } else if (tag == "[DelKey]") {
        GetToken(rest, '%', true, root);
        KeyList.push_back({RootKeyFromName(root), rest});
    } else if (tag == "[DelValue]") {
        GetToken(rest, '%', true, root);
        GetToken(rest, '%', true, key);
        ValueList.push_back({RootKeyFromName(root), key, rest});
    }
}

TUninstallScope::TUninstallScope(const std::string& InstallDir, const std::vector<std::string>& LauncherDirs,
                                 const std::string& ProgramsDir)
{
    std::string dir = Resolved(InstallDir);
    std::string home = Resolved(win::HomeDir());
    // Neither the root folder nor the home folder (nor a folder holding it) is ever an
    // installation folder.
    if (!dir.empty() && dir != "/" && !(home.empty() ? false : IsUnder(home, dir))) installDir_ = dir;
    for (const std::string& d : LauncherDirs) {
        std::string r = Resolved(d);
        if (!r.empty() && r != "/") launcherDirs_.push_back(r);
    }
    programsDir_ = Resolved(ProgramsDir);
    if (programsDir_ == "/") programsDir_.clear();
}

TUninstallScope TUninstallScope::ForLog(const std::string& LogFile)
{
    std::string log = LogFile;
    if (!log.empty() && log[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) log = std::string(cwd) + "/" + log;
    }
    std::string programs = win::ShellFolderPath(win::ShellFolder::Programs);
    std::vector<std::string> dirs = {win::ShellFolderPath(win::ShellFolder::Desktop),
                                     win::ShellFolderPath(win::ShellFolder::QuickLaunch), programs};
    return TUninstallScope(ParentOf(ResolveEntry(log)), dirs, programs);
}

bool TUninstallScope::IsLauncherDir(const std::string& dir) const
{
    for (const std::string& d : launcherDirs_)
        if (dir == d) return true;
    return IsGroupDir(dir);
}

bool TUninstallScope::IsGroupDir(const std::string& dir) const
{
    return !programsDir_.empty() && dir != programsDir_ && ParentOf(dir) == programsDir_;
}

std::string TUninstallScope::FileToDelete(const std::string& Path) const
{
    std::string entry = ResolveEntry(Path);
    if (entry.empty()) return "";
    std::string parent = ParentOf(entry);
    if (IsUnder(parent, installDir_)) return entry;
    if (EndsWith(entry, ".desktop") && IsLauncherDir(parent)) return entry;
    return "";
}

std::string TUninstallScope::DirToRemove(const std::string& Path) const
{
    std::string entry = ResolveEntry(Path);
    if (entry.empty()) return "";
    struct stat st;
    if (lstat(entry.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    if (IsUnder(entry, installDir_) || IsGroupDir(entry)) return entry;
    return "";
}

std::string TUninstallScope::KeyToDelete(const std::string& Key)
{
    std::string prefix = UninstallKeyPrefix;
    std::string key = Key;
    if (key.empty() || key[0] != '\\') key = "\\" + key;
    if (!rtl::StartsText(prefix, key)) return "";
    std::string name = key.substr(prefix.size());
    if (name.empty() || name.find('\\') != std::string::npos) return "";
    return key;
}

bool ExecuteUninstall(const std::vector<std::string>& Lines, const TUninstallScope& Scope,
                      const TUninstallProgress& OnProgress)
{
    TUninstallList list;
    for (const std::string& line : Lines) list.AddLine(line);

    const size_t total = list.Total();
    size_t done = 0;
    auto ReportProgress = [&](const std::string& text) {
        if (OnProgress) OnProgress(text, total ? double(done) / double(total) : 0.0);
        ++done;
    };

    if (rtl::ShowMessageBox(list.ConfirmText, "Confirm", rtl::mbOKCancel | rtl::mbIconQuestion) != rtl::idOK)
        return false;

    for (const std::string& file : list.FileList) {
        ReportProgress(file);
        std::string target = Scope.FileToDelete(file);
        if (!target.empty()) ForceDeleteFile(target);
    }
    for (auto it = list.DirList.rbegin(); it != list.DirList.rend(); ++it) {
        ReportProgress(*it);
        std::string target = Scope.DirToRemove(*it);
        if (!target.empty()) rmdir(target.c_str());
    }
    win::TRegistry reg;
    for (const TDelVal& v : list.ValueList) {
        ReportProgress(v.Key + "\\" + v.Value);
        std::string key = TUninstallScope::KeyToDelete(v.Key);
        if (key.empty()) continue;
        try {
            reg.SetRootKey(v.Root);
            if (reg.OpenKey(key, false)) reg.DeleteValue(v.Value);
        } catch (const rtl::Exception&) {
            // A store that cannot be changed leaves the value in place, like any other failure.
        }
    }
    for (auto it = list.KeyList.rbegin(); it != list.KeyList.rend(); ++it) {
        ReportProgress(it->Key);
        std::string key = TUninstallScope::KeyToDelete(it->Key);
        if (key.empty()) continue;
        try {
            reg.SetRootKey(it->Root);
            reg.DeleteKey(key);
        } catch (const rtl::Exception&) {
        }
    }
    reg.CloseKey();
    rtl::ShowMessageBox(list.DoneText, "Uninstall", rtl::mbOK);
    return true;
}

void TUInstLog::Execute(const std::function<void(const std::string& Text, double Fraction)>& OnProgress)
{
    if (!LogFile || Mode() != lmRead) return;
    // The whole log is read before anything is removed: the log usually lists itself first.
    std::string text(static_cast<size_t>(LogFile->Size()), '\0');
    LogFile->SetPosition(0);
    LogFile->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    LogFile.reset();

    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end == std::string::npos) {
            if (!line.empty() || lines.empty()) lines.push_back(line);
            break;
        }
        lines.push_back(line);
        start = end + 1;
    }
    ExecuteUninstall(lines, TUninstallScope::ForLog(FileName()), OnProgress);
}
