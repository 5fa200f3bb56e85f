// Small helpers shared by the resource pack tests.
#pragma once
#include "common/UC_RscPack.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/CompiledLocale.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace zt_test {

// Packs each root (AddDir with Recursive) into file in the given build mode.
inline void PackFolders(const std::vector<std::string>& roots, const std::string& file,
                        TRscPackMode mode = rpmBuildLogged, bool recursive = true)
{
    TRscPackCustom pack;
    pack.SetMode(mode);
    for (const auto& r : roots) pack.ItemControl().AddDir(r, recursive);
    pack.SaveToFile(file);
}

inline std::string FileBytes(const std::string& path) { return ReadFile(path); }

// Fixes the clock, the time zone (UTC) and the locale ("C") for one test.
class FixedClock {
public:
    explicit FixedClock(time_t t)
    {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) oldTz_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        rtl::SetClock([t] { return t; });
    }
    ~FixedClock()
    {
        rtl::SetClock({});
        if (hadTz_) ::setenv("TZ", oldTz_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
    CompiledLocale locale_ {"C"};
};

// Records progress calls.
struct ProgressLog {
    std::vector<std::pair<std::string, double>> calls;
    TRscPackProgressEvent Handler()
    {
        return [this](const std::string& name, double f) { calls.emplace_back(name, f); };
    }
};

} // namespace zt_test
