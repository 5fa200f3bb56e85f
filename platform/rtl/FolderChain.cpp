/*
 * Walks folder names one openat at a time from a base descriptor, optionally making missing
 * folders, and reads folder entries through a duplicate descriptor so the caller's stays open.
 * OpenFolderPath splits an absolute path into names and walks them from the root;
 * ReadFolderEntries collects names through ForEachFolderEntry.
 */
#include "platform/rtl/FolderChain.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rtl {

namespace {

bool OneName(const std::string& part)
{
    return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos;
}

} // namespace

TFd OpenFolderChain(int Base, const std::vector<std::string>& Parts, unsigned Flags, TFolderChainStop* Stop)
{
    const int mode = ((Flags & fcPathOnly) ? O_PATH : O_RDONLY) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // The walk works on a duplicate so Base is never closed; with no parts this duplicate is what
    // is returned.
    TFd cur(::dup(Base));
    if (!cur.Valid()) {
        if (Stop) *Stop = {};
        return cur;
    }
    for (size_t i = 0; i < Parts.size(); ++i) {
        const char* name = Parts[i].c_str();
        int fd = -1;
        if (OneName(Parts[i])) {
            fd = ::openat(cur.Get(), name, mode);
            if (fd < 0 && errno == ENOENT && (Flags & fcCreate)) {
                ::mkdirat(cur.Get(), name, 0755);
                fd = ::openat(cur.Get(), name, mode);
            }
        } else {
            errno = EINVAL;
        }
        if (fd < 0) {
            // errno is saved because fstatat below may change it; Link is looked up only when the
            // part was a real single name.
            const int why = errno;
            if (Stop) {
                struct stat st {};
                Stop->Index = i;
                Stop->Link = why != EINVAL && ::fstatat(cur.Get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                             S_ISLNK(st.st_mode);
            }
            cur.Reset();
            errno = why;
            return cur;
        }
        cur.Reset(fd);
    }
    return cur;
}

TFd OpenFolderPath(const std::string& Folder)
{
    if (Folder.empty() || Folder[0] != '/') {
        errno = EINVAL;
        return TFd();
    }
    std::vector<std::string> parts;
    size_t start = 1;
    while (start < Folder.size()) {
        size_t end = Folder.find('/', start);
        if (end == std::string::npos) end = Folder.size();
        // Empty names are dropped: "/usr//lib/" gives {"usr", "lib"}.
        if (end > start) parts.push_back(Folder.substr(start, end - start));
        start = end + 1;
    }
    TFd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root.Valid()) return root;
    return OpenFolderChain(root.Get(), parts, fcPathOnly);
}

bool ReadFolderEntries(int Dir, std::vector<std::string>& Names)
{
    Names.clear();
    return ForEachFolderEntry(Dir, [&Names](const char* name, unsigned char) {
        Names.emplace_back(name);
        return true;
    });
}

bool ForEachFolderEntry(int Dir, const std::function<bool(const char* Name, unsigned char Type)>& Each)
{
    // fdopendir takes over the descriptor it gets and closedir closes it, hence the duplicate; the
    // duplicate shares Dir's position, hence the rewind.
    const int fd = ::dup(Dir);
    if (fd < 0) return false;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        if (!Each(name, e->d_type)) break;
    }
    ::closedir(d);
    return true;
}

} // namespace rtl
