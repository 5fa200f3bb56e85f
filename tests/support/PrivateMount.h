// Mounts for a test, in a mount namespace of a child process's own: the mounts go with the
// child, and the machine's mounts are never touched.
#pragma once
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zt_test {

// Who mounts.
enum class TMountAs {
    Root,   // root (the test runs as root)
    User,   // an ordinary user, through a user namespace of its own (a test run as root makes
            // the child the user "nobody" first)
};

inline const char* MountAsName(TMountAs who)
{
    return who == TMountAs::Root ? "root" : "an ordinary user";
}

// The exit code of a child that could not get its namespace here.
constexpr int kNoMountNamespace = 77;
// Why a test none of whose mounts could be made is skipped.
constexpr const char* kNoMountNamespaceWhy =
    "needs a mount namespace: root, or an ordinary user where the kernel allows user namespaces "
    "(user.max_user_namespaces above 0, kernel.unprivileged_userns_clone=1 where it exists)";

namespace detail {

inline bool WriteProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Gives the child a mount namespace of its own, as who says; false when it cannot be had.
inline bool EnterMountNamespace(TMountAs who, const std::string& owned)
{
    if (who == TMountAs::Root) {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (!owned.empty() && ::chown(owned.c_str(), kNobody, kNobody) != 0) return false;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
            ::prctl(PR_SET_DUMPABLE, 1);   // so that it may write its own maps
        }
        const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", uid + " " + uid + " 1") ||
            !WriteProcFile("/proc/self/gid_map", gid + " " + gid + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace detail

// Whether a row of a mount test ran: a row whose child could not get its namespace
// (kNoMountNamespace) says so and counts nothing; Ran counts the rows that ran. A test none of
// whose rows ran is skipped with kNoMountNamespaceWhy.
inline bool RowRan(int code, TMountAs who, int& Ran)
{
    if (code == kNoMountNamespace) {
        std::printf("no mount namespace for %s here\n", MountAsName(who));
        return false;
    }
    ++Ran;
    return true;
}

// Runs f in a child process with a mount namespace of its own, mounting as who says; owned is
// a folder that the ordinary user is given first (the child as "nobody" works only below it).
// The exit code: 0 when f returned true, 1 when it returned false or threw, and
// kNoMountNamespace when the namespace cannot be had here.
template <class F>
int InMountNamespace(TMountAs who, const std::string& owned, F f)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!detail::EnterMountNamespace(who, owned)) ::_exit(kNoMountNamespace);
        bool ok = false;
        try {
            ok = f();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Shows the folder from also at to (inside the namespace); false when that fails.
inline bool BindMount(const std::string& from, const std::string& to)
{
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

} // namespace zt_test
