// The splash window: shown once at the first show of the main window, with the document's
// splash picture; closed by its timer, a click or any key.
#include "browser/TFrSplash.h"
#include "tests/support/EngineFlags.h"
#include "tests/support/BrowserFixture.h"
#include "tests/support/WaitFor.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zt_test;

TEST(Splash, ClosesByTimerClickOrKeyAndItsTimerStartsWhenShown)
{
    // Each way of closing runs on a fresh splash, so the checks before show always start from a
    // stopped timer.
    enum How { ByTimer, ByClick, ByKey };
    for (How how : {ByTimer, ByClick, ByKey}) {
        SCOPED_TRACE(how);
        browser::TFrSplash splash;
        EXPECT_EQ(splash.windowTitle().toStdString(), "Splash");
        // The 3000 ms timer stays disabled until show.
        EXPECT_EQ(splash.Timer1.Interval(), 3000);
        EXPECT_FALSE(splash.Timer1.Enabled());
        splash.show();
        EXPECT_TRUE(splash.Timer1.Enabled());  // also without being activated
        // The timer case calls the handler directly instead of waiting three seconds. All three
        // paths must hide the splash and stop its timer.
        if (how == ByTimer) splash.Timer1Timer();
        else if (how == ByClick) QTest::mouseClick(splash.Image1, Qt::LeftButton);
        else QTest::keyClick(&splash, Qt::Key_Space);
        EXPECT_FALSE(splash.isVisible());
        EXPECT_FALSE(splash.Timer1.Enabled());
    }
}

TEST(Splash, ShownAtTheFirstShowOnlyWhenTheDocumentNamesOne)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        int shows;
        int width, height;
    } cases[] = {
        {"with a splash picture", {{"commands.dat", Lines({"Splash=s.jpg"})}, {"s.jpg", JpegBytes(240, 120)}}, 1, 240, 120},
        {"picture missing: empty, designed size", {{"commands.dat", Lines({"Splash=gone.jpg"})}}, 1, 428, 317},
        {"no splash setting", {{"commands.dat", Lines({"Title=x"})}}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserSetup s;
        s.Document(c.files);
        browser::TMain& m = s.Start();
        // The splash lives on the stack and is handed to the window through FrSplash, so the
        // window shows this object.
        browser::TFrSplash splash(&m);
        m.FrSplash = &splash;
        int shows = 0;
        // One modal handler is queued for each expected show. Each handler counts the call, checks
        // that the form is this splash with the expected size, and returns 0 so that nothing
        // blocks. A missing picture still shows the splash once, at 428 x 317.
        for (int i = 0; i < c.shows; ++i)
            s.dialogs.Modal([&](QDialog& form) {
                ++shows;
                EXPECT_EQ(&form, &splash);
                EXPECT_EQ(form.width(), c.width);
                EXPECT_EQ(form.height(), c.height);
                return 0;
            });
        m.show();
        Pump(200);
        // Hiding and showing the window again checks that only the first show brings a splash. The
        // count must still equal the number of queued handlers.
        m.hide();
        m.show();  // a second show brings no second splash
        Pump(200);
        EXPECT_EQ(shows, c.shows);
    }
}
