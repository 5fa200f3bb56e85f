/*
 * Opens files and web addresses through xdg-open and lists the desktop's applications for a MIME
 * type. ShellExecute resolves the file against dir and the current folder, checks it with stat,
 * asks xdg-mime for its type and default program, and only then starts xdg-open. ApplicationsFor
 * scans the applications folders of the XDG data directories, reads each desktop entry with
 * ReadEntry, and sorts the result. ApplicationCommand turns an entry's Exec= into an argument
 * list, which StartApplication hands to the launcher. Every process is run through Launcher(), so
 * an installed launcher sees each command.
 */
#include "platform/win/Shell.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/rtl/Text.h"
#include "platform/win/DesktopEntry.h"
#include "platform/win/Launcher.h"
#include "platform/win/SpecialFolders.h"

namespace win {

namespace {

bool IsWebAddress(const std::string& s)
{
    if (rtl::StartsText("mailto:", s)) return true;
    size_t p = s.find("://");
    if (p == std::string::npos || p == 0) return false;
    for (size_t i = 0; i < p; ++i) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

// Text of only blanks gives the empty string.
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Falls back on "/" when getcwd fails, and always ends in a separator so a relative path can be
// appended directly.
std::string CurrentDir()
{
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return "/";
    std::string cwd = buf;
    if (cwd.back() != '/') cwd += '/';
    return cwd;
}

// "/a/b" gives "/a", "/a" gives "/", and a name without a separator gives ".".
std::string ParentOf(const std::string& path)
{
    size_t p = path.find_last_of('/');
    if (p == std::string::npos) return ".";
    return p == 0 ? "/" : path.substr(0, p);
}

// Empty pieces are dropped: "a::b:" with ':' gives {"a", "b"}.
std::vector<std::string> SplitList(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The user's data home comes first, so its entries win the id check in ApplicationsFor. An unset
// or empty XDG_DATA_DIRS uses the default list. Relative entries are skipped and trailing slashes
// are stripped: "/usr/share/" becomes "/usr/share/applications".
std::vector<std::string> ApplicationDirs()
{
    std::vector<std::string> dirs{XdgDataHome() + "/applications"};
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::string list = env && *env ? env : "/usr/local/share/:/usr/share/";
    for (auto& d : SplitList(list, ':')) {
        while (d.size() > 1 && d.back() == '/') d.pop_back();
        if (!d.empty() && d[0] == '/') dirs.push_back(d + "/applications");
    }
    return dirs;
}

// Reads one desktop entry; false when it is no visible application.
bool ReadEntry(const std::string& file, AppInfo& app)
{
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    bool inGroup = false, hidden = false;
    std::string type;
    // Only keys inside the [Desktop Entry] group count, and any later group header turns them off.
    // A repeated key overwrites the earlier one. Localized keys such as Name[de] never match. Exec
    // stays escaped for DesktopSplitExec, while Name and Icon are unescaped.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        if (key == "Type") type = value;
        else if (key == "Name") app.name = DesktopUnescapeString(value);
        else if (key == "Icon") app.icon = DesktopUnescapeString(value);
        else if (key == "Exec") app.exec = value;
        else if (key == "MimeType") app.mimeTypes = SplitList(value, ';');
        else if ((key == "NoDisplay" || key == "Hidden") && value == "true") hidden = true;
    }
    // The caller must discard app on false, because its fields may already be partly filled.
    return type == "Application" && !hidden && !app.exec.empty() && !app.name.empty();
}

// An Exec= that cannot be split counts as taking no file.
bool TakesFile(const AppInfo& app)
{
    std::vector<std::string> argv;
    if (!DesktopSplitExec(app.exec, argv)) return false;
    for (const auto& a : argv)
        if (a == "%f" || a == "%F" || a == "%u" || a == "%U") return true;
    return false;
}

} // namespace

int ShellExecute(const std::string& verb, const std::string& file, const std::string& dir)
{
    ILauncher& launcher = Launcher();
    // The address goes to xdg-open unchanged and with no working directory. A launch failure is
    // reported as ERROR_FILE_NOT_FOUND.
    if (IsWebAddress(file)) return launcher.Start({"xdg-open", file}, "") ? SHELL_SUCCESS : ERROR_FILE_NOT_FOUND;

    std::string path = file;
    // A relative file is joined to dir with one separator: dir "/home/u" and file "a.txt" give
    // "/home/u/a.txt". An empty dir leaves the file as it is.
    if (path.empty() || path[0] != '/') {
        std::string base = dir;
        if (!base.empty() && base.back() != '/') base += '/';
        path = base + path;
    }
    // The program starts in dir, so a relative path would be taken from there a second
    // time (and one that begins with "-" would read as an option).
    if (path.empty() || path[0] != '/') path = CurrentDir() + path;
    struct stat st {};
    // A stat failure is a missing file. A stat of the parent decides whether its folder is missing
    // too: for "/no/such/a.txt", a missing "/no/such" gives ERROR_PATH_NOT_FOUND.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        struct stat parent {};
        if (::stat(ParentOf(path).c_str(), &parent) != 0) return ERROR_PATH_NOT_FOUND;
        return ERROR_FILE_NOT_FOUND;
    }
    std::string workDir = dir;
    struct stat wd {};
    // A dir that is missing or is not a folder is replaced by an empty working directory.
    if (!workDir.empty() && (::stat(workDir.c_str(), &wd) != 0 || !S_ISDIR(wd.st_mode))) workDir.clear();
    // Folders skip the association check. A file whose type is unknown (empty) still goes to
    // xdg-open. Only a known type without a default program gives SE_ERR_NOASSOC.
    if (!S_ISDIR(st.st_mode)) {
        std::string type = FileMimeType(path);
        if (!type.empty() && DefaultApplication(type).empty()) return SE_ERR_NOASSOC;
    }
    return launcher.Start({"xdg-open", path}, workDir) ? SHELL_SUCCESS : ERROR_FILE_NOT_FOUND;
}

std::string FileMimeType(const std::string& path)
{
    std::string out;
    // A nonzero exit of xdg-mime means an unknown type.
    if (Launcher().Run({"xdg-mime", "query", "filetype", path}, &out) != 0) return "";
    out = Trim(out);
    // Some versions add "; charset=...".
    size_t semi = out.find(';');
    if (semi != std::string::npos) out = Trim(out.substr(0, semi));
    // "text/plain; charset=utf-8" becomes "text/plain". Output without a "/" is no MIME type and
    // gives "".
    return out.find('/') == std::string::npos ? "" : out;
}

std::string DefaultApplication(const std::string& mimeType)
{
    std::string out;
    // Any failure of xdg-mime gives the empty text. Otherwise its output is trimmed.
    if (Launcher().Run({"xdg-mime", "query", "default", mimeType}, &out) != 0) return "";
    return Trim(out);
}

std::vector<AppInfo> ApplicationsFor(const std::string& mimeType)
{
    std::vector<AppInfo> apps;
    std::set<std::string> seen;
    // seen holds file names across all folders. Because the folders come in priority order, the
    // first entry of an id wins.
    for (const auto& dir : ApplicationDirs()) {
        DIR* d = ::opendir(dir.c_str());
        if (!d) continue;
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            // A name must be longer than the suffix, so a file called just ".desktop" is skipped.
            if (n.size() > 8 && n.compare(n.size() - 8, 8, ".desktop") == 0) names.push_back(n);
        }
        ::closedir(d);
        // Sorting makes the order within one folder independent of readdir.
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            // The id is marked seen before ReadEntry, so an entry that is hidden or broken still
            // hides the same id in later folders.
            if (!seen.insert(n).second) continue;
            AppInfo app;
            app.id = n;
            app.file = dir + "/" + n;
            if (!ReadEntry(app.file, app)) continue;
            // With an empty mimeType no entry handles the type, and only entries that take a file
            // argument are listed.
            app.handlesType = !mimeType.empty() &&
                              std::any_of(app.mimeTypes.begin(), app.mimeTypes.end(),
                                          [&](const std::string& t) { return rtl::SameText(t, mimeType); });
            if (app.handlesType || TakesFile(app)) apps.push_back(app);
        }
    }
    // Entries that list the type come first, then entries are ordered by lowercased name. The
    // stable sort keeps folder and file order for equal names.
    std::stable_sort(apps.begin(), apps.end(), [](const AppInfo& a, const AppInfo& b) {
        if (a.handlesType != b.handlesType) return a.handlesType;
        return rtl::LowerCase(a.name) < rtl::LowerCase(b.name);
    });
    return apps;
}

std::vector<std::string> ApplicationCommand(const AppInfo& app, const std::string& path)
{
    std::vector<std::string> raw, argv;
    if (!DesktopSplitExec(app.exec, raw) || raw.empty()) return {};
    bool fileGiven = false;
    for (const auto& a : raw) {
        // Only the first file code receives path, and later ones are dropped: Exec "app %f %F"
        // gives {"app", path}.
        if (a == "%f" || a == "%F" || a == "%u" || a == "%U") {
            if (!fileGiven) argv.push_back(path);
            fileGiven = true;
        } else if (a == "%i") {
            // %i becomes two arguments, and only when the entry has an icon.
            if (!app.icon.empty()) {
                argv.push_back("--icon");
                argv.push_back(app.icon);
            }
        } else if (a == "%c") {
            argv.push_back(app.name);
        } else if (a == "%k") {
            argv.push_back(app.file);
        } else if (a.size() == 2 && a[0] == '%') {
            // deprecated field codes are dropped
        } else {
            argv.push_back(a);
        }
    }
    // An Exec= made only of field codes yields no program, so no command is built.
    if (argv.empty()) return {};
    // With no file code the path is appended: "app -x" gives {"app", "-x", path}.
    if (!fileGiven) argv.push_back(path);
    return argv;
}

bool StartApplication(const AppInfo& app, const std::string& path)
{
    std::vector<std::string> argv = ApplicationCommand(app, path);
    // An empty command returns false without starting anything.
    if (argv.empty()) return false;
    return Launcher().Start(argv, "");
}

} // namespace win
