#include "platform/rtl/FolderRemoval.h"

#include "platform/rtl/Descriptor.h"
#include "platform/rtl/FolderChain.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rtl {

namespace {

constexpr int kOpenDir = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A folder on the way down from the top.
struct TLevel {
    ino_t Ino = 0;
    std::string Name;                                     // its name in the folder above
    std::vector<std::pair<std::string, ino_t>> Folders;   // its sub-folders still to empty
    size_t Next = 0;
    bool Left = false;                                    // something in it stays
};

} // namespace

bool RemoveFolderContents(int Top, const TFolderRemoval& How)
{
    struct stat top {};
    if (::fstat(Top, &top) != 0 || !S_ISDIR(top.st_mode)) return false;
    const dev_t dev = top.st_dev;
    const uid_t uid = ::geteuid();
    size_t unbounded = SIZE_MAX;
    size_t& budget = How.Budget ? *How.Budget : unbounded;

    TFd cur(::dup(Top));
    if (!cur.Valid()) return false;
    std::vector<TLevel> path(1);
    path[0].Ino = top.st_ino;
    bool listed = false;   // whether the entries of path.back() have been taken on
    for (;;) {
        if (!listed) {
            // Files and links go at once; sub-folders are noted to be emptied one by one.
            std::vector<std::string> names;
            bool stopped = false;
            const bool read = ForEachFolderEntry(cur.Get(), [&](const char* name, unsigned char) {
                if (budget == 0) {
                    stopped = true;
                    return false;
                }
                --budget;
                names.emplace_back(name);
                return true;
            });
            TLevel& level = path.back();
            if (!read) level.Left = true;
            for (const std::string& name : names) {
                if (path.size() == 1 && name == How.KeepAtTop) continue;
                struct stat st {};
                if (::fstatat(cur.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                    if (errno != ENOENT) level.Left = true;
                    continue;
                }
                if (st.st_uid != uid) {
                    level.Left = true;
                } else if (S_ISDIR(st.st_mode)) {
                    if (st.st_dev != dev || path.size() > How.MaxDepth) level.Left = true;
                    else level.Folders.emplace_back(name, st.st_ino);
                } else if (::unlinkat(cur.Get(), name.c_str(), 0) != 0 && errno != ENOENT) {
                    level.Left = true;
                }
            }
            if (stopped) return false;
            listed = true;
        }

        TLevel& level = path.back();
        if (level.Next < level.Folders.size()) {
            const auto& [name, ino] = level.Folders[level.Next++];
            TFd sub(::openat(cur.Get(), name.c_str(), kOpenDir));
            struct stat st {};
            if (!sub.Valid() || ::fstat(sub.Get(), &st) != 0 || st.st_dev != dev || st.st_ino != ino ||
                st.st_uid != uid) {
                if (sub.Valid() || errno != ENOENT) level.Left = true;
                continue;
            }
            TLevel down;
            down.Ino = ino;
            down.Name = name;
            path.push_back(std::move(down));
            cur = std::move(sub);
            listed = false;
            continue;
        }

        if (path.size() == 1) return !level.Left;
        // Back up to the folder above, which must be the one the walk came from.
        const TLevel done = std::move(path.back());
        path.pop_back();
        TFd up(::openat(cur.Get(), "..", kOpenDir));
        struct stat st {};
        if (!up.Valid() || ::fstat(up.Get(), &st) != 0 || st.st_dev != dev || st.st_ino != path.back().Ino) return false;
        cur = std::move(up);
        struct stat named {};
        if (done.Left || ::fstatat(cur.Get(), done.Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != done.Ino || named.st_dev != dev || ::unlinkat(cur.Get(), done.Name.c_str(), AT_REMOVEDIR) != 0)
            path.back().Left = true;
    }
}

} // namespace rtl
