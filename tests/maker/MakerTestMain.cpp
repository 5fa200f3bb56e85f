// Test main of the authoring program's window tests: the one application object and the
// message sink are the program's own (hints, the exception handler, core code's boxes), on
// the offscreen platform unless one is set.
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-background-networking --disable-component-update --disable-sync --no-first-run --disable-quic", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ui::TApplication app(argc, argv);
    ui::InstallDialogMessageSink();
    return RUN_ALL_TESTS();
}
