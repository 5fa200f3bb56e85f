// What every Qt test program sets before it makes its application object: the offscreen
// platform unless one is set, the web engine without its sandbox when run as root, and
// switches that keep the engine from going on the network by itself.
#pragma once
#include <cstdlib>
#include <unistd.h>

namespace zt_test {

inline void SetQtTestEnvironment()
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-background-networking --disable-component-update --disable-sync --no-first-run --disable-quic", 0);
}

} // namespace zt_test
