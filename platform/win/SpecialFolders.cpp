/*
 * Works out the user's folders from environment variables, the user database and user-dirs.dirs,
 * and maps each shell folder to the store value that may override it. ShellFolderPath reads that
 * value through TRegistry and falls back on DefaultShellFolder. The Windows folder alone passes
 * its value through WindowsFolderFromCookies. Nothing is created on disk.
 */
#include "platform/win/SpecialFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/win/Registry.h"

namespace win {

namespace {

std::string Env(const char* name)
{
    // An unset variable and an empty one both give the empty text.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A lone "/" is kept: "/" stays "/", and "/a//" becomes "/a".
std::string DropTrailingSlashes(std::string s)
{
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string XdgBase(const char* var, const char* fallback)
{
    std::string v = Env(var);
    // A relative or empty value is ignored: XDG_DATA_HOME="data" gives HomeDir() +
    // "/.local/share".
    if (!v.empty() && v[0] == '/') return DropTrailingSlashes(v);
    return HomeDir() + "/" + fallback;
}

} // namespace

std::string HomeDir()
{
    std::string home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    // With neither $HOME nor a user database entry the home is empty, so XdgDataHome() becomes
    // "/.local/share".
    return DropTrailingSlashes(home);
}

std::string XdgDataHome() { return XdgBase("XDG_DATA_HOME", ".local/share"); }
std::string XdgConfigHome() { return XdgBase("XDG_CONFIG_HOME", ".config"); }
std::string XdgStateHome() { return XdgBase("XDG_STATE_HOME", ".local/state"); }

std::string XdgDesktopDir()
{
    // Lines of the form XDG_DESKTOP_DIR="$HOME/Desktop" or XDG_DESKTOP_DIR="/abs/path".
    std::ifstream in(XdgConfigHome() + "/user-dirs.dirs");
    std::string line, found;
    // A missing file skips the loop. The last valid line wins because found is overwritten each
    // time.
    while (std::getline(in, line)) {
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line.compare(p, 16, "XDG_DESKTOP_DIR=") != 0) continue;
        std::string v = line.substr(p + 16);
        // Only quoted values are accepted, and the text runs up to the next quote.
        if (v.size() < 2 || v.front() != '"') continue;
        size_t close = v.find('"', 1);
        if (close == std::string::npos) continue;
        v = v.substr(1, close - 1);
        // Only a leading literal "$HOME" is expanded: "$HOME/Desktop" becomes HomeDir() +
        // "/Desktop". A value that is still relative afterwards is not taken.
        if (v.rfind("$HOME", 0) == 0) v = HomeDir() + v.substr(5);
        if (!v.empty() && v[0] == '/') found = v;
    }
    if (!found.empty()) return DropTrailingSlashes(found);
    return HomeDir() + "/Desktop";
}

std::string WindowsDirPath()
{
    // ZENTREL_WINDOWS_DIR is taken as given, even when relative.
    std::string dir = Env("ZENTREL_WINDOWS_DIR");
    if (dir.empty()) dir = XdgStateHome() + "/zentrel";
    return DropTrailingSlashes(dir);
}

ShellFolderKey ShellFolderRegistryKey(ShellFolder folder)
{
    static const char kExplorer[] = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
    switch (folder) {
    case ShellFolder::Windows:
        return {false, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\", "Shell Folders", "Cookies"};
    case ShellFolder::Desktop: return {false, kExplorer, "Shell Folders", "Desktop"};
    case ShellFolder::QuickLaunch:
        return {false, "Software\\MicroSoft\\Windows\\CurrentVersion\\GrpConv", "MapGroups", "Quick Launch"};
    case ShellFolder::Programs: return {false, kExplorer, "Shell Folders", "Programs"};
    case ShellFolder::StartUp: return {false, kExplorer, "Shell Folders", "StartUP"};
    case ShellFolder::ProgramFiles:
        return {true, "Software\\MicroSoft\\Windows\\CurrentVersion", "", "ProgramFilesDir"};
    }
    // A value outside the enum gets empty key strings.
    return {false, "", "", ""};
}

std::string DefaultShellFolder(ShellFolder folder)
{
    switch (folder) {
    case ShellFolder::Windows: return WindowsDirPath();
    case ShellFolder::Desktop: return XdgDesktopDir();
    case ShellFolder::QuickLaunch: return XdgDataHome() + "/zentrel/quick-launch";
    case ShellFolder::Programs: return XdgDataHome() + "/applications";
    case ShellFolder::StartUp: return XdgConfigHome() + "/autostart";
    case ShellFolder::ProgramFiles: return XdgDataHome() + "/zentrel/programs";
    }
    return "";
}

std::string ShellFolderPath(ShellFolder folder)
{
    ShellFolderKey k = ShellFolderRegistryKey(folder);
    TRegistry reg(k.localMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
    std::string value;
    std::string key = k.key;
    // The subkey is joined with one backslash unless the key already ends in one. So the Windows
    // key gives "...\explorer\Shell Folders", and ProgramFiles, with an empty subkey, keeps its
    // key.
    if (k.subKey[0]) key += std::string(key.back() == '\\' ? "" : "\\") + k.subKey;
    // A missing key, a missing value or a value that is not a string all leave value empty, which
    // picks the default below.
    if (reg.OpenKey(key, false) && reg.GetDataType(k.valueName) == TRegDataType::rdString)
        value = reg.ReadString(k.valueName);
    if (value.empty()) return DefaultShellFolder(folder);
    if (folder == ShellFolder::Windows) return WindowsFolderFromCookies(value);
    return value;
}

std::string WindowsFolderFromCookies(const std::string& cookies)
{
    // T is the value from its fourth character on (at most 500 characters); p is the 1-based
    // position of the first backslash in T, 0 when there is none. The result is the first
    // p + 2 characters of the value.
    std::string t = cookies.size() > 3 ? cookies.substr(3, 500) : std::string();
    // "C:\WINDOWS\Cookies": t is "WINDOWS\Cookies", the backslash is at 7, p is 8, and the first
    // 10 characters "C:\WINDOWS" are kept. "ab" has an empty t, p is 0, and "ab" comes back.
    size_t found = t.find('\\');
    size_t p = found == std::string::npos ? 0 : found + 1;
    return cookies.substr(0, std::min(cookies.size(), p + 2));
}

} // namespace win
