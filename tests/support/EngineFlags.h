// The web engine's switches for tests, set before the engine starts: no background traffic,
// and every address but the loopback ones goes to a proxy that does not exist, so that no
// request (not even a name lookup) leaves this machine.
#pragma once
#include <cstdlib>

namespace zt_test {

inline const bool kEngineFlagsSet = [] {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-background-networking --disable-component-update --disable-sync --no-first-run"
           " --disable-quic --proxy-server=127.0.0.1:9",
           1);
    return true;
}();

} // namespace zt_test
