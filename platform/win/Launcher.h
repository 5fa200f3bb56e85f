// Starting programs: always with an argument list, never through a shell. The shell
// routines reach programs only through the installed launcher, so tests can put a fake in.
#pragma once
#include <string>
#include <vector>

namespace win {

class ILauncher {
public:
    virtual ~ILauncher() = default;
    // Starts argv[0] (looked up in PATH when it has no '/') with the arguments argv, in the
    // folder workDir (empty: the current folder), and does not wait. True when it started.
    virtual bool Start(const std::vector<std::string>& argv, const std::string& workDir) = 0;
    // Runs argv and waits for it; its standard output goes to *output when given. The exit
    // code, or -1 when it could not be started or did not end normally.
    virtual int Run(const std::vector<std::string>& argv, std::string* output) = 0;
};

// The real launcher (posix_spawn).
class PosixLauncher : public ILauncher {
public:
    bool Start(const std::vector<std::string>& argv, const std::string& workDir) override;
    int Run(const std::vector<std::string>& argv, std::string* output) override;
};

// The installed launcher (the real one unless another was installed).
ILauncher& Launcher();
// Installs a launcher, not owned; nullptr restores the real one. Returns the previous one.
ILauncher* SetLauncher(ILauncher* launcher);

// Splits a command line typed by the user into arguments: blanks separate them, double or
// single quotes group, a backslash outside single quotes takes the next character as it is.
// Nothing is expanded. False when a quote is not closed.
bool SplitCommandLine(const std::string& line, std::vector<std::string>& argv);

} // namespace win
