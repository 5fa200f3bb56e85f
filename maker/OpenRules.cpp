/*
 * Decides whether folders and names chosen in an open dialog lie inside a root folder, and turns a
 * chosen name into a backslash-separated path relative to it. ResolvedPath resolves an absolute
 * path component by component, following symbolic links through lstat and readlink, and continues
 * as plain text after the first missing component. IsInFolder then compares resolved paths on
 * component boundaries. NameInRoot, FolderInRoot and RelativeTarget combine these, and an empty
 * result or nullopt means refusal.
 */
#include "maker/OpenRules.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "common/UC_ShellWrap.h"
#include "platform/rtl/Text.h"

namespace maker {

namespace {

// The platform follows at most this many links in one path before it reports a loop.
constexpr int kMaxLinks = 40;

// The components of a path; with backslashToo a backslash separates as well.
std::vector<std::string> Components(std::string path, bool backslashToo)
{
    // Backslashes become delimiters before the split, so "a\b" has two components.
    if (backslashToo) std::replace(path.begin(), path.end(), '\\', PathDelim);
    return rtl::SplitAt(path, PathDelim);
}

std::string Absolute(const std::vector<std::string>& parts)
{
    // No components means the filesystem root itself.
    if (parts.empty()) return std::string(1, PathDelim);
    std::string out;
    for (const auto& p : parts) out += PathDelim + p;
    return out;
}

std::string Trimmed(const std::string& path)
{
    std::string out = path;
    while (out.size() > 1 && out.back() == PathDelim) out.pop_back();
    return out;
}

} // namespace

std::string ResolvedPath(const std::string& path)
{
    // Only absolute paths are resolved; a relative path gives empty, which callers take as
    // failure.
    if (path.empty() || path.front() != PathDelim) return {};
    std::deque<std::string> pending;
    for (auto& p : Components(path, false)) pending.push_back(std::move(p));
    std::vector<std::string> done;
    bool missing = false;   // from the first missing component on, the rest is only text
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." at the root stays at the root.
            if (!done.empty()) done.pop_back();
            continue;
        }
        done.push_back(part);
        if (missing) continue;
        const std::string here = Absolute(done);
        struct stat st {};
        if (::lstat(here.c_str(), &st) != 0) {
            missing = true;
            continue;
        }
        if (!S_ISLNK(st.st_mode)) continue;
        // Counts every link followed in the whole path; past kMaxLinks the path counts as
        // unresolvable.
        if (++links > kMaxLinks) return {};
        // st_size gives the target's length, and a 256-byte buffer is used when it reports 0. The
        // extra byte lets a complete read be told apart: a read that fills the buffer may be cut,
        // so the buffer doubles and the link is read again.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(here.c_str(), target.data(), target.size());
            if (n < 0) return {};
            if (static_cast<size_t>(n) < target.size()) {
                target.resize(static_cast<size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        // The link's own name gives way to its target: a relative target continues from the link's
        // folder, and an absolute one from the root.
        done.pop_back();
        if (!target.empty() && target.front() == PathDelim) done.clear();
        std::vector<std::string> parts = Components(target, false);
        // The target's components go ahead of the remaining ones, so they are resolved first,
        // links included. /a/l/b, with l pointing to ../c, becomes /c/b.
        pending.insert(pending.begin(), parts.begin(), parts.end());
    }
    return Absolute(done);
}

bool IsInFolder(const std::string& folder, const std::string& path)
{
    const std::string f = Trimmed(folder);
    const std::string p = Trimmed(path);
    if (f.empty() || p.empty()) return false;
    if (p == f) return true;
    // The root folder holds every absolute path.
    if (f == std::string(1, PathDelim)) return p.front() == PathDelim;
    // Checking for the delimiter after the prefix keeps /ab out of /a.
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == PathDelim;
}

std::string TypedNamePath(const std::string& name)
{
    // Absolute names are refused, whichever separator starts them.
    if (name.empty() || name.front() == PathDelim || name.front() == '\\') return {};
    std::string out;
    for (const auto& part : Components(name, true)) {
        // ".." is refused anywhere rather than resolved, so a typed name cannot climb out of the
        // folder.
        if (part == "..") return {};
        if (part.empty() || part == ".") continue;
        if (!out.empty()) out += PathDelim;
        out += part;
    }
    // A name made only of "." and separators gives ".", meaning the current folder.
    return out.empty() ? "." : out;
}

bool ListedNameChoosable(const std::string& name) { return name.find('\\') == std::string::npos; }

std::string JoinFolder(const std::string& folder, const std::string& relative)
{
    std::string out = folder;
    // The result always ends with a delimiter, and every part after the folder is followed by one.
    if (out.empty() || out.back() != PathDelim) out += PathDelim;
    for (const auto& part : Components(relative, false)) {
        if (part.empty() || part == ".") continue;
        out += part + PathDelim;
    }
    return out;
}

bool NameInRoot(const std::string& RootDir, const std::string& CurrentDir, const std::string& name)
{
    const std::string relative = TypedNamePath(name);
    if (relative.empty()) return false;
    return FolderInRoot(RootDir, JoinFolder(CurrentDir, relative));
}

bool FolderInRoot(const std::string& RootDir, const std::string& Folder)
{
    const std::string root = ResolvedPath(RootDir);
    const std::string folder = ResolvedPath(Folder);
    // Both paths must resolve; a path that cannot be resolved is never inside.
    return !root.empty() && !folder.empty() && IsInFolder(root, folder);
}

std::optional<std::string> RelativeTarget(const std::string& AppDir, const std::string& CurrentDir,
                                          const std::string& ChosenName)
{
    const std::string root = ResolvedPath(AppDir);
    const std::string current = ResolvedPath(CurrentDir);
    const std::string name = TypedNamePath(ChosenName);
    // "." is refused because it names the folder itself, not an entry in it.
    if (root.empty() || current.empty() || name.empty() || name == "." || !IsInFolder(root, current)) return std::nullopt;
    // current starts with root, so cutting root.size() bytes leaves the part below it. For root
    // /app and current /app/docs, below becomes "docs".
    std::string below = current.substr(root.size());
    if (!below.empty() && below.front() == PathDelim) below.erase(0, 1);
    // A folder name holding a backslash is refused, since backslashes separate components in the
    // result.
    if (below.find('\\') != std::string::npos) return std::nullopt;
    std::string relative = below.empty() ? name : below + PathDelim + name;
    // Delimiters become backslashes: the name "a\b.htm" under docs gives "docs\a\b.htm".
    for (char& c : relative)
        if (c == PathDelim) c = '\\';
    return relative;
}

} // namespace maker
