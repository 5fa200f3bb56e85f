// Test main of the authoring program's window tests: the one application object and the
// message sink are the program's own (hints, the exception handler, core code's boxes), on
// the offscreen platform unless one is set.
#include "platform/ui/Application.h"
#include "tests/support/QtTestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    zt_test::SetQtTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    ui::TApplication app(argc, argv);
    ui::InstallDialogMessageSink();
    return RUN_ALL_TESTS();
}
