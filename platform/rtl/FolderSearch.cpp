/*
 * Lists folders and tests entries on POSIX with "*" and "?" masks and the class library's
 * attribute bits. FindAll splits the pattern into folder and mask, reads the folder with readdir,
 * keeps each name that MatchesMask accepts, tags it with FileAttributes plus lstat size and time,
 * filters by attrMask and sorts the result.
 */
#include "FolderSearch.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Walks name and mask together; on a mismatch after a "*", the star swallows one more character
// and matching resumes there. Example: "abbc" against "a*c" retries at "bbc", then "bc", then "c"
// matches. Trailing stars match an empty rest, so an empty mask matches only an empty name.
bool Match(const char* n, const char* m)
{
    // Iterative wildcard match with backtracking on the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*m == '*') {
            star = m++;
            resume = n;
        } else if (*m == '?' || (*m && Lower(*m) == Lower(*n))) {
            ++m;
            ++n;
        } else if (star) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    return *m == 0;
}

} // namespace

bool MatchesMask(const std::string& name, const std::string& mask)
{
    // Without this shortcut "*.*" would demand a dot, so "README" would fail it.
    if (mask == "*.*" || mask == "*") return true;
    return Match(name.c_str(), mask.c_str());
}

int FileAttributes(const std::string& path, const std::string& name)
{
    struct stat st {};
    // lstat keeps a link as faOther; a failed lstat gives 0, which shares no bit with any mask, so
    // FindAll drops the entry.
    if (::lstat(path.c_str(), &st) != 0) return 0;
    bool dot = !name.empty() && name[0] == '.';
    if (S_ISDIR(st.st_mode)) return faDirectory | (dot ? faHidden : 0);
    if (S_ISREG(st.st_mode)) {
        int a = faArchive;
        if (!(st.st_mode & S_IWUSR)) a |= faReadOnly;
        if (dot) a |= faHidden;
        return a;
    }
    return faOther;
}

std::vector<TSearchRec> FindAll(const std::string& pattern, int attrMask)
{
    std::vector<TSearchRec> out;
    size_t cut = pattern.find_last_of("/\\");
    std::string dir = cut == std::string::npos ? "." : pattern.substr(0, cut);
    std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    // A pattern such as "/x" leaves an empty folder part, which means the root.
    if (dir.empty()) dir = "/";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    std::string prefix = dir.back() == '/' ? dir : dir + "/";
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!MatchesMask(name, mask)) continue;
        std::string full = prefix + name;
        TSearchRec r;
        r.Name = name;
        r.Attr = FileAttributes(full, name);
        // These two would otherwise carry faHidden from their leading dot.
        if (name == "." || name == "..") r.Attr = faDirectory;
        if (!(r.Attr & attrMask)) continue;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0) {
            r.Size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
            r.Time = st.st_mtime;
        }
        out.push_back(std::move(r));
    }
    ::closedir(d);
    // readdir gives no fixed order, so results are sorted by plain byte comparison of the names.
    std::sort(out.begin(), out.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    return out;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSymLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace rtl
