/*
 * Compiles a locale for a test and points the environment at it for as long as the object lives.
 * The constructor first records LOCPATH and LC_ALL. For any name but "C", it runs localedef in a
 * child process to build name.UTF-8 into its own temporary folder and sets LOCPATH to that folder.
 * It then sets LC_ALL. The destructor puts both variables back as they were.
 */
#include "CompiledLocale.h"

#include <cstdlib>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZT_LEAK_CHECKS 1
#endif
#ifdef ZT_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace zt_test {

namespace {

std::optional<std::string> GetEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void RestoreEnv(const char* name, const std::optional<std::string>& value)
{
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

} // namespace

CompiledLocale::CompiledLocale(const std::string& name)
    : oldLocPath_(GetEnv("LOCPATH")), oldLcAll_(GetEnv("LC_ALL"))
{
    std::string full = name;
    if (name != "C") {
        full = name + ".UTF-8";
        const std::string out = dir_ / full;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execlp("localedef", "localedef", "-c", "-i", name.c_str(), "-f", "UTF-8", out.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // Exit codes 0 and 1 are accepted. A failed fork, a failed wait, a child killed by a
        // signal, or an exec that fails (the child exits with 127) throws.
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
            throw std::runtime_error("localedef could not compile " + full + " (is the package \"locales\" installed?)");
        ::setenv("LOCPATH", dir_.Path().c_str(), 1);
#ifdef ZT_LEAK_CHECKS
        // The C library keeps a little memory it never frees for every locale opened while
        // LOCPATH is set; that is not a leak of ours.
        __lsan_disable();
        leakChecksOff_ = true;
#endif
    }
    ::setenv("LC_ALL", full.c_str(), 1);
}

CompiledLocale::~CompiledLocale()
{
#ifdef ZT_LEAK_CHECKS
    // Leak checks are resumed only if this object paused them.
    if (leakChecksOff_) __lsan_enable();
#endif
    RestoreEnv("LOCPATH", oldLocPath_);
    RestoreEnv("LC_ALL", oldLcAll_);
}

} // namespace zt_test
