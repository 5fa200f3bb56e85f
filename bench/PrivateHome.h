// Benchmarks run ZTMaker's windows against folders of their own: the home, data, config,
// cache and state folders, the Windows folder and the registry store all lie under root, so a
// run never touches the user's files.
#pragma once
#include <cstdlib>
#include <string>

namespace bench {

inline void UsePrivateFolders(const std::string& root)
{
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        setenv(name, (root + "/home").c_str(), 1);
    setenv("ZENTREL_WINDOWS_DIR", (root + "/windows").c_str(), 1);
    setenv("ZENTREL_REGISTRY_DIR", (root + "/registry").c_str(), 1);
}

} // namespace bench
