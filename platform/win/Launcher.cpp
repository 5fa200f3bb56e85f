/*
 * Starts external programs with posix_spawnp. Start leaves the child detached and a background
 * thread reaps it; Run waits for the child and can capture its standard output through a pipe. The
 * file also splits shell-like command lines. Launcher() returns the installed ILauncher, a
 * PosixLauncher unless SetLauncher has replaced it.
 */
#include "platform/win/Launcher.h"

#include "platform/rtl/Descriptor.h"
#include "platform/rtl/Installable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace win {

namespace {

std::vector<char*> ArgvOf(const std::vector<std::string>& argv)
{
    std::vector<char*> out;
    // The pointers borrow argv's strings, so argv must outlive the result. The final nullptr ends
    // the list, as exec-style calls require.
    for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// Spawns argv with standard input from /dev/null, standard error to /dev/null when quiet,
// and standard output to outFd when it is not -1. Returns the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& workDir, int outFd, bool quiet)
{
    if (argv.empty() || argv[0].empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions run in the child, in order: stdin from /dev/null, then the pipe moved onto
    // fd 1 with its original descriptor closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        posix_spawn_file_actions_addclose(&actions, outFd);
    }
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with the default signal mask and dispositions.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    std::vector<char*> args = ArgvOf(argv);
    // posix_spawnp searches PATH when args[0] contains no slash.
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    // A wait interrupted by a signal is retried. Any other wait error gives -1, and so does a
    // child that did not exit normally.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) {
        // posix_spawnp reports a program it could not execute as exit code 127.
        return WEXITSTATUS(status);
    }
    return -1;
}

} // namespace

bool PosixLauncher::Start(const std::vector<std::string>& argv, const std::string& workDir)
{
    pid_t pid = Spawn(argv, workDir, -1, false);
    if (pid < 0) return false;
    // Collect the child when it ends, so it leaves no zombie behind.
    std::thread([pid] { WaitFor(pid); }).detach();
    return true;
}

int PosixLauncher::Run(const std::vector<std::string>& argv, std::string* output)
{
    int fds[2] = {-1, -1};
    if (output) {
        // O_CLOEXEC keeps both pipe ends out of the child, apart from the copy that dup2 places on
        // fd 1.
        if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    }
    pid_t pid = Spawn(argv, "", output ? fds[1] : -1, true);
    // The parent closes its write end at once, so the read below reaches end-of-file once the
    // child closes its standard output.
    if (output) ::close(fds[1]);
    if (pid < 0) {
        if (output) ::close(fds[0]);
        return -1;
    }
    if (output) {
        output->clear();
        rtl::ReadToEnd(fds[0], *output);   // what came before a failed read is kept
        ::close(fds[0]);
    }
    return WaitFor(pid);
}

ILauncher& Launcher() { return rtl::TInstallable<ILauncher, PosixLauncher>::Get(); }

ILauncher* SetLauncher(ILauncher* launcher) { return rtl::TInstallable<ILauncher, PosixLauncher>::Set(launcher); }

bool SplitCommandLine(const std::string& line, std::vector<std::string>& argv)
{
    argv.clear();
    std::string cur;
    bool inArg = false;
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Single quotes take everything literally up to the next single quote, backslashes
        // included.
        if (quote == '\'') {
            if (c == '\'') quote = 0;
            else cur += c;
            continue;
        }
        // Outside single quotes, a backslash takes the next character literally, even inside
        // double quotes: a\"b -> a"b.
        if (c == '\\' && i + 1 < line.size()) {
            cur += line[++i];
            inArg = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"') quote = 0;
            else cur += c;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inArg) argv.push_back(cur);
            cur.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        // A quote starts a quoted stretch that joins with its neighbours. inArg is set first, so
        // "" alone still yields an empty argument.
        if (c == '"' || c == '\'') quote = c;
        else cur += c;
    }
    if (quote) return false;
    if (inArg) argv.push_back(cur);
    return true;
}

} // namespace win
