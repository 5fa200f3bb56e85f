/*
 * Implements the utility object's class-level file routines on POSIX calls and the rtl folder
 * search and string list. WinDir creates and checks a per-user folder before handing out its path.
 * The search routines all go through SearchFiles, which filters rtl::FindAll results by attribute
 * mask. The file readers load through TStringList, and the size routines feed FileSizeToInt into
 * FileSizeConvert. No routine keeps state between calls.
 */
#include "common/UMain_Files.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/win/SpecialFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char PathDelim = '/';

[[noreturn]] void RefuseWinDir(const std::string& dir, const std::string& why)
{
    throw rtl::EPathError("Cannot use the folder " + dir + ": " + why);
}

} // namespace

std::string TUFiles::WinDir()
{
    const std::string dir = win::WindowsDirPath();
    // A relative path is refused before anything is created, so no folder is made relative to the
    // working folder.
    if (dir.empty() || dir[0] != PathDelim) RefuseWinDir(dir, "it is not an absolute path");

    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        // The parents are created like the folder itself, private to the user.
        for (size_t i = 1; i <= dir.size(); ++i) {
            // A folder is made at each separator from the prefix before it, then for the whole
            // path at i == size; EEXIST lets existing parents pass.
            if (i < dir.size() && dir[i] != PathDelim) continue;
            std::string part = dir.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                RefuseWinDir(dir, std::strerror(errno));
        }
        if (::lstat(dir.c_str(), &st) != 0) RefuseWinDir(dir, std::strerror(errno));
    }
    // lstat reports a link itself, so a link named dir is refused even when it points to a folder.
    if (S_ISLNK(st.st_mode)) RefuseWinDir(dir, "it is a symbolic link");
    if (!S_ISDIR(st.st_mode)) RefuseWinDir(dir, "it is not a folder");
    if (st.st_uid != ::geteuid()) RefuseWinDir(dir, "it belongs to another user");
    // A folder of ours with looser or tighter rights is set to 0700 rather than refused.
    if ((st.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0)
        RefuseWinDir(dir, std::strerror(errno));
    return dir;
}

bool TUFiles::CreateDirPath(const std::string& path)
{
    if (rtl::DirectoryExists(path)) return true;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != PathDelim) continue;
        std::string prefix = path.substr(0, i + 1);
        if (rtl::DirectoryExists(prefix)) continue;
        // Prefixes keep their trailing separator, so for "/a/b/" the calls are for "/a/" and then
        // "/a/b/"; a last part without a separator is never made.
        if (::mkdir(prefix.c_str(), 0777) != 0) return false;
    }
    return true;
}

bool TUFiles::EmptyDir(const std::string& dir)
{
    if (dir.empty()) return false;
    std::string folder = dir.back() == PathDelim ? dir : dir + PathDelim;
    if (!rtl::DirectoryExists(folder)) return false;
    rtl::TStringList names = SearchFiles(folder, "*.*", faFilesOnly);
    for (const std::string& name : names.Items()) {
        std::string full = folder + name;
        struct stat st {};
        // lstat and unlink act on a symbolic link itself, never on what it points to.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) != 0) return false;
    }
    return true;
}

rtl::TStringList TUFiles::SearchFiles(const std::string& dir, const std::string& mask, int attr)
{
    rtl::TStringList list;
    if (!rtl::DirectoryExists(dir)) return list;
    for (const rtl::TSearchRec& rec : rtl::FindAll(dir + mask, rtl::faAnyFile))
        if ((rec.Attr & attr) == rec.Attr) list.Add(rec.Name);
    return list;
}

rtl::TStringList TUFiles::SearchAllFiles(const std::string& dir)
{
    return SearchFiles(dir, "*.*", faSearchAll);
}

rtl::TStringList TUFiles::SearchDirs(const std::string& dir)
{
    return SearchFiles(dir, "*.*", faDirsOnly);
}

rtl::TStringList TUFiles::ExtractMasks(const std::string& masks)
{
    rtl::TStringList list;
    std::string text = masks.empty() ? "*.*" : masks;
    // The added ';' closes the last mask, so "a;;b" gives "a", an empty mask, and "b".
    if (text.back() != ';') text += ';';
    std::string mask;
    for (char c : text) {
        if (c == ';') {
            list.Add(mask);
            mask.clear();
        } else {
            mask += c;
        }
    }
    return list;
}

std::string TUFiles::SplitDir(const std::string& path)
{
    if (path.empty()) return {};
    std::string p = path;
    if (p.back() == PathDelim) p.pop_back();
    if (p.empty()) return path;   // the root
    size_t cut = p.rfind(PathDelim);
    // A name without any separator comes back unchanged.
    if (cut == std::string::npos) return p;
    return p.substr(0, cut + 1);
}

std::string TUFiles::FileToLine(const std::string& fileName, int n)
{
    if (!rtl::FileExists(fileName)) return {};
    rtl::TStringList lines;
    lines.LoadFromFile(fileName);
    // n counts from 1, so 0, negative numbers and numbers past the end give empty.
    if (n < 1 || n > lines.Count()) return {};
    return lines[n - 1];
}

std::string TUFiles::FileToStr(const std::string& fileName)
{
    if (!rtl::FileExists(fileName)) return {};
    rtl::TStringList lines;
    lines.LoadFromFile(fileName);
    return lines.Text();
}

int64_t TUFiles::FileSizeToInt(const std::string& fileName)
{
    struct stat st {};
    // stat follows a symbolic link, so a link reports the size of its target.
    if (!rtl::FileExists(fileName) || ::stat(fileName.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

std::string TUFiles::FileSizeConvert(int64_t bytes)
{
    // Negative counts also take this branch.
    if (bytes <= 999) return std::to_string(bytes) + "b";
    uint64_t divisor = 1024;
    const char* unit = "KB";
    // The thresholds are decimal while the divisors are binary: 1,500,000 bytes exceed 999999 and
    // give 1.43MB.
    if (bytes > 999999999) {
        divisor = 1024ull * 1024 * 1024;
        unit = "GB";
    } else if (bytes > 999999) {
        divisor = 1024ull * 1024;
        unit = "MB";
    }
    // Hundredths of the unit, rounded half away from zero like the number format does
    // (1152 bytes are 1.125KB and give 1.13KB). Whole numbers keep the exact value, and the
    // decimal separator is "." in every locale.
    const uint64_t whole = static_cast<uint64_t>(bytes) / divisor;
    const uint64_t part = static_cast<uint64_t>(bytes) % divisor * 100;   // below 2^37
    uint64_t hundredths = whole * 100 + part / divisor;
    // The remainder decides the rounding: 1000 bytes give 97 hundredths with 672 of 1024 left
    // over, and twice that reaches 1024, so the result is 0.98KB.
    if (part % divisor * 2 >= divisor) ++hundredths;
    char fraction[3] = {char('0' + hundredths % 100 / 10), char('0' + hundredths % 10), 0};
    return std::to_string(hundredths / 100) + "." + fraction + unit;
}

std::string TUFiles::FileSizeToStr(const std::string& fileName)
{
    int64_t size = FileSizeToInt(fileName);
    if (size < 0) return {};
    return FileSizeConvert(size);
}
