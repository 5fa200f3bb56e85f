// What each settings list does to the window.
#include "tests/support/EngineFlags.h"
#include "tests/support/BrowserFixture.h"
#include "tests/support/FlatMenuText.h"
#include "tests/support/WaitFor.h"
#include "menu/FlatMenuDesign.h"
#include "platform/ui/NavigationBar.h"

#include <QFrame>
#include <QComboBox>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace zt_test;

namespace {

// The window's size with the designed client area (no size settings).
QSize DesignedSize()
{
    BrowserSetup s;
    s.Document({{"commands.dat", Lines({"Title=x"})}});
    // Start builds and returns the main window. With only a Title line, its size is the reference
    // that every table entry of 0 is compared against.
    return s.Start().size();
}

} // namespace

TEST(BrowserSettings, TableOfSettingsLists)
{
    // This is measured once, from its own setup, so every case compares against a window that was
    // started without any size settings.
    const QSize designed = DesignedSize();
    // Each row gives the commands.dat lines and what the started window must show. Navigation and
    // AddressBar match in any case and by how the line begins, so ADDRESSBARS=1 still turns on the
    // panel. A Width or Height line with a non-empty value fixes the window's size even when the
    // value is no integer. Sizes are bounded: 50 becomes 200, and 90000 becomes the screen's
    // available height. Only the first Title counts, and it keeps any text after a second '='.
    struct Case {
        const char* name;
        std::string commands;
        bool buttons, panel, coolBar, sizeable;
        int width, height;  // 0: designed; -1: the screen's available side
        const char* caption;
        const char* startPage;  // "APP/" stands for the program folder
    } cases[] = {
        {"both switches", Lines({"Navigation", "AddressBar"}), true, true, true, true, 0, 0, "Zentrel Browser 1.0", ""},
        {"navigation in lower case only", Lines({"navigation"}), true, false, true, true, 0, 0, "Zentrel Browser 1.0", ""},
        {"a line that begins with AddressBar", Lines({"ADDRESSBARS=1"}), false, true, true, true, 0, 0, "Zentrel Browser 1.0", ""},
        {"neither switch", Lines({"Title=T"}), false, false, false, true, 0, 0, "T", ""},
        {"Width alone", Lines({"Width=800"}), false, false, false, false, 800, 0, "Zentrel Browser 1.0", ""},
        {"Height alone", Lines({"height=500"}), false, false, false, false, 0, 500, "Zentrel Browser 1.0", ""},
        {"a size that is no integer keeps the single border", Lines({"Width=wide"}), false, false, false, false, 0, 0,
         "Zentrel Browser 1.0", ""},
        {"sizes out of bounds", Lines({"Width=50", "Height=90000"}), false, false, false, false, 200, -1,
         "Zentrel Browser 1.0", ""},
        {"first of two titles; value with =", Lines({"title=A=B", "Title=C"}), false, false, false, true, 0, 0, "A=B", ""},
        {"bare start page that exists", Lines({"Start=here.htm"}), false, false, false, true, 0, 0, "Zentrel Browser 1.0",
         "APP/here.htm"},
        {"start page with '\\' that exists", Lines({"Start=sub\\page.htm"}), false, false, false, true, 0, 0,
         "Zentrel Browser 1.0", "APP/sub/page.htm"},
        {"start page that does not exist", Lines({"Start=gone.htm"}), false, false, false, true, 0, 0,
         "Zentrel Browser 1.0", "gone.htm"},
        {"web start page", Lines({"Start=http://127.0.0.1:9/"}), false, false, false, true, 0, 0, "Zentrel Browser 1.0",
         "http://127.0.0.1:9/"},
        {"empty values are no values", Lines({"Title=", "Width=", "Start="}), false, false, false, true, 0, 0,
         "Zentrel Browser 1.0", ""},
    };
    // For the start page, an existing relative file becomes a path in the program folder, with '\'
    // turned into '/'. A missing file or a web address is kept as written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserSetup s;
        // Both pages are written in every case so that the start-page rows can find them. The
        // gone.htm row relies on no such file being written.
        s.app.Write("here.htm", "<html></html>");
        s.app.Write("sub/page.htm", "<html></html>");
        s.Document({{"commands.dat", c.commands}});
        browser::TMain& m = s.Start();
        // Visibility is read through isHidden because the window is never shown here, and
        // isVisible would then be false for every child.
        EXPECT_EQ(!m.TBBack->isHidden(), c.buttons);
        EXPECT_EQ(!m.TBHome->isHidden(), c.buttons);
        EXPECT_EQ(!m.Panel1->isHidden(), c.panel);
        EXPECT_EQ(!m.CoolBar1->isHidden(), c.coolBar);
        // A window whose size is fixed by its settings gets a maximum width below QWIDGETSIZE_MAX.
        // The default maximum means the window can still be resized.
        EXPECT_EQ(m.maximumWidth() == QWIDGETSIZE_MAX, c.sizeable);
        const QSize area = m.screen()->availableGeometry().size();
        // Decodes the width code: a positive value is exact, -1 is the screen's available width,
        // and 0 is the designed width. For "sizes out of bounds", the width is 200 and the height
        // is the available height.
        EXPECT_EQ(m.width(), c.width > 0 ? c.width : c.width < 0 ? area.width() : designed.width());
        EXPECT_EQ(m.height(), c.height > 0 ? c.height : c.height < 0 ? area.height() : designed.height());
        // The first status-bar panel leaves 100 pixels for the rest, so an 800-wide window gets a
        // 700-wide first panel.
        EXPECT_EQ(m.SB->Panels()[0].Width, m.width() - 100);
        EXPECT_EQ(m.windowTitle().toStdString(), c.caption);
        std::string start = c.startPage;
        // A table path beginning with "APP/" is rewritten to the real program folder plus the rest
        // of the path. Any other entry is compared as written, including the empty string when no
        // start page is set.
        if (start.rfind("APP/", 0) == 0) start = s.app.Path() + "/" + start.substr(4);
        EXPECT_EQ(m.StartPage, start);
    }
}

TEST(BrowserSettings, AddressPanelFollowsTheToolBarWidth)
{
    for (bool buttons : {true, false}) {
        SCOPED_TRACE(buttons ? "with buttons" : "address panel only");
        BrowserSetup s;
        // Both runs use Width=800. Only the Navigation switch differs, and it decides whether
        // buttons take room to the left of the address panel.
        s.Document({{"commands.dat", buttons ? Lines({"Width=800", "Navigation", "AddressBar"}) : Lines({"Width=800", "AddressBar"})}});
        browser::TMain& m = s.Start();
        // 800 - 100 = 700, whichever switches are on.
        EXPECT_EQ(m.SB->Panels()[0].Width, 700);
        // With buttons, the panel starts at x 125 and fills the rest of the tool bar. Without
        // them, it starts at 0 and stops one pixel short of the tool bar's width.
        EXPECT_EQ(m.Panel1->width(), m.ToolBar1->width() - (buttons ? 125 : 1));
        // The address box is always 55 pixels narrower than its panel.
        EXPECT_EQ(m.URLs->width(), m.Panel1->width() - 55);
        EXPECT_EQ(m.Panel1->x(), buttons ? 125 : 0);
    }
}

TEST(BrowserSettings, TheDesignedClientAreaLiesBelowTheMenuBarWithItsEntries)
{
    const struct {
        const char* name;
        std::string commands;
        bool menu;
        int width;
    } cases[] = {
        {"designed size with a menu", Lines({"Title=x"}), true, 684},
        {"designed size without a menu", Lines({"Title=x"}), false, 684},
        {"a width alone keeps the designed height", Lines({"Width=760"}), true, 760},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserSetup s;
        std::map<std::string, std::string> files{{"commands.dat", c.commands}};
        // The tab makes "In" a child of "Group", so the menu bar gets two top entries: Home and
        // Group.
        if (c.menu) files["menu.dat"] = Lines({Link("Home", "a.htm"), "Group", "\t" + Link("In", "b.htm")});
        s.Document(files);
        browser::TMain& m = s.Start();
        // The window is shown and the event loop pumped so that the menu bar has a laid-out height
        // before any sizes are read.
        m.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        Pump(100);
        EXPECT_EQ(m.menuBar()->actions().size(), c.menu ? 2 : 0);
        if (c.menu) {
            EXPECT_GT(m.menuBar()->height(), 10);
        }
        EXPECT_EQ(m.width(), c.width);
        // The client area keeps its designed height of 480 with or without a menu, so the window
        // is taller by exactly the menu bar's height. A Width line changes only the width.
        EXPECT_EQ(m.centralWidget()->height(), 480);
        EXPECT_EQ(m.height() - m.menuBar()->height(), 480);
    }
}

// The tool bar and the menu are made from what ZTMaker's settings preview and menu preview show:
// the shared pictures in the shared order, and the shared flat look.
TEST(BrowserSettings, TheNavigationButtonsAndTheMenuHaveTheSharedLook)
{
    BrowserSetup s;
    s.Document({{"commands.dat", Lines({"Navigation", "AddressBar"})}});
    browser::TMain& m = s.Start();
    // Only direct children of the tool bar are taken, then sorted left to right by x, so button i
    // pairs with entry i of NavigationBarOrder.
    QList<QToolButton*> buttons = m.ToolBar1->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    ASSERT_EQ(size_t(buttons.size()), ui::NavigationBarOrder.size());
    // Icons are compared as images rendered at the navigation picture size, because QIcon offers
    // no equality of content.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(ui::NavigationPictureSize).toImage(); };
    for (size_t i = 0; i < ui::NavigationBarOrder.size(); ++i) {
        EXPECT_EQ(picture(buttons[qsizetype(i)]->icon()), picture(ui::NavigationIcon(ui::NavigationBarOrder[i])))
            << buttons[qsizetype(i)]->objectName().toStdString();
        EXPECT_EQ(buttons[qsizetype(i)]->width(), ui::NavigationButtonWidth);
    }

    // The reference menu is built from a main menu with the same two strings through
    // DesignFlatMenu in the browser style. Equal text dumps mean the window's flat menu was
    // designed the same way.
    ui::TMainMenu menu {"MainMenu", "Main"};
    TFlatMenu designed;
    DesignFlatMenu(designed, menu, TFlatMenuDesign::BrowserMenu);
    EXPECT_EQ(FlatMenuText(*m.FlatMenu), FlatMenuText(designed));
}
