// Reading and carrying out an uninstall log.
#include "common/UC_UnInstall_Execute.h"

#include "common/UC_UnInstall.h"
#include "common/UC_UnInstall_DocumentType.h"
#include "common/UC_UnInstall_Files.h"

#include "platform/rtl/MessageSink.h"
#include "platform/rtl/Text.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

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

void TUninstallList::AddLine(const std::string& S)
{
    size_t p = S.find('%');
    if (p == std::string::npos) return;
    std::string tag = S.substr(0, p);
    std::string rest = S.substr(p + 1);
    // The two texts are only shown: a long one is cut. A path or key is never cut: an
    // over-long entry is skipped.
    if (tag == "[UImes 1]") {
        ConfirmText = rtl::CutUtf8(rest, MaxLogMessageText);
        return;
    }
    if (tag == "[UImes 2]") {
        DoneText = rtl::CutUtf8(rest, MaxLogMessageText);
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

namespace {

TUninstallHook& BeforeDeleteHook()
{
    static TUninstallHook hook;
    return hook;
}

void BeforeDelete(const std::string& path)
{
    if (BeforeDeleteHook()) BeforeDeleteHook()(path);
}

// Whether a file or folder entry that the scope refused still names something. A path that is
// not absolute or holds "." or ".." cannot be told and counts as there; an empty one names
// nothing.
bool StillThere(const std::string& path)
{
    if (path.empty()) return false;
    struct stat st;
    return !IsCleanAbsolutePath(path) || lstat(path.c_str(), &st) == 0;
}

bool KeyThere(win::HKEY root, const std::string& key, const std::string* value)
{
    try {
        win::TRegistry reg(root);
        if (!reg.OpenKey(key.empty() || key[0] != '\\' ? "\\" + key : key, false)) return false;
        return !value || reg.ValueExists(*value);
    } catch (const rtl::Exception&) {
        return true;   // a store that cannot be read: the entry cannot be told gone
    }
}

std::string ConfirmQuestion(const std::string& text, const std::string& log)
{
    if (text.find_first_not_of(" \t") != std::string::npos) return text;
    return log.empty() ? "Do you really want to remove everything that the uninstall log lists?"
                       : "Do you really want to remove everything that the uninstall log " + log + " lists?";
}

std::string RemainingMessage(const std::vector<std::string>& remaining)
{
    const std::string count =
        remaining.size() == 1 ? "1 entry remains" : std::to_string(remaining.size()) + " entries remain";
    return "Uninstall could not remove everything: " + count + ", the first being\n" + remaining.front() +
           "\n\nThe uninstall entry and the log are kept, so that Uninstall can be run again.";
}

// The folders that hold the log (the log's folder and the ones above it that the log lists,
// deepest first), sorted by what becomes of them once the log is deleted. The log's own folder
// is left when it holds more than the log. A folder above it that holds more than the chain
// (other programs' folders beside the ones Install made) simply stays, and so does every
// folder above that one: they are not ours to empty, and nothing of the installation is left
// in them.
struct TLogChain {
    std::vector<std::string> Removable;   // deepest first
    std::vector<std::string> Left;
};

TLogChain SortLogChain(const std::vector<std::string>& chain, const std::string& logFile, bool logListed)
{
    TLogChain result;
    const std::string logDir = PathParent(logFile);
    std::string inner = logListed ? logFile : "";
    for (const std::string& dir : chain) {
        std::vector<std::string> names;
        bool ok = ListDirAt(dir, names);
        for (const std::string& n : names)
            if (dir + "/" + n != inner) ok = false;
        if (ok) {
            result.Removable.push_back(dir);
            inner = dir;
        } else if (dir == logDir) {
            result.Left.push_back(dir);
            inner = "";
        } else {
            break;
        }
    }
    return result;
}

} // namespace

TUninstallHook SetBeforeDeleteHook(TUninstallHook Hook)
{
    TUninstallHook old = std::move(BeforeDeleteHook());
    BeforeDeleteHook() = std::move(Hook);
    return old;
}

namespace {

// One carrying out of a log, phase by phase: each phase handles its entries and adds what
// remains of them.
class TUninstallRun {
public:
    TUninstallRun(const std::vector<std::string>& Lines, const TUninstallScope& Scope, const TUninstallProgress& OnProgress)
        : scope_(Scope), onProgress_(OnProgress), logFile_(Scope.LogFile()), logDir_(PathParent(Scope.LogFile()))
    {
        for (const std::string& line : Lines) list_.AddLine(line);
        total_ = list_.Total();
    }

    // Asks, then carries out the phases in their one order; Remaining, when given, receives
    // what remains. False when the user did not confirm.
    bool Run(std::vector<std::string>* Remaining)
    {
        if (!Confirm()) return false;
        DeleteFiles();
        RemoveFolders();
        SortLogFolders();
        DecideEntry();
        RemoveOwnDocumentType();
        DeleteValues();
        DeleteKeys();
        RemoveUninstallLaunchers();
        RemoveLog();
        Report(Remaining);
        return true;
    }

private:
    // The log's question (or ours), OK and Cancel; then, while the program it names is still
    // there, whether the document type is this installation's.
    bool Confirm()
    {
        if (rtl::ShowMessageBox(ConfirmQuestion(list_.ConfirmText, logFile_), "Confirm",
                                rtl::mbOKCancel | rtl::mbIconQuestion) != rtl::idOK)
            return false;
        ownDocumentType_ = DocumentTypeOfInstallation(scope_);
        return true;
    }
    void DeleteFiles();
    void RemoveFolders();
    void SortLogFolders();
    void DecideEntry();
    void RemoveOwnDocumentType();
    void DeleteValues();
    void DeleteKeys();
    void RemoveUninstallLaunchers();
    void RemoveLog();
    // The closing text when nothing remains, else what remains.
    void Report(std::vector<std::string>* Remaining) const
    {
        if (Remaining) *Remaining = remaining_;
        if (remaining_.empty()) rtl::ShowMessageBox(list_.DoneText, "Uninstall", rtl::mbOK);
        else rtl::ShowMessageBox(RemainingMessage(remaining_), "Uninstall", rtl::mbOK | rtl::mbIconWarning);
    }

    struct TLast {
        std::string Entry, Target;
    };

    void ReportProgress(const std::string& text)
    {
        if (onProgress_) onProgress_(text, total_ ? double(done_) / double(total_) : 0.0);
        ++done_;
    }
    // Whether a folder that was not removed counts as remaining: inside the installation
    // folder whatever kept it; outside it only when the system refused, not when others have
    // put something into it.
    bool FolderStays(TDeleteResult result, const std::string& target) const
    {
        return result == TDeleteResult::Kept ||
               (result == TDeleteResult::NotEmpty && PathIsUnder(target, scope_.InstallDir()));
    }
    void RemoveFolder(const std::string& entry, const std::string& target)
    {
        BeforeDelete(target);
        if (FolderStays(RemoveDirAt(target), target)) remaining_.push_back(entry);
    }
    // A registry entry outside the product's own uninstall key is never touched; it remains
    // while it is there.
    void DeleteValue(win::TRegistry& reg, const TDelVal& v);
    void DeleteKey(win::TRegistry& reg, const TDelKey& k);

    const TUninstallScope& scope_;
    const TUninstallProgress& onProgress_;
    TUninstallList list_;
    const std::string logFile_, logDir_;
    size_t total_ = 0, done_ = 0;
    bool ownDocumentType_ = false;
    std::vector<std::string> remaining_;
    // The log, the launchers that start Uninstall and the folders that hold them go last, and
    // only when nothing else remains: until then Uninstall can be run again.
    bool logListed_ = false;
    std::vector<std::string> logChain_;   // deepest first
    TLogChain chain_;
    std::vector<TLast> lastLaunchers_, lastDirs_;
    // The uninstall entry stays while anything remains.
    bool keepEntry_ = false;
};

void TUninstallRun::DeleteFiles()
{
    for (const std::string& file : list_.FileList) {
        ReportProgress(file);
        const std::string target = scope_.FileToDelete(file);
        if (target.empty()) {
            if (StillThere(file)) remaining_.push_back(file);
            continue;
        }
        if (!logFile_.empty() && target == logFile_) {
            logListed_ = true;
            continue;
        }
        const bool launcher = scope_.IsLauncher(target);
        // This installation's launchers that start Uninstall wait for the end; another
        // installation's stay like its other launchers.
        std::string text;
        if (launcher && ReadLauncherAt(target, text) && LauncherRunsUninstaller(text) &&
            LauncherMarkedFor(text, scope_.InstallDir())) {
            lastLaunchers_.push_back({file, target});
            continue;
        }
        BeforeDelete(target);
        if (DeleteFileAt(target, launcher ? scope_.InstallDir() : "") == TDeleteResult::Kept) remaining_.push_back(file);
    }
}

void TUninstallRun::RemoveFolders()
{
    for (auto it = list_.DirList.rbegin(); it != list_.DirList.rend(); ++it) {
        ReportProgress(*it);
        const std::string target = scope_.DirToRemove(*it);
        if (target.empty()) {
            if (StillThere(*it) && !scope_.IsProgramsDir(*it)) remaining_.push_back(*it);
            continue;
        }
        if (!logFile_.empty() && PathIsUnder(logDir_, target)) {
            if (std::find(logChain_.begin(), logChain_.end(), target) == logChain_.end()) logChain_.push_back(target);
            continue;
        }
        if (std::any_of(lastLaunchers_.begin(), lastLaunchers_.end(),
                        [&](const TLast& l) { return PathIsUnder(PathParent(l.Target), target); })) {
            lastDirs_.push_back({*it, target});
            continue;
        }
        RemoveFolder(*it, target);
    }
}

void TUninstallRun::SortLogFolders()
{
    std::sort(logChain_.begin(), logChain_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    chain_ = SortLogChain(logChain_, logFile_, logListed_);
    for (const std::string& dir : chain_.Left) remaining_.push_back(dir);
}

void TUninstallRun::DecideEntry()
{
    // Never while the log names another key that is still there.
    keepEntry_ = !remaining_.empty();
    for (const TDelVal& v : list_.ValueList)
        if (TUninstallScope::KeyToDelete(v.Key).empty() && KeyThere(v.Root, v.Key, &v.Value)) keepEntry_ = true;
    for (const TDelKey& k : list_.KeyList)
        if (TUninstallScope::KeyToDelete(k.Key).empty() && KeyThere(k.Root, k.Key, nullptr)) keepEntry_ = true;
}

void TUninstallRun::RemoveOwnDocumentType()
{
    // The ".ztb" document type, when it starts this installation's ZTMaker, goes with the entry.
    if (!ownDocumentType_ || keepEntry_) return;
    try {
        RemoveDocumentType();
    } catch (const rtl::Exception&) {
        remaining_.push_back(std::string("the document type ") + DocumentTypeName);
        keepEntry_ = true;
    }
}

void TUninstallRun::DeleteValue(win::TRegistry& reg, const TDelVal& v)
{
    const std::string text = v.Key + "\\" + v.Value;
    ReportProgress(text);
    const std::string key = TUninstallScope::KeyToDelete(v.Key);
    if (key.empty()) {
        if (KeyThere(v.Root, v.Key, &v.Value)) remaining_.push_back(text);
        return;
    }
    if (keepEntry_) return;
    try {
        reg.SetRootKey(v.Root);
        if (reg.OpenKey(key, false)) reg.DeleteValue(v.Value);
    } catch (const rtl::Exception&) {
        remaining_.push_back(text);
    }
}

void TUninstallRun::DeleteKey(win::TRegistry& reg, const TDelKey& k)
{
    ReportProgress(k.Key);
    const std::string key = TUninstallScope::KeyToDelete(k.Key);
    if (key.empty()) {
        if (KeyThere(k.Root, k.Key, nullptr)) remaining_.push_back(k.Key);
        return;
    }
    if (keepEntry_) return;
    try {
        reg.SetRootKey(k.Root);
        reg.DeleteKey(key);
    } catch (const rtl::Exception&) {
        remaining_.push_back(k.Key);
    }
}

void TUninstallRun::DeleteValues()
{
    win::TRegistry reg;
    for (const TDelVal& v : list_.ValueList) DeleteValue(reg, v);
}

void TUninstallRun::DeleteKeys()
{
    win::TRegistry reg;
    for (auto it = list_.KeyList.rbegin(); it != list_.KeyList.rend(); ++it) DeleteKey(reg, *it);
}

void TUninstallRun::RemoveUninstallLaunchers()
{
    if (!remaining_.empty()) return;
    for (const TLast& l : lastLaunchers_) {
        BeforeDelete(l.Target);
        if (DeleteFileAt(l.Target, scope_.InstallDir()) == TDeleteResult::Kept) remaining_.push_back(l.Entry);
    }
    for (const TLast& d : lastDirs_) RemoveFolder(d.Entry, d.Target);
}

void TUninstallRun::RemoveLog()
{
    if (!remaining_.empty()) return;
    if (logListed_) {
        BeforeDelete(logFile_);
        if (DeleteFileAt(logFile_) == TDeleteResult::Kept) remaining_.push_back(logFile_);
    }
    for (const std::string& dir : chain_.Removable) RemoveFolder(dir, dir);
}

} // namespace

bool ExecuteUninstall(const std::vector<std::string>& Lines, const TUninstallScope& Scope,
                      const TUninstallProgress& OnProgress, std::vector<std::string>* Remaining)
{
    return TUninstallRun(Lines, Scope, OnProgress).Run(Remaining);
}

void TUInstLog::Execute(const std::function<void(const std::string& Text, double Fraction)>& OnProgress)
{
    if (!LogFile || Mode() != lmRead) return;
    // A log is read whole before anything is removed (it usually lists itself first); one far
    // larger than any Install writes is refused before it is read.
    const int64_t size = LogFile->Size();
    if (size > MaxLogFileSize) {
        LogFile.reset();
        throw rtl::ELogError("The uninstall log " + FileName() + " is too large to be an uninstall log (" +
                             std::to_string(size) + " bytes; at most " + std::to_string(MaxLogFileSize >> 20) +
                             " MB are read). Nothing was removed.");
    }
    std::string text(static_cast<size_t>(size), '\0');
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
