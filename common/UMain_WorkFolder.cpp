#include "common/UMain_WorkFolder.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderChain.h"
#include "platform/rtl/FolderIdentity.h"
#include "platform/rtl/FolderRemoval.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// How often a start makes its folder again when an ending instance removed the program
// folder meanwhile, or the name was taken.
constexpr int kAttempts = 100;

TWorkFolder::TStartHook& StartHook()
{
    static TWorkFolder::TStartHook hook;
    return hook;
}

void Step(TWorkFolder::TStartStep step)
{
    if (StartHook()) StartHook()(step);
}

std::string Reason()
{
    return std::strerror(errno);
}

// Opens the folder name in dir, making it (mode 0700) when it is missing; made, when given,
// is the start's step between making and opening. A symbolic link there is followed, so that
// a link the user made keeps working, but real becomes false: the folders behind it are not
// swept.
rtl::TFd OpenOrMake(int dir, const char* name, bool& real, const TWorkFolder::TStartStep* made = nullptr)
{
    rtl::TFd fd = rtl::OpenFolderAt(dir, name);
    if (!fd.Valid() && errno == ENOENT) {
        ::mkdirat(dir, name, 0700);
        if (made) Step(*made);
        fd = rtl::OpenFolderAt(dir, name);
    }
    if (!fd.Valid() && (errno == ELOOP || errno == ENOTDIR)) {
        struct stat st {};
        if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            real = false;
            fd.Reset(::openat(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        } else {
            errno = ENOTDIR;
        }
    }
    return fd;
}

// A new name for an instance's folder: the process id, "-" and six random characters.
std::string NewInstanceName()
{
    static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static std::mt19937 rng{std::random_device{}()};
    std::string name = std::to_string(::getpid()) + "-";
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    for (int i = 0; i < 6; ++i) name += kChars[pick(rng)];
    return name;
}

// Whether f is a folder of the effective user on the mount of the folder on.
bool OwnFolder(const rtl::TFileInfo& f, const rtl::TFileInfo& on)
{
    return S_ISDIR(f.Mode) && f.Uid == ::geteuid() && rtl::SameMount(f, on);
}

// Removes the marked folder name of the program folder dir, once emptied, when it is still
// the folder that fd holds.
void RemoveEmptied(int dir, const std::string& name, const rtl::TFd& fd)
{
    rtl::TFileInfo held;
    if (::unlinkat(fd.Get(), TWorkFolder::MarkerName, 0) != 0 && errno != ENOENT) return;
    if (rtl::InfoOf(fd.Get(), held)) rtl::RemoveEmptiedFolder(dir, name, held);
}

// Removes the folder name of the program folder dir (the folder folder) when it is an
// abandoned work folder: a real folder of the user on the program folder's mount, marked,
// whose lock nobody holds. Stops when budget runs out; the mark goes last, so a later start
// takes up what is left. True when it took the folder on (it got the lock).
bool RemoveAbandoned(int dir, const rtl::TFileInfo& folder, const std::string& name, size_t& budget)
{
    rtl::TFileInfo listed, mark;
    if (!rtl::InfoAt(dir, name, listed) || !OwnFolder(listed, folder)) return false;
    const rtl::TFd fd = rtl::OpenListedFolder(dir, name, listed);
    if (!fd.Valid() || !rtl::InfoAt(fd.Get(), TWorkFolder::MarkerName, mark) || !S_ISREG(mark.Mode) ||
        mark.Uid != ::geteuid())
        return false;
    if (!rtl::Lock(fd, rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait)) return false;   // its instance runs
    rtl::TFolderRemoval how;
    how.MaxDepth = TWorkFolder::MaxDepth;
    how.Budget = &budget;
    how.KeepAtTop = TWorkFolder::MarkerName;
    if (rtl::RemoveFolderContents(fd.Get(), how)) RemoveEmptied(dir, name, fd);
    return true;
}

} // namespace

TWorkFolder::TStartHook TWorkFolder::SetStartHook(TStartHook hook)
{
    TStartHook old = std::move(StartHook());
    StartHook() = std::move(hook);
    return old;
}

bool TWorkFolder::IsInstanceName(const std::string& name)
{
    // The process id, "-" and six letters or digits.
    const size_t dash = name.find('-');
    if (dash == std::string::npos || dash == 0 || name.size() != dash + 7) return false;
    for (size_t i = 0; i < dash; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    for (size_t i = dash + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

TWorkFolder::TWorkFolder(const std::string& winDir, const std::string& program)
    : TWorkFolder(winDir, program, TSweepLimits())
{
}

TWorkFolder::TWorkFolder(const std::string& winDir, const std::string& program, const TSweepLimits& limits)
    : program_(program)
{
    std::string win = winDir;
    if (win.empty() || win.back() != '/') win += '/';
    base_ = win + "Temp/" + program + "/";
    const rtl::TFd winFd = rtl::OpenFolderAt(AT_FDCWD, win);
    if (!winFd.Valid()) throw rtl::EPathError("Cannot create the folder " + base_ + ": " + Reason());

    // An instance that ends removes the program folder when it is the last one; a start that
    // made or opened it just before then finds it gone and makes it again.
    bool real = true;
    std::string name;
    for (int attempt = 1;; ++attempt) {
        real = true;
        temp_ = OpenOrMake(winFd.Get(), "Temp", real);
        const TStartStep made = TStartStep::ProgramFolderMade;
        if (temp_.Valid()) folder_ = OpenOrMake(temp_.Get(), program_.c_str(), real, &made);
        if (!temp_.Valid() || !folder_.Valid()) {
            if (errno == ENOENT && attempt < kAttempts) continue;
            throw rtl::EPathError("Cannot create the folder " + base_ + ": " + Reason());
        }
        Step(TStartStep::ProgramFolderOpened);
        name = NewInstanceName();
        if (::mkdirat(folder_.Get(), name.c_str(), 0700) == 0) break;
        if ((errno != ENOENT && errno != EEXIST) || attempt == kAttempts)
            throw rtl::EPathError("Cannot create a work folder in " + base_ + ": " + Reason());
    }
    Step(TStartStep::FolderMade);

    // Locked first, marked after: a folder with the mark always had its lock taken, so a
    // start that finds the mark and gets the lock knows that the instance is gone.
    lock_ = rtl::OpenFolderAt(folder_.Get(), name);
    bool ok = lock_.Valid() && rtl::Lock(lock_, rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait);
    if (ok) Step(TStartStep::Locked);
    ok = ok && rtl::TFd(::openat(lock_.Get(), MarkerName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600))
                   .Valid();
    if (ok) Step(TStartStep::Marked);
    if (!ok) {
        const std::string why = Reason();
        if (lock_.Valid()) ::unlinkat(lock_.Get(), MarkerName, 0);
        ::unlinkat(folder_.Get(), name.c_str(), AT_REMOVEDIR);
        lock_.Reset();
        throw rtl::EPathError("Cannot create a work folder in " + base_ + ": " + why);
    }
    root_ = base_ + name + "/";
    if (real) Sweep(winFd.Get(), name, limits);
}

void TWorkFolder::Sweep(int winFd, const std::string& own, const TSweepLimits& limits) const
{
    rtl::TFileInfo win, temp, folder;
    if (!rtl::InfoOf(winFd, win) || !rtl::InfoOf(temp_.Get(), temp) || !rtl::InfoOf(folder_.Get(), folder) ||
        !OwnFolder(win, win) || !OwnFolder(temp, win) || !OwnFolder(folder, win))
        return;
    // One start sweeps at a time; a start that finds another at it leaves the sweep to that one.
    const rtl::TFd sweeping(::openat(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!sweeping.Valid() || !rtl::Lock(sweeping, rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait)) return;

    // A fair sample of the names, taken in a random order, so that folders that stay, folders
    // too large for one start, or names that only look like an instance's never keep the
    // others from being swept by some later start.
    std::vector<std::string> sample;
    size_t seen = 0, read = 0;
    std::minstd_rand rng{std::random_device{}()};
    rtl::ForEachFolderEntry(sweeping.Get(), [&](const char* name, unsigned char type) {
        if (++read > limits.Listing) return false;
        if ((type != DT_DIR && type != DT_UNKNOWN) || !IsInstanceName(name) || own == name) return true;
        ++seen;
        if (sample.size() < limits.Sampled) {
            sample.emplace_back(name);
        } else {
            const size_t slot = std::uniform_int_distribution<size_t>(0, seen - 1)(rng);
            if (slot < limits.Sampled) sample[slot] = name;
        }
        return true;
    });
    std::shuffle(sample.begin(), sample.end(), rng);
    // A quick look for the mark first (one call each); RemoveAbandoned checks everything again
    // on the folder it opens. A folder whose instance runs costs nothing but that look.
    size_t budget = limits.Entries, taken = 0;
    struct stat mark {};
    for (const std::string& name : sample) {
        if (budget == 0 || taken == limits.Folders) break;
        if (::fstatat(folder_.Get(), (name + "/" + MarkerName).c_str(), &mark, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(mark.st_mode))
            continue;
        if (RemoveAbandoned(folder_.Get(), folder, name, budget)) ++taken;
    }
}

TWorkFolder::~TWorkFolder()
{
    Remove();
}

std::string TWorkFolder::PackCopy(const std::string& documentPath) const
{
    return root_ + fs::path(documentPath).filename().string() + "_";
}

void TWorkFolder::Remove()
{
    if (root_.empty()) return;
    const std::string name = fs::path(root_.substr(0, root_.size() - 1)).filename().string();
    rtl::TFolderRemoval how;
    how.MaxDepth = MaxDepth;
    how.KeepAtTop = MarkerName;
    if (rtl::RemoveFolderContents(lock_.Get(), how)) RemoveEmptied(folder_.Get(), name, lock_);
    // Only when empty: another instance's folder keeps it.
    ::unlinkat(temp_.Get(), program_.c_str(), AT_REMOVEDIR);
    lock_.Reset();
    folder_.Reset();
    temp_.Reset();
    root_.clear();
}
