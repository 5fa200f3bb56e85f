// Settings and pictures set through ZTMaker's settings dialog, saved, and the document loaded by
// ZTBrowser's start-up.
#include "maker/TFrOpen.h"
#include "tests/support/BrowserFixture.h"
#include "tests/maker/SettingsFixture.h"

#include <QFrame>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zt_test;

// Both programs run in one process. ZTMaker's settings dialog fills the list through its handlers,
// and ZTMaker saves the document into the browser's program folder. The browser's start-up must
// then load that document and show the title, the window size, the navigation bar, the start page
// and the three pictures as they were set.
TEST(MakerSettingsWithBrowser, WhatTheDialogSetsIsWhatZTBrowserShows)
{
    SettingsSetup s;
    s.env.Dir().Write("app/pages/start.htm", "<html><body>start</body></html>");
    maker::TFrOpen open(&s.m);
    s.m.FrOpen = &open;
    AddEntry(s.m, nullptr, ikHyperlink, "Web", "http://example.com/");

    maker::TFrSettings& d = s.d;
    s.Open({});
    d.Etitle->setText("From the dialog");
    d.EresX->setText("780");
    d.EresY->setText("610");
    d.CBNav->setChecked(true);
    // Local mode enables BtOpen3. The scripted modal then walks the file-open dialog into the
    // pages folder and accepts start.htm, so the start line comes out as the backslash path
    // pages\start.htm.
    d.RbLocal->click();
    s.dialogs.Modal([&](QDialog&) {
        open.FormActivate();
        for (const char* step : {"pages", "start.htm"}) {
            open.EFile->setText(step);
            open.BtOpenClick();
        }
        return open.result();
    });
    d.BtOpen3Click();
    // Open1, Open2 and OpenIcon take these answers in that order. The icon is 32x32 and red, so
    // its pixel can be checked in the browser's window icon.
    s.dialogs.OpenFile(true, s.Pic("logo.jpg", PictureBytes("JPG", 300, 60)))
        .OpenFile(true, s.Pic("splash.jpg", PictureBytes("JPG", 200, 150)))
        .OpenFile(true, s.Pic("icon.bmp", PictureBytes("BMP", 32, 32, Qt::red)));
    d.BtOpen1->click();
    d.BtOpen2->click();
    d.BtOpenIcon->click();
    d.BokClick();
    ASSERT_EQ(s.List(), (Strings{"Logo=logo.jpg", "Splash=splash.jpg", "Icon=icon.bmp", "Start=pages\\start.htm",
                                 "Width=780", "Height=610", "Title=From the dialog", "Navigation"}));

    BrowserSetup b;
    b.app.Write("pages/start.htm", "<html><body>start</body></html>");
    // The browser's dialogs backend is the one installed last: it answers ZTMaker too.
    b.dialogs.SaveFile(true, b.app / "doc.ztb").Box(ui::mrOK);
    s.m.TBSaveClick();
    ASSERT_TRUE(s.m.FSaved);

    // The browser starts after the save and reads doc.ztb from its program folder. PackLoaded
    // tells that it took the document.
    browser::TMain& browser = b.Start();
    EXPECT_TRUE(browser.PackLoaded);
    EXPECT_EQ(b.dialogs.Asked().size(), 2u);   // no box of the browser's
    EXPECT_EQ(browser.windowTitle().toStdString(), "From the dialog");
    EXPECT_EQ(browser.size(), QSize(780, 610));
    EXPECT_FALSE(browser.CoolBar1->isHidden());
    EXPECT_FALSE(browser.TBBack->isHidden());
    EXPECT_TRUE(browser.Panel1->isHidden());
    EXPECT_EQ(browser.StartPage, b.app / "pages/start.htm");
    EXPECT_EQ(browser.Image1->Picture().Width(), 300);
    EXPECT_EQ(browser.Image1->Picture().Height(), 60);
    EXPECT_EQ(browser.Image2->Picture().Width(), 200);
    const QImage icon = browser.windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(1, 1), QColor(Qt::red));
}
