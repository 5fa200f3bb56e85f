// Test main for tests that need Qt: the offscreen platform unless one is set, and one
// QApplication for the whole run.
#include "tests/support/QtTestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    zt_test::SetQtTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
