// The window on a screen smaller than its size: the offscreen screen of 800 x 600 pixels at a
// scale factor of 2 leaves an available area of 400 x 300.
#include "tests/support/EngineFlags.h"
#include "tests/support/BrowserFixture.h"
#include "tests/support/WaitFor.h"

#include <QComboBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

// Sizes in failure messages.
void PrintTo(const QSize& size, std::ostream* os) { *os << size.width() << " x " << size.height(); }

using namespace zt_test;

namespace {

// Before the application object exists.
const bool kScaled = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

// A widget's rectangle on the screen.
QRect OnScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

} // namespace

TEST(BrowserSmallScreen, AWindowLargerThanTheScreenIsReducedToItsAvailableArea)
{
    ASSERT_TRUE(kScaled);
    const struct {
        const char* name;
        std::string commands;
        bool sizeable;
        QSize size;  // empty: reduced to the screen
    } cases[] = {
        {"a 900 x 700 design", Lines({"Width=900", "Height=700", "Navigation", "AddressBar"}), false, QSize()},
        {"the program's designed size", Lines({"Navigation", "AddressBar"}), true, QSize()},
        {"a size that fits stays", Lines({"Width=300", "Height=200", "AddressBar"}), false, QSize(300, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserSetup s;
        s.Document({{"commands.dat", c.commands}, {"menu.dat", Lines({Link("Home", "a.htm"), Link("More", "b.htm")})}});
        browser::TMain& m = s.Start();
        m.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        const QRect area = m.screen()->availableGeometry();
        ASSERT_LT(area.width(), browser::TMain::DesignedClientWidth);  // the scale factor holds

        // The whole window, its address box and its status bar lie on the screen.
        EXPECT_TRUE(area.contains(m.frameGeometry())) << ::testing::PrintToString(m.frameGeometry().size());
        if (c.size.isEmpty()) {
            EXPECT_EQ(m.frameGeometry().size(), area.size());
        } else {
            EXPECT_EQ(m.size(), c.size);
        }
        EXPECT_TRUE(area.contains(OnScreen(m.SB)));
        EXPECT_TRUE(m.geometry().contains(OnScreen(m.URLs)));
        EXPECT_EQ(m.SB->Panels()[0].Width, m.width() - 100);
        EXPECT_EQ(m.maximumWidth() == QWIDGETSIZE_MAX, c.sizeable);
    }
}
