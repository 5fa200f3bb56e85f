// Points HOME, the XDG folders, the registry store and the Windows folder at a temporary
// folder for one test, and puts the old values back afterwards.
#pragma once
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

namespace zt_test {

class WinTestEnv {
public:
    WinTestEnv()
    {
        Set("HOME", dir_.Path() + "/home");
        Set("XDG_CONFIG_HOME", dir_.Path() + "/home/.config");
        Set("XDG_DATA_HOME", dir_.Path() + "/home/.local/share");
        Set("XDG_CACHE_HOME", dir_.Path() + "/home/.cache");
        Set("XDG_STATE_HOME", dir_.Path() + "/home/.local/state");
        Set("ZENTREL_REGISTRY_DIR", dir_.Path() + "/registry");
        Set("ZENTREL_WINDOWS_DIR", "");
        dir_.MakeDir("home");
    }
    ~WinTestEnv()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.first) ::setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }
    // Sets a variable for the test's time; an empty value unsets it.
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_.push_back({name, {old != nullptr, old ? old : ""}});
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
    }
    const TempDir& Dir() const { return dir_; }
    std::string Home() const { return dir_.Path() + "/home"; }
    std::string DataHome() const { return Home() + "/.local/share"; }
    std::string ConfigHome() const { return Home() + "/.config"; }

private:
    TempDir dir_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

} // namespace zt_test
