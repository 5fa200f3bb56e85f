#include "platform/rtl/FolderRemoval.h"

#include "platform/rtl/Descriptor.h"
#include "platform/rtl/FolderChain.h"
#include "platform/rtl/FolderIdentity.h"

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace rtl {

namespace {

// How many entries of a folder one slice takes at most.
constexpr size_t kSlice = 64;

// A folder on the way down from the top.
struct TLevel {
    TFileInfo Id;
    std::string Name;                                         // its name in the folder above
    std::vector<std::pair<std::string, TFileInfo>> Folders;   // sub-folders of the slice, as listed
    size_t Next = 0;                                          // the next of them to go into
    std::unordered_set<std::string> Staying;                  // entries that stay
    bool ReadToEnd = false;                                   // the last slice reached the folder's end
    bool Left = false;                                        // something in it stays
};

class TWalk {
public:
    explicit TWalk(const TFolderRemoval& How)
        : how_(How), uid_(::geteuid()), budget_(How.Budget ? *How.Budget : unbounded_)
    {
    }

    // Takes up the open folder Top; false when it is no folder or a mount point.
    bool Start(int Top);
    // Reads the next slice of the folder the walk is in: its files and links go, its
    // sub-folders are noted; with a budget the slice ends at its first sub-folder. False when
    // the budget ran out.
    bool List();
    // Goes down into the next sub-folder noted in the slice; false when none is left.
    bool Descend();
    // Goes back up to the folder above, which must be the one the walk came from, and removes
    // the folder it leaves when it is empty. False when the tree changed.
    bool ClimbBack();

    const TLevel& Here() const { return path_.back(); }
    bool AtTop() const { return path_.size() == 1; }

private:
    // Acts on one entry of the slice: a file or link goes, a sub-folder is noted, the rest stays.
    void Take(const std::string& Name);
    // Notes that Name stays in the folder the walk is in, which therefore stays too.
    void Stay(const std::string& Name)
    {
        path_.back().Left = true;
        path_.back().Staying.insert(Name);
    }

    const TFolderRemoval& how_;
    const uid_t uid_;
    size_t unbounded_ = SIZE_MAX;
    size_t& budget_;
    TFd cur_;
    std::vector<TLevel> path_;
};

bool TWalk::Start(int Top)
{
    // The top is no mount point: it lies on the mount of the folder above it.
    TLevel top;
    TFileInfo above;
    if (!InfoOf(Top, top.Id) || !S_ISDIR(top.Id.Mode) || !InfoAt(Top, "..", above) || !SameMount(top.Id, above))
        return false;
    cur_.Reset(::dup(Top));
    if (!cur_.Valid()) return false;
    path_.push_back(std::move(top));
    return true;
}

bool TWalk::List()
{
    TLevel& level = path_.back();
    std::vector<std::string> names;
    bool folder = false, full = false, stopped = false;
    const bool read = ForEachFolderEntry(cur_.Get(), [&](const char* name, unsigned char type) {
        if (AtTop() && name == how_.KeepAtTop) return true;
        if (names.size() == kSlice || folder) {
            full = true;
            return false;
        }
        if (budget_ == 0) {
            stopped = true;
            return false;
        }
        --budget_;
        if (level.Staying.count(name) != 0) return true;
        names.emplace_back(name);
        folder = how_.Budget && (type == DT_DIR || type == DT_UNKNOWN);
        return true;
    });
    level.Folders.clear();
    level.Next = 0;
    level.ReadToEnd = !read || (!full && !stopped);
    if (!read) level.Left = true;
    for (const std::string& name : names) Take(name);
    return !stopped;
}

void TWalk::Take(const std::string& Name)
{
    TLevel& level = path_.back();
    TFileInfo entry;
    if (!InfoAt(cur_.Get(), Name, entry)) {
        if (errno != ENOENT) Stay(Name);
    } else if (entry.Uid != uid_) {
        Stay(Name);
    } else if (S_ISDIR(entry.Mode)) {
        // A folder of another mount is a mount point (or a mount unknown): it stays.
        if (!SameMount(entry, level.Id) || path_.size() > how_.MaxDepth) Stay(Name);
        else level.Folders.emplace_back(Name, entry);
    } else if (::unlinkat(cur_.Get(), Name.c_str(), 0) != 0 && errno != ENOENT) {
        Stay(Name);
    }
}

bool TWalk::Descend()
{
    while (path_.back().Next < path_.back().Folders.size()) {
        TLevel& level = path_.back();
        const auto [name, listed] = level.Folders[level.Next++];
        TLevel down;
        TFd sub = OpenListedFolder(cur_.Get(), name, listed, &down.Id);
        if (!sub.Valid() || down.Id.Uid != uid_) {
            if (sub.Valid() || errno != ENOENT) Stay(name);
            continue;
        }
        down.Name = name;
        path_.push_back(std::move(down));
        cur_ = std::move(sub);
        return true;
    }
    return false;
}

bool TWalk::ClimbBack()
{
    const TLevel done = std::move(path_.back());
    path_.pop_back();
    TFd up = OpenListedFolder(cur_.Get(), "..", path_.back().Id);
    if (!up.Valid()) return false;
    cur_ = std::move(up);
    if (done.Left || !RemoveEmptiedFolder(cur_.Get(), done.Name, done.Id)) Stay(done.Name);
    return true;
}

} // namespace

bool RemoveFolderContents(int Top, const TFolderRemoval& How)
{
    TWalk walk(How);
    if (!walk.Start(Top)) return false;
    for (;;) {
        if (walk.Descend()) continue;
        if (!walk.Here().ReadToEnd) {
            if (!walk.List()) return false;
        } else if (walk.AtTop()) {
            return !walk.Here().Left;
        } else if (!walk.ClimbBack()) {
            return false;
        }
    }
}

bool RemoveTree(const std::string& Path, const TFolderRemoval& How)
{
    std::string path = Path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    const std::string above = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    const TFd dir(::open(above.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return errno == ENOENT;
    TFileInfo listed;
    if (!InfoAt(dir.Get(), name, listed)) return errno == ENOENT;
    if (!S_ISDIR(listed.Mode)) return ::unlinkat(dir.Get(), name.c_str(), 0) == 0 || errno == ENOENT;
    TFileInfo opened;
    const TFd top = OpenListedFolder(dir.Get(), name, listed, &opened);
    if (!top.Valid()) return errno == ENOENT;
    return RemoveFolderContents(top.Get(), How) && RemoveEmptiedFolder(dir.Get(), name, opened);
}

} // namespace rtl
