// A private world for installer tests: HOME, the XDG folders, the registry store and the
// Windows folder all point into one temporary folder, and the drive type is fixed.
#pragma once
#include "platform/win/DesktopEntry.h"
#include "setup/install/UC_Install.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zt_test {

class SetupEnv {
public:
    explicit SetupEnv(int driveType = DRIVE_FIXED)
    {
        Set("HOME", dir_ / "home");
        Set("XDG_DATA_HOME", dir_ / "home/.local/share");
        Set("XDG_CONFIG_HOME", dir_ / "home/.config");
        Set("XDG_CACHE_HOME", dir_ / "home/.cache");
        Set("XDG_STATE_HOME", dir_ / "home/.local/state");
        Set("ZENTREL_REGISTRY_DIR", dir_ / "registry");
        Set("ZENTREL_WINDOWS_DIR", dir_ / "windows");
        dir_.MakeDir("home/Desktop");
        dir_.MakeDir("home/.local/share/applications");
        previousDrive_ = SetDriveTypeFunction([driveType](const std::string& p) {
            return p.empty() || p[0] != '/' ? int(DRIVE_NO_ROOT_DIR) : driveType;
        });
    }
    ~SetupEnv()
    {
        SetDriveTypeFunction(previousDrive_);
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    SetupEnv(const SetupEnv&) = delete;
    SetupEnv& operator=(const SetupEnv&) = delete;

    const TempDir& Dir() const { return dir_; }
    std::string Home() const { return dir_ / "home"; }
    std::string Desktop() const { return dir_ / "home/Desktop"; }
    std::string Programs() const { return dir_ / "home/.local/share/applications"; }
    std::string QuickLaunch() const { return dir_ / "home/.local/share/zentrel/quick-launch"; }
    std::string ProgramFiles() const { return dir_ / "home/.local/share/zentrel/programs"; }
    std::string Windows() const { return dir_ / "windows"; }

private:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    TDriveTypeFn previousDrive_;
};

// The keys of a desktop entry file, in order, with its Exec= split into arguments.
struct DesktopFile {
    std::map<std::string, std::string> keys;
    std::vector<std::string> exec;
};

inline DesktopFile ReadDesktopFile(const std::string& path)
{
    DesktopFile d;
    std::string text = ReadFile(path), line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line = text.substr(start, end - start);
        start = end + 1;
        size_t eq = line.find('=');
        if (eq != std::string::npos) d.keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (d.keys.count("Exec")) win::DesktopSplitExec(d.keys["Exec"], d.exec);
    return d;
}

// What desktop-file-validate says about a desktop entry file: empty when the file passes
// without any remark (hints and warnings count), else its output and exit status.
inline std::string DesktopFileRemarks(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* p = popen(("desktop-file-validate " + quoted + " 2>&1").c_str(), "r");
    if (!p) return "desktop-file-validate did not start";
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    if (status != 0) out += "exit status " + std::to_string(status);
    return out;
}

} // namespace zt_test
