#include "common/UC_UnInstall_Files.h"

#include "common/UC_ShellWrap.h"
#include "common/UC_UnInstall_Execute.h"
#include "platform/rtl/FolderChain.h"
#include "platform/rtl/FolderIdentity.h"
#include "platform/rtl/Text.h"
#include "platform/win/DesktopEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// A launcher of ours is a few hundred bytes; a larger file is not read.
constexpr off_t MaxLauncherSize = 1 << 20;

// The folder part and the last name of an absolute path.
bool SplitPath(const std::string& path, std::string& folder, std::string& name)
{
    size_t p = path.rfind('/');
    if (path.empty() || path[0] != '/' || p == std::string::npos || p + 1 >= path.size()) return false;
    folder = p == 0 ? "/" : path.substr(0, p);
    name = path.substr(p + 1);
    return name != "." && name != "..";
}

TDeleteResult Failed() { return errno == ENOENT ? TDeleteResult::Gone : TDeleteResult::Kept; }

TDeleteCheckedHook& CheckedHook()
{
    static TDeleteCheckedHook hook;
    return hook;
}

void Checked(const std::string& path)
{
    if (CheckedHook()) CheckedHook()(path);
}

// Blanks around the equals sign of a key line do not count.
std::string Trim(const std::string& s) { return TrimChars(" \t", TrimChars(" \t", s, false, false), true, false); }

// The text of the launcher name in the folder dir, when it is a regular file of launcher size
// and the same one looked at as st.
bool ReadLauncher(int dir, const std::string& name, const rtl::TFileInfo& st, std::string& text)
{
    text.clear();
    if (!S_ISREG(st.Mode) || st.Size > MaxLauncherSize) return false;
    rtl::TFd file(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    rtl::TFileInfo opened;
    if (!file.Valid() || !rtl::InfoOf(file.Get(), opened) || !rtl::SameFile(opened, st)) return false;
    return rtl::ReadToEnd(file.Get(), text, static_cast<size_t>(MaxLauncherSize));
}

// Whether the launcher name in the folder dir (the one looked at as st) carries the mark of
// the installation folder markedFor.
bool MarkedLauncher(int dir, const std::string& name, const rtl::TFileInfo& st, const std::string& markedFor)
{
    std::string text;
    return ReadLauncher(dir, name, st, text) && LauncherMarkedFor(text, markedFor);
}

} // namespace

namespace {

// The value of Key in the [Desktop Entry] group of a desktop entry's text, as written (the
// blanks around the equals sign removed); false when the group has no such key.
bool EntryValue(const std::string& Text, const std::string& Key, std::string& Value)
{
    bool inEntry = false;
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find('\n', start);
        if (end == std::string::npos) end = Text.size();
        std::string line = Text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        size_t eq = line.find('=');
        if (!inEntry || eq == std::string::npos) continue;
        if (Trim(line.substr(0, eq)) == Key) {
            Value = Trim(line.substr(eq + 1));
            return true;
        }
    }
    return false;
}

} // namespace

std::string LauncherMark(const std::string& Text)
{
    std::string value;
    return EntryValue(Text, LauncherInstallationKey, value) ? win::DesktopUnescapeString(value) : "";
}

bool LauncherMarkedFor(const std::string& Text, const std::string& InstallDir)
{
    const std::string mark = LauncherMark(Text);
    if (InstallDir.empty() || mark.empty() || mark[0] != '/') return false;
    char resolved[PATH_MAX];
    return ::realpath(mark.c_str(), resolved) && InstallDir == resolved;
}

bool LauncherRunsUninstaller(const std::string& Text)
{
    std::string exec;
    std::vector<std::string> argv;
    if (!EntryValue(Text, "Exec", exec) || !win::DesktopSplitExec(exec, argv)) return false;
    for (size_t i = 1; i < argv.size(); ++i)
        if (rtl::SameText(argv[i], "#uninstall")) return true;
    return false;
}

bool ReadLauncherAt(const std::string& Path, std::string& Text)
{
    Text.clear();
    std::string folder, name;
    if (!SplitPath(Path, folder, name)) return false;
    rtl::TFd dir(rtl::OpenFolderPath(folder));
    rtl::TFileInfo st;
    return dir.Valid() && rtl::InfoAt(dir.Get(), name, st) && ReadLauncher(dir.Get(), name, st, Text);
}

TDeleteResult DeleteFileAt(const std::string& Path, const std::string& MarkedFor)
{
    std::string folder, name;
    if (!SplitPath(Path, folder, name)) return TDeleteResult::Kept;
    rtl::TFd dir(rtl::OpenFolderPath(folder));
    if (!dir.Valid()) return Failed();
    rtl::TFileInfo st;
    if (!rtl::InfoAt(dir.Get(), name, st)) return Failed();
    if (S_ISDIR(st.Mode)) return TDeleteResult::Kept;
    if (!MarkedFor.empty()) {
        if (!MarkedLauncher(dir.Get(), name, st, MarkedFor)) return TDeleteResult::Kept;
        // The file read is still the one at that name.
        rtl::TFileInfo now;
        if (!rtl::InfoAt(dir.Get(), name, now) || !rtl::SameFile(now, st)) return TDeleteResult::Kept;
    }
    Checked(Path);
    if (::unlinkat(dir.Get(), name.c_str(), 0) == 0) return TDeleteResult::Removed;
    return Failed();
}

TDeleteResult RemoveDirAt(const std::string& Path)
{
    std::string folder, name;
    if (!SplitPath(Path, folder, name)) return TDeleteResult::Kept;
    rtl::TFd dir(rtl::OpenFolderPath(folder));
    if (!dir.Valid()) return Failed();
    Checked(Path);
    if (::unlinkat(dir.Get(), name.c_str(), AT_REMOVEDIR) == 0) return TDeleteResult::Removed;
    if (errno == ENOTEMPTY || errno == EEXIST) return TDeleteResult::NotEmpty;
    return Failed();
}

TDeleteCheckedHook SetDeleteCheckedHook(TDeleteCheckedHook Hook)
{
    TDeleteCheckedHook old = std::move(CheckedHook());
    CheckedHook() = std::move(Hook);
    return old;
}

bool ListDirAt(const std::string& Path, std::vector<std::string>& Names)
{
    Names.clear();
    std::string folder, name;
    if (!SplitPath(Path, folder, name)) return false;
    rtl::TFd dir(rtl::OpenFolderPath(folder));
    if (!dir.Valid()) return false;
    const rtl::TFd folderFd = rtl::OpenFolderAt(dir.Get(), name);
    return folderFd.Valid() && rtl::ReadFolderEntries(folderFd.Get(), Names);
}
