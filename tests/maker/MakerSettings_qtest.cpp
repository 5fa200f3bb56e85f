// ZTMaker's settings dialog offscreen, through its handlers and the scripted dialogs: its
// controls, opening from settings lists and Ok, Cancel, the start page, and the three picture
// slots on generated BMP and JPEG files.
#include "maker/MenuResultRules.h"
#include "maker/TFrOpen.h"
#include "maker/TFrSettings_Pictures.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/WaitFor.h"
#include "tests/maker/SettingsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include <sys/resource.h>

using namespace zt_test;
using maker::TFrSettings;

namespace {

// The exact text of the box that refuses an icon of another size. A typed name of a missing file,
// which measures 0x0, gets the same box.
constexpr const char* kIconRefused = "Cannot load image. The image size must be 32x32 pixels.";

// symlink_status also counts a dangling link as present, so a link left where a file was is still
// seen as existing.
bool Exists(const std::string& path)
{
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// The dialog the scripted backend recorded last; the tests read its text, icon, filters or
// suggested value.
const AskedDialog& Last(const ScriptedDialogs& dialogs)
{
    return dialogs.Asked().back();
}

} // namespace

// ---- the dialog ----

TEST(MakerSettings, TheDialogHasItsControlsCaptionsAndSizesAndEveryCaptionFits)
{
    // The dialog has a fixed size of 562x296, the same as its minimum and maximum. The sizes and
    // widths checked below are the designed ones, and the layout must keep them.
    SettingsSetup s;
    TFrSettings& d = s.d;
    d.show();   // the pages get their size
    // Pending events run before any size is read, so the show and the layout of the pages have
    // settled.
    Pump(50);
    EXPECT_EQ(d.objectName(), "FrSettings");
    EXPECT_EQ(d.windowTitle(), "Settings");
    EXPECT_EQ(d.minimumSize(), QSize(562, 296));
    EXPECT_EQ(d.maximumSize(), QSize(562, 296));
    EXPECT_TRUE(d.Label5->font().bold());
    EXPECT_EQ(d.PageControl1->size(), QSize(225, 177));
    EXPECT_EQ(d.PageControl1->currentWidget(), d.TabSheet1);
    EXPECT_EQ(d.EresX->width(), 49);
    EXPECT_EQ(d.EresY->width(), 49);
    EXPECT_TRUE(d.Bok->isDefault());
    EXPECT_FALSE(d.BtOpen3->isEnabled());
    EXPECT_TRUE(d.RBlink->isChecked());
    EXPECT_EQ(d.EUrl->text(), "http://");

    // Every control by its name, with its caption.
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"Label5", "Default settings:"}, {"LabBrowser", "Browser title:"}, {"Label7", "Window:"}, {"Label1", "width:"},
        {"Label2", "height:"}, {"CBbar", "URL address bar visible"}, {"CBNav", "Navigation visible"},
        {"Label4", "Start URL:"}, {"RBlink", "Hyperlink"}, {"RbLocal", "Local HTML file"}, {"BtOpen3", "Open"},
        {"Bok", "Ok"}, {"BitBtn2", "Cancel"}, {"Labnone1", "None"}, {"Labnone2", "None"},
        {"LabNone3", "Icon must be 32x32 pixels"}, {"Labinfo1", "0x0"}, {"Labinfo2", "0x0"}, {"LabInfo3", "0x0"},
        {"BtOpen1", "Open"}, {"BtOpen2", "Open"}, {"BtOpenIcon", "Open"}, {"BtDelete1", "Delete"}, {"BtEdit2", "Edit"},
        {"BtRefresh3", "Refresh"}, {"BtSaveAs1", "Save As"}};
    // Each caption is read through the generic "text" property, which labels, push buttons, check
    // boxes and radio buttons all have. A missing name fails the case before its property is read.
    for (const auto& [name, caption] : captions) {
        QWidget* w = d.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        const QVariant text = w->property("text");
        EXPECT_EQ(text.toString().toStdString(), caption) << name;
    }
    // These controls have no caption to compare, so only their presence under the object name is
    // checked.
    for (const char* name : {"Etitle", "EresX", "EresY", "EUrl", "LabLogo", "LabSplash", "LabIcon", "Image1", "Image2",
                             "Image3", "Shape1", "Shape2", "Shape3", "BtDelete2", "BtDelete3", "BtEdit1", "BtEdit3",
                             "BtRefresh1", "BtRefresh2", "BtSaveAs2", "BtSaveAs3", "ImgNavOn", "ImgNavOff", "ImgBarOn",
                             "ImgBarOff", "TabSheet1", "TabSheet2", "TabSheet3"})
        EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(d.PageControl1->tabText(0), "Logo");
    EXPECT_EQ(d.PageControl1->tabText(1), "Splash");
    EXPECT_EQ(d.PageControl1->tabText(2), "Icon");

    // Each slot: Edit and Refresh at one place, Refresh hidden; Delete, Edit, Save As disabled.
    for (int n = 1; n <= 3; ++n) {
        // Slot gives name|size|flags. The three flags stand for Delete, Edit and Save As, and "-"
        // marks a disabled one. An empty slot shows no name and None for its size.
        EXPECT_EQ(Slot(d, n), "|None|---") << n;
        QPushButton* edit = d.findChild<QPushButton*>("BtEdit" + QString::number(n));
        QPushButton* refresh = d.findChild<QPushButton*>("BtRefresh" + QString::number(n));
        // Edit and Refresh share one place so that they can swap: after Edit hands the file on,
        // Edit hides and Refresh shows.
        EXPECT_EQ(edit->geometry(), refresh->geometry());
        EXPECT_EQ(edit->size(), QSize(81, 25));
        EXPECT_TRUE(refresh->isHidden());
    }
    // Each bar has an on and an off picture at the same place; the check box decides which of the
    // two shows.
    EXPECT_EQ(d.ImgNavOn->geometry(), d.ImgNavOff->geometry());
    EXPECT_EQ(d.ImgBarOn->geometry(), d.ImgBarOff->geometry());
    EXPECT_EQ(d.ImgNavOn->size(), QSize(113, 26));

    // Nothing is clipped: every control lies inside its parent, and a caption (not word-wrapped)
    // needs no more width than its control has.
    for (QWidget* w : d.findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        // Unnamed widgets and the tab widget's own parts (its stacked pages and its tab bar) are
        // skipped, since the tab widget places them itself.
        if (w->objectName().isEmpty() || parent->inherits("QStackedWidget") || parent->inherits("QTabBar")
            || qobject_cast<QTabWidget*>(parent))
            continue;
        // A control placed directly on the dialog is checked against the dialog's fixed 562x296.
        // Any other control is checked against its parent's own rectangle.
        const QRect inside = parent == &d ? QRect(0, 0, 562, 296) : parent->rect();
        EXPECT_TRUE(inside.contains(w->geometry())) << w->objectName().toStdString();
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            // A push button needs the width of its text plus a 12-pixel margin. For a label
            // without word wrap, or a check or radio button, its whole size hint must fit,
            // indicator included.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 12, button->width()) << w->objectName().toStdString();
        } else if ((qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->wordWrap()) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
        }
    }
    d.hide();
}

TEST(MakerSettings, ThePreviewsShowTheBarsInColourAndGreyed)
{
    // Each bar preview comes as a pair, on and off, and both are built at 113x26.
    for (const auto& [on, off] : {std::pair(maker::AddressBarPreview(true), maker::AddressBarPreview(false)),
                                  std::pair(maker::NavigationBarPreview(true), maker::NavigationBarPreview(false))}) {
        ASSERT_EQ(on.size(), QSize(113, 26));
        ASSERT_EQ(off.size(), QSize(113, 26));
        // The on picture must have more than 50 clearly coloured pixels. Every pixel of the off
        // picture must be grey.
        int coloured = 0, greyOff = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 113; ++x) {
                const QColor c = on.pixelColor(x, y), g = off.pixelColor(x, y);
                // A pixel counts as coloured when its strongest and weakest channels differ by
                // more than 60. For example, (200, 80, 40) differs by 160 and counts, while (120,
                // 110, 100) differs by 20 and does not.
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) ++coloured;
                // Grey means red, green and blue are exactly equal. All 113*26 = 2938 pixels of
                // the off picture must pass, with no tolerance.
                if (g.red() == g.green() && g.green() == g.blue()) ++greyOff;
            }
        EXPECT_GT(coloured, 50);
        EXPECT_EQ(greyOff, 113 * 26);
    }
}

TEST(MakerSettings, TheSettingsButtonOpensTheDialogCentredAndOkUpdatesTheSaveState)
{
    SettingsSetup s;
    s.m.show();
    s.SetList({"Title=Before"});
    // Each opening clears the title first, so a title that is no longer empty proves the dialog
    // loaded the list after it was shown.
    auto open = [&](const std::function<void()>& work) {
        s.d.Etitle->clear();
        s.dialogs.Modal([&](QDialog& form) {
            EXPECT_EQ(&form, &s.d);
            form.show();
            // The dialog loads from the list once it is shown.
            EXPECT_TRUE(WaitFor([&] { return !s.d.Etitle->text().isEmpty(); }));
            // The offset between the centre of the dialog and the centre of the main window's
            // frame, summed over both axes by manhattanLength.
            const QPoint offset = form.geometry().center() - s.m.frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 4);   // halves of odd sizes
            work();
            // The scripted modal returns Ok as the result of the dialog's run.
            return int(ui::mrOK);
        });
        // TBSettClick runs the dialog modally, and the scripted backend hands the form to the
        // lambda above.
        s.m.TBSettClick();
    };

    // With an empty tree there is still nothing to save.
    open([&] {
        s.d.Etitle->setText("After");
        s.d.BokClick();
    });
    // Ok on an empty tree writes the list, but the document stays saved and Save stays disabled.
    EXPECT_FALSE(s.d.isVisible());
    EXPECT_EQ(s.List(), Strings{"Title=After"});
    EXPECT_TRUE(s.m.FSaved);
    EXPECT_FALSE(s.m.TBSave->isEnabled());

    // With a tree, Ok marks the document changed.
    AddEntry(s.m, nullptr, ikMenuGroup, "Group");
    // The save state and both save buttons are reset by hand, so that only Ok's effect is
    // measured.
    s.m.FSaved = true;
    s.m.TBSave->setEnabled(false);
    s.m.TBSaveAs->setEnabled(false);
    open([&] { s.d.BokClick(); });
    EXPECT_FALSE(s.m.FSaved);
    EXPECT_TRUE(s.m.TBSave->isEnabled());
    EXPECT_TRUE(s.m.TBSaveAs->isEnabled());
}

// ---- opening and Ok ----

TEST(MakerSettings, OpeningShowsTheListAndOkWritesItsLinesBack)
{
    struct Case {
        const char* what;
        Strings list;
        // Fields shows the url, the mode (link or local), whether BtOpen3 is enabled, the title,
        // the width and the height. It ends with the navigation and address bar switches and
        // whether each preview is in colour or grey.
        std::string fields;
        std::string pictures;   // the three slots
        Strings written;
    };
    const std::string none3 = "|None|---; |None|---; |None|---";
    // The cases show the rules of reading and writing the list. A value keeps everything after the
    // first "=". Switches match in any letter case, even with a value. Of repeated keys only the
    // first counts. Unknown, empty-valued, comment and blank lines are dropped at Ok. Values that
    // are not numbers stay as typed, leading blank included. Ok writes Logo, Splash, Icon, Start,
    // Width, Height, Title, Navigation, AddressBar, in that order.
    const Case cases[] = {
        {"empty list", {}, "url=http:// link open3- title= w= h= nav-(grey) bar-(grey)", none3, {}},
        {"every setting",
         {"Logo=logo.jpg", "Splash=splash.bmp", "Icon=icon.bmp", "Start=http://example.com/", "Width=800", "Height=600",
          "Title=Hello = you", "Navigation", "AddressBar"},
         "url=http://example.com/ link open3- title=Hello = you w=800 h=600 nav+(colour) bar+(colour)",
         "logo.jpg|60x20|DES; splash.bmp|90x70|DES; icon.bmp|32x32|DES",
         {"Logo=logo.jpg", "Splash=splash.bmp", "Icon=icon.bmp", "Start=http://example.com/", "Width=800", "Height=600",
          "Title=Hello = you", "Navigation", "AddressBar"}},
        {"local start page", {"Start=pages\\a.htm"}, "url=pages\\a.htm local open3+ title= w= h= nav-(grey) bar-(grey)",
         none3, {"Start=pages\\a.htm"}},
        {"web address in capitals", {"Start=HTTP://EXAMPLE.COM"},
         "url=HTTP://EXAMPLE.COM link open3- title= w= h= nav-(grey) bar-(grey)", none3, {"Start=HTTP://EXAMPLE.COM"}},
        {"secure web address", {"Start=Https://example.com"},
         "url=Https://example.com link open3- title= w= h= nav-(grey) bar-(grey)", none3, {"Start=Https://example.com"}},
        {"switches in other letter case or with a value", {"NAVIGATION=yes", "addressbar 1"},
         "url=http:// link open3- title= w= h= nav+(colour) bar+(colour)", none3, {"Navigation", "AddressBar"}},
        {"unknown, repeated and empty-valued lines", {"Foo=1", "title=first", "Title=second", "Width=", "# note", ""},
         "url=http:// link open3- title=first w= h= nav-(grey) bar-(grey)", none3, {"Title=first"}},
        {"not a number", {"Width=wide", "Height= 300"}, "url=http:// link open3- title= w=wide h= 300 nav-(grey) bar-(grey)",
         none3, {"Width=wide", "Height= 300"}},
    };
    for (const auto& c : cases) {
        SettingsSetup s;
        // The three files are put in the work folder in every case, even where the list names
        // none. So the pictures column shows that a slot follows the list and not what the folder
        // holds.
        s.PutTemp("logo.jpg", PictureBytes("JPG", 60, 20));
        s.PutTemp("splash.bmp", PictureBytes("BMP", 90, 70));
        s.PutTemp("icon.bmp", PictureBytes("BMP", 32, 32));
        // A snapshot of the work folder taken before the opening, compared with the folder after
        // Ok.
        const auto files = s.WorkFiles();
        s.Open(c.list);
        EXPECT_EQ(Fields(s.d), c.fields) << c.what;
        EXPECT_EQ(Slot(s.d, 1) + "; " + Slot(s.d, 2) + "; " + Slot(s.d, 3), c.pictures) << c.what;
        s.d.BokClick();
        // The written lines are compared as a whole, so any extra or reordered line fails the
        // case.
        EXPECT_EQ(s.List(), c.written) << c.what;
        EXPECT_EQ(s.WorkFiles(), files) << c.what;   // Ok leaves the work folder as it is
        EXPECT_EQ(s.dialogs.Asked().size(), 0u) << c.what;
    }
}

TEST(MakerSettings, CancelDropsTheEditsAndTheNextOpeningShowsTheListAgain)
{
    SettingsSetup s;
    const Strings list = {"Start=http://a.example/", "Title=T", "Width=640", "Navigation", "Other=kept"};
    // The unknown "Other=kept" line is in the list so that Cancel can be seen to leave even
    // unknown lines in place.
    s.Open(list);
    const std::string shown = Fields(s.d);
    s.d.Etitle->setText("changed");
    s.d.EresY->setText("480");
    s.d.CBNav->setChecked(false);
    s.d.CBbar->setChecked(true);
    EXPECT_EQ(Fields(s.d), "url=http://a.example/ link open3- title=changed w=640 h=480 nav-(grey) bar+(colour)");
    s.d.RbLocal->click();
    s.d.PageControl1->setCurrentIndex(2);
    s.d.BitBtn2Click();
    // Cancel writes nothing. The list is still the one given, although the fields, the mode and
    // the page all changed.
    EXPECT_EQ(s.List(), list);

    // FormActivate loads the dialog from the list again, as a new opening does, so the edits made
    // before Cancel are gone.
    s.d.FormActivate();
    EXPECT_EQ(Fields(s.d), shown);
    // Only the page shown at the last closing is kept.
    EXPECT_EQ(s.d.PageControl1->currentIndex(), 2);
}

TEST(MakerSettings, TheStartPageModesAndThePrefixAtOk)
{
    struct Case {
        const char* what;
        std::function<void(TFrSettings&)> act;
        std::string field;   // after Ok
        Strings written;
    };
    const Case cases[] = {
        {"address typed without prefix", [](TFrSettings& d) { d.EUrl->setText("www.example.com/a"); },
         "http://www.example.com/a", {"Start=http://www.example.com/a"}},
        {"prefix in capitals kept", [](TFrSettings& d) { d.EUrl->setText("HTTP://Example.com"); }, "HTTP://Example.com",
         {"Start=HTTP://Example.com"}},
        {"secure address kept", [](TFrSettings& d) { d.EUrl->setText("https://example.com"); }, "https://example.com",
         {"Start=https://example.com"}},
        {"only the prefix", [](TFrSettings& d) { d.EUrl->setText("hTTp://"); }, "hTTp://", {}},
        {"local file typed by hand",
         [](TFrSettings& d) {
             d.RbLocal->click();
             EXPECT_EQ(d.EUrl->text(), "");
             EXPECT_TRUE(d.BtOpen3->isEnabled());
             d.EUrl->setText("my page.htm");
         },
         "my page.htm", {"Start=my page.htm"}},
        {"back to hyperlink replaces the text",
         [](TFrSettings& d) {
             d.RbLocal->click();
             d.EUrl->setText("index.htm");
             d.RBlink->click();
             EXPECT_FALSE(d.BtOpen3->isEnabled());
         },
         "http://", {}},
        {"a click on the selected mode changes nothing",
         [](TFrSettings& d) {
             d.EUrl->setText("example.org");
             d.RBlink->click();
         },
         "http://example.org", {"Start=http://example.org"}},
    };
    for (const auto& c : cases) {
        SettingsSetup s;
        s.Open({});
        c.act(s.d);
        s.d.BokClick();
        EXPECT_EQ(s.d.EUrl->text().toStdString(), c.field) << c.what;
        EXPECT_EQ(s.List(), c.written) << c.what;
    }
}

TEST(MakerSettings, OkRefusesAFieldWithAControlCharacterAndKeepsItForTheAuthor)
{
    struct Case {
        const char* what;
        // A pointer to the line edit member, so each case picks its field in the dialog built for
        // that case.
        QLineEdit* TFrSettings::*field;
        QString text;
        bool paste;   // through the clipboard, as the author pastes it
    };
    // Each text holds one control byte: a line break, a TAB, byte 1, a NUL, an ESC or a DEL. A
    // line break would put a second setting line, such as Start= or Title=, into the list. Byte 1
    // followed by "(" is the separator that LinkText builds item texts with.
    const Case cases[] = {
        {"title pasted with a line break", &TFrSettings::Etitle, "Mine\nStart=file:///etc/passwd", true},
        {"start page pasted with CR LF", &TFrSettings::EUrl, "http://a.example/\r\nTitle=x", true},
        {"title with a TAB", &TFrSettings::Etitle, "a\tb", false},
        {"start page with byte 1", &TFrSettings::EUrl, "http://a\x01(b)", false},
        {"title pasted with a NUL", &TFrSettings::Etitle, QString::fromStdString(std::string("T\0Lost", 6)), true},
        {"width pasted with a NUL", &TFrSettings::EresX, QString::fromStdString(std::string("800\0", 4)), true},
        {"height with ESC", &TFrSettings::EresY, "600\x1b", false},
        {"start page with DEL", &TFrSettings::EUrl, "http://a\x7f", false},
    };
    for (const Case& c : cases) {
        SettingsSetup s;
        const Strings list = {"Start=http://old.example/", "Title=Old"};
        s.SetList(list);
        s.d.show();
        // The dialog loads the list only once it is shown, so the case waits until the title reads
        // "Old".
        ASSERT_TRUE(WaitFor([&] { return s.d.Etitle->text() == "Old"; })) << c.what;
        QLineEdit* field = s.d.*c.field;
        field->clear();
        // Pasting goes through the line edit's own paste, so the control byte has to survive the
        // clipboard and the edit's input handling. The ASSERT below checks that it did.
        if (c.paste) {
            QApplication::clipboard()->setText(c.text);
            field->paste();
        } else {
            field->setText(c.text);
        }
        ASSERT_EQ(field->text(), c.text) << c.what;
        s.dialogs.Box(ui::mrOK);
        // A real mouse click on Ok, so the button's own signal path runs and not only BokClick.
        QTest::mouseClick(s.d.Bok, Qt::LeftButton);
        ASSERT_EQ(s.dialogs.Asked().size(), 1u) << c.what;
        EXPECT_EQ(Last(s.dialogs).text, maker::BadCharMessage) << c.what;
        EXPECT_EQ(Last(s.dialogs).icon, ui::BoxIcon::Error) << c.what;
        // Refused: the dialog stays open, the text stays as typed for the author to mend, and the
        // list is untouched.
        EXPECT_TRUE(s.d.isVisible()) << c.what;
        EXPECT_EQ(field->text(), c.text) << c.what;
        EXPECT_EQ(s.List(), list) << c.what;

        // Mended, it is written.
        const std::map<QLineEdit*, std::pair<QString, Strings>> mended = {
            {s.d.Etitle, {"Mine", {"Start=http://old.example/", "Title=Mine"}}},
            {s.d.EUrl, {"http://a.example/", {"Start=http://a.example/", "Title=Old"}}},
            {s.d.EresX, {"800", {"Start=http://old.example/", "Width=800", "Title=Old"}}},
            {s.d.EresY, {"600", {"Start=http://old.example/", "Height=600", "Title=Old"}}},
        };
        // Each field gets its clean value, and the whole list Ok must then write. Width and Height
        // go between Start and Title, in the order Ok writes its lines.
        field->setText(mended.at(field).first);
        QTest::mouseClick(s.d.Bok, Qt::LeftButton);
        EXPECT_FALSE(s.d.isVisible()) << c.what;
        EXPECT_EQ(s.List(), mended.at(field).second) << c.what;
    }
}

TEST(MakerSettings, OpenChoosesALocalStartPageBelowTheProgramFolder)
{
    SettingsSetup s;
    s.env.Dir().Write("app/index.htm", "i");
    s.env.Dir().Write("app/pages/index.htm", "p");
    maker::TFrOpen open(&s.m);
    s.m.FrOpen = &open;
    // A Start line without a web prefix puts the dialog in local mode.
    s.Open({"Start=old.htm"});
    ASSERT_TRUE(s.d.RbLocal->isChecked());

    // Answers the file-open dialog: enters the folders, then accepts the file (or cancels).
    auto choose = [&](Strings steps, bool accept) {
        // Before any step, the open dialog must be fixed to the program folder. Its folder box and
        // mask are disabled, the mask is *.htm, the root is AppDir and the animation flag is set.
        s.dialogs.Modal([&open, steps, accept, &s](QDialog&) {
            EXPECT_FALSE(open.CBDir->isEnabled());
            EXPECT_FALSE(open.EMask->isEnabled());
            EXPECT_EQ(open.EMask->text(), "*.htm");
            EXPECT_EQ(open.FRootDir, s.m.AppDir);
            EXPECT_TRUE(open.FShowAnimation);
            open.FormActivate();
            // Each step types a name and presses Open: a folder name enters that folder, and a
            // file name accepts the file.
            for (const auto& step : steps) {
                open.EFile->setText(QString::fromStdString(step));
                open.BtOpenClick();
            }
            if (!accept) open.btcancelClick();
            return open.result();
        });
        s.d.BtOpen3Click();
    };
    choose({"index.htm"}, true);
    EXPECT_EQ(s.d.EUrl->text(), "index.htm");
    choose({"pages", "index.htm"}, true);
    // The chosen file is stored relative to AppDir, with a backslash between its parts:
    // app/pages/index.htm becomes pages\index.htm.
    EXPECT_EQ(s.d.EUrl->text(), "pages\\index.htm");
    // A cancelled open leaves the field and the local mode as they were.
    choose({}, false);
    EXPECT_EQ(s.d.EUrl->text(), "pages\\index.htm");
    EXPECT_TRUE(s.d.RbLocal->isChecked());
    s.d.BokClick();
    EXPECT_EQ(s.List(), Strings{"Start=pages\\index.htm"});
}

// ---- the picture slots ----

TEST(MakerSettings, OpenCopiesTheChosenPictureUnderAFreeNameThatTheDocumentCanHold)
{
    SettingsSetup s;
    // photo.jpg, photo(2).jpg and photo(3).jpg are taken, so the first free name for a chosen
    // photo.jpg is photo(4).jpg.
    for (const char* taken : {"photo.jpg", "photo(2).jpg", "photo(3).jpg"}) s.PutTemp(taken, "older");
    s.Open({});
    const std::string first = PictureBytes("JPG", 40, 30);
    s.dialogs.OpenFile(true, s.Pic("a/photo.jpg", first));
    s.d.BtOpen1->click();
    // The logo picker offers JPEG and BMP files.
    EXPECT_EQ(Last(s.dialogs).filters.at(0).patterns, "*.jpg;*.jpeg;*.bmp");
    EXPECT_EQ(Slot(s.d, 1), "photo(4).jpg|40x30|DES");
    EXPECT_EQ(ReadFile(s.Temp("photo(4).jpg")), first);
    EXPECT_TRUE(s.d.LogoChanged);
    EXPECT_FALSE(s.d.SplashChanged);

    // Another photo.jpg, from another folder, goes into the splash slot. photo(4).jpg is now taken
    // too, so it becomes photo(5).jpg.
    s.dialogs.OpenFile(true, s.Pic("b/photo.jpg", PictureBytes("JPG", 20, 10)));
    s.d.BtOpen2->click();
    EXPECT_EQ(Slot(s.d, 2), "photo(5).jpg|20x10|DES");

    // A name longer than a pack item holds is shortened before its extension.
    const std::string longName = std::string(100, 'n') + ".bmp";
    s.dialogs.OpenFile(true, s.Pic(longName, PictureBytes("BMP", 32, 32)));
    s.d.BtOpenIcon->click();
    EXPECT_EQ(Last(s.dialogs).filters.at(0).patterns, "*.bmp");
    // For example, a base of 100 n's is cut to 80 n's, and ".bmp" is kept.
    EXPECT_EQ(s.d.SlotFileName(3), std::string(80, 'n') + ".bmp");
    // Names already taken are never written over: their contents are still "older".
    for (const char* older : {"photo.jpg", "photo(2).jpg", "photo(3).jpg"}) EXPECT_EQ(ReadFile(s.Temp(older)), "older");

    s.d.BokClick();
    EXPECT_EQ(s.List(), (Strings{"Logo=photo(4).jpg", "Splash=photo(5).jpg", "Icon=" + std::string(80, 'n') + ".bmp"}));
    // The document with these pictures saves.
    AddEntry(s.m, nullptr, ikMenuGroup, "Group");
    // The save goes through with the renamed and shortened pictures in the work folder.
    s.dialogs.SaveFile(true, s.Docs() + "/doc.ztb").Box(ui::mrOK);
    s.m.TBSaveClick();
    EXPECT_TRUE(s.m.FSaved);
    EXPECT_TRUE(Exists(s.Docs() + "/doc.ztb"));
}

TEST(MakerSettings, EverySlotButtonActsOnItsOwnSlot)
{
    struct Row {
        const char* button;
        std::function<void(SettingsSetup&)> script;   // the answers, and what comes first
        std::string effect;
    };
    const std::string logo = PictureBytes("JPG", 40, 30);
    const std::string splash = PictureBytes("BMP", 90, 70);
    const std::string icon = PictureBytes("BMP", 32, 32);
    const std::map<std::string, std::string> names = {{logo, "logo.jpg"}, {splash, "splash.bmp"}, {icon, "icon.bmp"}};
    // The button's page in front, then the click.
    const auto click = [](SettingsSetup& s, const char* name) {
        // The button's page is put in front before the click, so the button is on screen as the
        // author would see it.
        QPushButton* b = s.d.findChild<QPushButton*>(name);
        s.d.PageControl1->setCurrentWidget(b->parentWidget());
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // Yes answers the replace question that a filled slot asks before its picker. The picture is
    // square and red.
    const auto open = [](const char* name, const char* format, int size) {
        return [=](SettingsSetup& s) {
            s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic(name, PictureBytes(format, size, size, Qt::red)));
        };
    };
    // Answers Delete's question.
    const auto yes = [](SettingsSetup& s) { s.dialogs.Box(ui::mrYes); };
    // Edit shows a box before it hands the file on, and Ok answers it.
    const auto edit = [](SettingsSetup& s) { s.dialogs.Box(ui::mrOK); };
    // Refresh shows after Edit; the other program left a picture of another size.
    const auto refresh = [&](const char* edited, const char* file, const char* format) {
        return [=](SettingsSetup& s) {
            s.dialogs.Box(ui::mrOK);
            click(s, edited);
            s.PutTemp(file, PictureBytes(format, 16, 16));
        };
    };
    // Save As writes to a path where no file exists yet, so no replace question follows.
    const auto saveAs = [](SettingsSetup& s) { s.dialogs.SaveFile(true, s.env.Dir() / "export"); };
    // What the untouched slots show.
    const std::string l = "logo.jpg|40x30|DES", sp = "splash.bmp|90x70|DES", ic = "icon.bmp|32x32|DES";
    const Row rows[] = {
        {"BtOpen1", open("new.jpg", "JPG", 20), "new.jpg|20x20|DES; " + sp + "; " + ic},
        {"BtOpen2", open("new.bmp", "BMP", 20), l + "; new.bmp|20x20|DES; " + ic},
        {"BtOpenIcon", open("new.bmp", "BMP", 32), l + "; " + sp + "; new.bmp|32x32|DES"},
        {"BtDelete1", yes, "|None|---; " + sp + "; " + ic},
        {"BtDelete2", yes, l + "; |None|---; " + ic},
        {"BtDelete3", yes, l + "; " + sp + "; |None|---"},
        {"BtEdit1", edit, l + " Refresh; " + sp + "; " + ic + " | edits logo.jpg"},
        {"BtEdit2", edit, l + "; " + sp + " Refresh; " + ic + " | edits splash.bmp"},
        {"BtEdit3", edit, l + "; " + sp + "; " + ic + " Refresh | edits icon.bmp"},
        {"BtRefresh1", refresh("BtEdit1", "logo.jpg", "JPG"), "logo.jpg|16x16|DES; " + sp + "; " + ic + " | edits logo.jpg"},
        {"BtRefresh2", refresh("BtEdit2", "splash.bmp", "BMP"), l + "; splash.bmp|16x16|DES; " + ic + " | edits splash.bmp"},
        {"BtRefresh3", refresh("BtEdit3", "icon.bmp", "BMP"), l + "; " + sp + "; icon.bmp|16x16|DES | edits icon.bmp"},
        {"BtSaveAs1", saveAs, l + "; " + sp + "; " + ic + " | exports logo.jpg"},
        {"BtSaveAs2", saveAs, l + "; " + sp + "; " + ic + " | exports splash.bmp"},
        {"BtSaveAs3", saveAs, l + "; " + sp + "; " + ic + " | exports icon.bmp"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        SettingsSetup s;
        s.PutTemp("logo.jpg", logo);
        s.PutTemp("splash.bmp", splash);
        s.PutTemp("icon.bmp", icon);
        // Every row starts with all three slots filled from the list.
        s.SetList({"Logo=logo.jpg", "Splash=splash.bmp", "Icon=icon.bmp"});
        s.d.show();
        // The dialog loads after it is shown, and the case waits until the icon picture is visible
        // before it goes on.
        ASSERT_TRUE(WaitFor([&] { return !s.d.Image3->isHidden(); }));
        r.script(s);
        click(s, r.button);
        std::string effect;
        const QPushButton* refreshes[] = {s.d.BtRefresh1, s.d.BtRefresh2, s.d.BtRefresh3};
        // The effect string lists the three slots, with Refresh added where it shows. Each file
        // handed to the launcher follows, then the file Save As exported, named through the names
        // map by its content.
        for (int n = 1; n <= 3; ++n)
            effect += (n > 1 ? "; " : "") + Slot(s.d, n) + (refreshes[n - 1]->isHidden() ? "" : " Refresh");
        for (const auto& started : s.launcher.started)
            effect += " | edits " + std::filesystem::path(started.argv.back()).filename().string();
        // The exported bytes are looked up among the three originals, which tells which slot's
        // picture was written.
        if (Exists(s.env.Dir() / "export")) effect += " | exports " + names.at(ReadFile(s.env.Dir() / "export"));
        EXPECT_EQ(effect, r.effect);
        // No scripted answer is left over, so the button asked everything its row queued.
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        s.d.hide();
    }
}

TEST(MakerSettings, TheIconMustMeasureExactly32By32)
{
    SettingsSetup s;
    const std::string icon = PictureBytes("BMP", 32, 32);
    s.PutTemp("icon.bmp", icon);
    s.Open({"Icon=icon.bmp"});
    const auto files = s.WorkFiles();
    // One side a pixel short, or both sides too large: each is refused.
    for (const auto& [w, h] : {std::pair(32, 31), std::pair(48, 48), std::pair(31, 32)}) {
        const std::string chosen = s.Pic("wrong.bmp", PictureBytes("BMP", w, h));
        // Yes to the replace question, then the chosen file, then Ok for the refusal box.
        s.dialogs.Box(ui::mrYes).OpenFile(true, chosen).Box(ui::mrOK);
        s.d.BtOpenIcon->click();
        EXPECT_EQ(Last(s.dialogs).text, kIconRefused) << w << "x" << h;
        // The refusal box has no icon, unlike the error boxes of the other picture tests.
        EXPECT_EQ(Last(s.dialogs).icon, ui::BoxIcon::None);
        EXPECT_EQ(Slot(s.d, 3), "icon.bmp|32x32|DES");
        // Nothing is copied into the work folder, the slot keeps its icon and the icon is not
        // marked changed.
        EXPECT_EQ(s.WorkFiles(), files);
        EXPECT_FALSE(s.d.IconChanged);
    }
    // A typed name of a missing file measures 0x0.
    s.dialogs.Box(ui::mrYes).OpenFile(true, s.env.Dir() / "pics/missing.bmp").Box(ui::mrOK);
    s.d.BtOpenIcon->click();
    EXPECT_EQ(Last(s.dialogs).text, kIconRefused);

    s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("new.bmp", PictureBytes("BMP", 32, 32, Qt::red)));
    s.d.BtOpenIcon->click();
    EXPECT_EQ(Slot(s.d, 3), "new.bmp|32x32|DES");
    // A new icon under another name removes the old icon.bmp from the work folder.
    EXPECT_FALSE(Exists(s.Temp("icon.bmp")));
    EXPECT_TRUE(s.d.IconChanged);
}

TEST(MakerSettings, ReplacingAPictureAsksFirstAndASameNamedPictureKeepsThePlainName)
{
    SettingsSetup s;
    const std::string before = PictureBytes("JPG", 40, 30);
    s.PutTemp("photo.jpg", before);
    s.Open({"Logo=photo.jpg"});

    // No, or a cancelled picture dialog, change nothing.
    s.dialogs.Box(ui::mrNo);
    // No to the replace question stops before any picker is shown.
    s.d.BtOpen1->click();
    EXPECT_EQ(s.dialogs.Asked().at(0).text, "Do you want to replace current image with the new one?");
    EXPECT_EQ(s.dialogs.Asked().at(0).caption, "Confirm");
    EXPECT_EQ(s.dialogs.Asked().at(0).icon, ui::BoxIcon::Question);
    EXPECT_EQ(s.dialogs.Asked().at(0).buttons, ui::BoxButtons::YesNo);
    // After Yes, the picker is cancelled, and the slot stays as it was.
    s.dialogs.Box(ui::mrYes).OpenFile(false);
    s.d.BtOpen1->click();
    EXPECT_EQ(Slot(s.d, 1), "photo.jpg|40x30|DES");
    EXPECT_FALSE(s.d.LogoChanged);

    const std::string after = PictureBytes("JPG", 50, 20, Qt::blue);
    // The new picture has the slot's own name. It keeps the plain name photo.jpg, rather than
    // photo(2).jpg, and its bytes replace the old file.
    s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("photo.jpg", after));
    s.d.BtOpen1->click();
    EXPECT_EQ(Slot(s.d, 1), "photo.jpg|50x20|DES");
    EXPECT_EQ(s.WorkFiles(), (std::map<std::string, std::string>{{"photo.jpg", after}}));

    // Cancel writes the picture of the opening back, byte for byte.
    s.d.BitBtn2Click();
    // The backup made at the opening holds the 40x30 picture that the new one replaced.
    EXPECT_EQ(ReadFile(s.Temp("photo.jpg")), before);
    EXPECT_EQ(s.List(), Strings{"Logo=photo.jpg"});
}

TEST(MakerSettings, DeleteThenCancelBringsTheFileBackByteForByte)
{
    SettingsSetup s;
    const std::string logo = PictureBytes("JPG", 40, 30);
    const std::string splash = PictureBytes("BMP", 20, 20);
    s.PutTemp("logo.jpg", logo);
    s.PutTemp("splash.bmp", splash);
    const Strings list = {"Logo=logo.jpg", "Splash=splash.bmp"};
    s.Open(list);

    // No keeps the picture, and the question offers Yes as its default button.
    s.dialogs.Box(ui::mrNo);
    s.d.BtDelete1->click();
    EXPECT_EQ(Last(s.dialogs).text, "Do you want do delete this image from file?");
    EXPECT_EQ(Last(s.dialogs).icon, ui::BoxIcon::Question);
    EXPECT_EQ(Last(s.dialogs).defaultButton, ui::mrYes);
    EXPECT_EQ(Slot(s.d, 1), "logo.jpg|40x30|DES");
    EXPECT_FALSE(s.d.LogoChanged);

    // One Yes for each of the two Deletes.
    s.dialogs.Box(ui::mrYes).Box(ui::mrYes);
    s.d.BtDelete1->click();
    s.d.BtDelete2->click();
    EXPECT_EQ(Slot(s.d, 1), "|None|---");
    // Delete removes the file from the work folder at once, before Ok or Cancel.
    EXPECT_TRUE(s.WorkFiles().empty());
    // Other slot numbers do nothing.
    s.d.Proc(0, false);
    s.d.Proc(4, true);

    s.d.BitBtn2Click();
    // Cancel brings both deleted files back from the opening's backups, byte for byte, and the
    // list is left as given.
    EXPECT_EQ(s.WorkFiles(), (std::map<std::string, std::string>{{"logo.jpg", logo}, {"splash.bmp", splash}}));
    EXPECT_EQ(s.List(), list);

    // Delete and Ok: the file is gone and so is its line.
    s.dialogs.Box(ui::mrYes);
    // FormActivate starts a new opening of the same dialog. The Yes queued above answers its
    // Delete.
    s.d.FormActivate();
    s.d.BtDelete2->click();
    s.d.BokClick();
    EXPECT_EQ(s.List(), Strings{"Logo=logo.jpg"});
    EXPECT_FALSE(Exists(s.Temp("splash.bmp")));
}

// Cancel puts the work folder's pictures back as they were at the opening: a picture chosen
// and then cancelled is not packed into the next saved document, and one the choice replaced
// or deleted is.
TEST(MakerSettings, APictureChosenAndThenCancelledIsNotInTheNextSavedDocument)
{
    // There are two ways to cancel: the Cancel button's handler, or reject(), which the frame's
    // close button leads to.
    enum TCancel { CancelButton, FramesCloseButton };
    struct Case {
        const char* name;
        std::function<void(SettingsSetup&)> act;
        TCancel cancel;
    } cases[] = {
        {"another picture in the filled logo slot",
         [](SettingsSetup& s) {
             s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("logoB.jpg", PictureBytes("JPG", 50, 20)));
             s.d.BtOpen1->click();
         },
         CancelButton},
        {"a picture in the empty splash slot",
         [](SettingsSetup& s) {
             s.dialogs.OpenFile(true, s.Pic("splash.jpg", PictureBytes("JPG", 30, 30)));
             s.d.BtOpen2->click();
         },
         FramesCloseButton},
        {"two pictures one after the other in the empty icon slot",
         [](SettingsSetup& s) {
             s.dialogs.OpenFile(true, s.Pic("one.bmp", PictureBytes("BMP", 32, 32)));
             s.d.BtOpenIcon->click();
             s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("two.bmp", PictureBytes("BMP", 32, 32, Qt::red)));
             s.d.BtOpenIcon->click();
         },
         CancelButton},
        {"a picture of the logo's own name in the logo slot",
         [](SettingsSetup& s) {
             s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("other/logoA.jpg", PictureBytes("JPG", 50, 20)));
             s.d.BtOpen1->click();
         },
         CancelButton},
        {"the logo deleted, and a picture of its name in the splash slot",
         [](SettingsSetup& s) {
             s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("other/logoA.jpg", PictureBytes("JPG", 50, 20)));
             s.d.BtDelete1->click();
             s.d.BtOpen2->click();
         },
         FramesCloseButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSetup s;
        const std::string logoA = PictureBytes("JPG", 40, 30);
        s.PutTemp("logoA.jpg", logoA);
        s.Open({"Logo=logoA.jpg"});
        // A tree entry, so the document has something to save.
        AddEntry(s.m, nullptr, ikMenuGroup, "G");

        c.act(s);
        // Each act used all of its answers, so none is left over for the save below.
        ASSERT_EQ(s.dialogs.Pending(), 0u);
        if (c.cancel == CancelButton) s.d.BitBtn2Click();
        else s.d.reject();
        EXPECT_EQ(s.List(), Strings{"Logo=logoA.jpg"});

        const std::string doc = s.Docs() + "/doc.ztb";
        s.dialogs.SaveFile(true, doc).Box(ui::mrOK);
        // Save As packs the work folder into doc.ztb, and DocumentFiles reads back what the pack
        // holds.
        s.m.TBSaveAsClick();
        std::map<std::string, std::string> items = DocumentFiles(doc);
        // The logo of the opening is packed with its first bytes. This holds in the cases where
        // another logoA.jpg was copied over it, and where it was deleted and a logoA.jpg went into
        // the splash slot.
        EXPECT_EQ(items["logoA.jpg"], logoA);
        items.erase("logoA.jpg");
        // Besides the logo, the pack holds only the two data files: menu.dat with the group G, and
        // commands.dat with the list's one line, each line ended by CR LF.
        EXPECT_EQ(items, (std::map<std::string, std::string>{{"commands.dat", "Logo=logoA.jpg\r\n"}, {"menu.dat", "G\r\n"}}));
    }
}

TEST(MakerSettings, APictureThatCannotBeReadLeavesTheSlotAsItWas)
{
    SettingsSetup s;
    const std::string logo = PictureBytes("JPG", 40, 30);
    const std::string icon = PictureBytes("BMP", 32, 32);
    s.PutTemp("logo.jpg", logo);
    s.PutTemp("icon.bmp", icon);
    s.Open({"Logo=logo.jpg", "Icon=icon.bmp"});
    const auto files = s.WorkFiles();
    // The chosen files are named like the slot's own picture, like a new JPEG and like a PNG. Each
    // holds bytes that are not a picture.
    for (const char* name : {"logo.jpg", "damaged.jpg", "picture.png"}) {
        // Yes to replace, then the file, then Ok for the error box.
        s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic(std::string("bad/") + name, "not a picture")).Box(ui::mrOK);
        s.d.BtOpen1->click();
        EXPECT_EQ(Last(s.dialogs).icon, ui::BoxIcon::Error) << name;
        EXPECT_EQ(Slot(s.d, 1), "logo.jpg|40x30|DES") << name;
        EXPECT_EQ(s.WorkFiles(), files) << name;
    }
    // The icon is refused already at its size test.
    s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("bad/icon.bmp", "BM not a bitmap")).Box(ui::mrOK);
    s.d.BtOpenIcon->click();
    EXPECT_EQ(Last(s.dialogs).icon, ui::BoxIcon::Error);
    EXPECT_EQ(Slot(s.d, 3), "icon.bmp|32x32|DES");
    EXPECT_EQ(s.WorkFiles(), files);
    // A refused picture does not mark any slot as changed.
    EXPECT_FALSE(s.d.LogoChanged || s.d.IconChanged);
    s.d.BokClick();
    EXPECT_EQ(s.List(), (Strings{"Logo=logo.jpg", "Icon=icon.bmp"}));
}

TEST(MakerSettings, DocumentPicturesThatCannotBeReadAreNamedOnceAndKeptAtOk)
{
    SettingsSetup s;
    s.PutTemp("broken.jpg", "no jpeg");
    s.PutTemp("icon.bmp", PictureBytes("BMP", 32, 32));
    const Strings list = {"Logo=missing.jpg", "Splash=broken.jpg", "Icon=icon.bmp", "Start=pages\\a.htm", "Width=640",
                          "Title=Kept", "Navigation"};
    // One Ok for the single error box the opening shows.
    s.dialogs.Box(ui::mrOK);
    s.Open(list);
    ASSERT_EQ(s.dialogs.Asked().size(), 1u);
    const std::string text = s.dialogs.Asked()[0].text;
    EXPECT_NE(text.find("missing.jpg"), std::string::npos) << text;
    EXPECT_NE(text.find("broken.jpg"), std::string::npos) << text;
    EXPECT_EQ(text.find("icon.bmp"), std::string::npos) << text;
    EXPECT_EQ(text.find(s.m.TempDir), std::string::npos) << text;   // named as the document names it
    EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Error);
    // A picture that cannot be read keeps its name, shows None for its size and has only Delete
    // enabled.
    EXPECT_EQ(Slot(s.d, 1), "missing.jpg|None|D--");
    EXPECT_EQ(Slot(s.d, 2), "broken.jpg|None|D--");
    EXPECT_EQ(Slot(s.d, 3), "icon.bmp|32x32|DES");
    EXPECT_EQ(Fields(s.d), "url=pages\\a.htm local open3+ title=Kept w=640 h= nav+(colour) bar-(grey)");
    s.d.BokClick();
    // Ok writes the unreadable names back as they were, and every other line too.
    EXPECT_EQ(s.List(), list);

    // Cancel after Delete writes the damaged file back as it was.
    s.dialogs.Box(ui::mrOK).Box(ui::mrYes);
    // The new opening shows the error box again, which takes the Ok, and the Yes then answers
    // Delete.
    s.d.FormActivate();
    s.d.BtDelete2->click();
    EXPECT_FALSE(Exists(s.Temp("broken.jpg")));
    s.d.BitBtn2Click();
    EXPECT_EQ(ReadFile(s.Temp("broken.jpg")), "no jpeg");

    // Shown, the dialog is loaded at once and the message follows once it is on the screen.
    s.dialogs.Box(ui::mrOK);
    s.d.show();
    // The slot is already filled right after show, while the error box is still pending.
    EXPECT_EQ(Slot(s.d, 2), "broken.jpg|None|D--");
    EXPECT_EQ(s.dialogs.Pending(), 1u);
    EXPECT_TRUE(WaitFor([&] { return s.dialogs.Pending() == 0; }));
    s.d.hide();
}

TEST(MakerSettings, PictureNamesThatAreNoBareNamesTouchNothingOutsideTheWorkFolder)
{
    SettingsSetup s;
    // TempDir ends with a slash, so "../x" puts this file in the folder that holds the work
    // folder.
    WriteFile(s.m.TempDir + "../x", "outside");
    s.env.Dir().Write("victim.jpg", PictureBytes("JPG", 10, 10));
    const std::string victim = s.env.Dir() / "victim.jpg";
    const std::string victimBytes = ReadFile(victim);
    // The file x inside the work folder must keep its content as well.
    s.PutTemp("x", "inside");
    // None of these names is a bare file name. They contain a parent step with either slash, an
    // absolute path, a lone ".", a folder part, or byte 1.
    const Strings list = {"Logo=../x", "Splash=" + victim, "Icon=..\\x"};
    for (const auto& crafted : {list, Strings{"Logo=files/../../x", "Splash=.", "Icon=a\x01.bmp"}}) {
        s.Open(crafted);
        // Each slot with such a name shows as empty, with no name and no error box.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(Slot(s.d, n), "|None|---") << n;
        // An Open into the slot, a Delete of what it brought and Cancel touch nothing outside.
        s.dialogs.OpenFile(true, s.Pic("p.jpg", PictureBytes("JPG", 12, 12))).Box(ui::mrYes);
        s.d.BtOpen1->click();
        s.d.BtDelete1->click();
        s.d.BitBtn2Click();
        EXPECT_EQ(ReadFile(s.m.TempDir + "../x"), "outside");
        EXPECT_EQ(ReadFile(victim), victimBytes);
        EXPECT_EQ(ReadFile(s.Temp("x")), "inside");
        // Cancel writes the list back exactly as given, crafted names included.
        EXPECT_EQ(s.List(), crafted);
    }
    // Ok drops every line whose name is not a bare file name, so the list ends up empty.
    s.Open(list);
    s.d.BokClick();
    EXPECT_TRUE(s.List().empty());
    // Each of the two rounds asks one picker and one Delete question, which makes four. The
    // crafted names raised no error box.
    EXPECT_EQ(s.dialogs.Asked().size(), 4u);   // the picture dialogs and Delete questions only
}

TEST(MakerSettings, APictureCopyThatFailsMidwayLeavesTheSlotsPictureFileAndName)
{
    SettingsSetup s;
    const std::string logo = PictureBytes("JPG", 40, 30);
    s.PutTemp("logo.jpg", logo);
    s.Open({"Logo=logo.jpg"});
    const auto files = s.WorkFiles();
    // A file may grow to 4 KiB only: the copy of a larger picture fails after its first bytes.
    const std::string big = PictureBytes("BMP", 120, 90);
    ASSERT_GT(big.size(), 4096u);
    // A file size limit makes writes past 4096 bytes fail. SIGXFSZ is ignored, so the failing
    // write returns an error and does not end the process.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    for (const char* chosen : {"other.bmp", "logo.jpg"}) {   // a new name, and the slot's own
        const std::string path = s.Pic(std::string("big/") + chosen, big);
        s.dialogs.Box(ui::mrYes).OpenFile(true, path).Box(ui::mrOK);
        struct rlimit small = old;
        small.rlim_cur = 4096;
        // The limit is set only around the click, so the test's own files and the restore are not
        // cut short.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        s.d.BtOpen1->click();
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(Last(s.dialogs).icon, ui::BoxIcon::Error) << chosen;
        // After the failed copy the slot still shows the old picture, the work folder is unchanged
        // and the logo is not marked changed, whether the copy went to a new name or to the slot's
        // own.
        EXPECT_EQ(Slot(s.d, 1), "logo.jpg|40x30|DES") << chosen;
        EXPECT_EQ(s.WorkFiles(), files) << chosen;
        EXPECT_FALSE(s.d.LogoChanged) << chosen;
    }
    std::signal(SIGXFSZ, oldSignal);
    s.d.BokClick();
    EXPECT_EQ(s.List(), Strings{"Logo=logo.jpg"});
}

TEST(MakerSettings, TheBackupsBelongToOneOpening)
{
    struct Case {
        const char* what;
        std::function<void(SettingsSetup&)> act;   // on the first opening, confirmed with Ok
        std::map<std::string, std::string> files;  // after a later opening's Cancel
        Strings list;
    };
    const std::string logo = PictureBytes("JPG", 40, 30);
    const std::string other = PictureBytes("JPG", 50, 20, Qt::blue);
    const Case cases[] = {
        {"deleted",
         [](SettingsSetup& s) {
             s.dialogs.Box(ui::mrYes);
             s.d.BtDelete1->click();
         },
         {}, {}},
        {"replaced by a picture of the same name",
         [&](SettingsSetup& s) {
             s.dialogs.Box(ui::mrYes).OpenFile(true, s.Pic("logo.jpg", other));
             s.d.BtOpen1->click();
         },
         {{"logo.jpg", other}}, {"Logo=logo.jpg"}},
    };
    for (const Case& c : cases) {
        SettingsSetup s;
        s.PutTemp("logo.jpg", logo);
        s.Open({"Logo=logo.jpg"});
        c.act(s);
        // Ok ends the first opening. The later opening's Cancel must restore what that opening
        // found, not the picture from before the Ok.
        s.d.BokClick();
        s.d.FormActivate();
        s.d.BitBtn2Click();
        EXPECT_EQ(s.WorkFiles(), c.files) << c.what;
        EXPECT_EQ(s.List(), c.list) << c.what;
    }
}

TEST(MakerSettings, WithoutAWorkFolderThePictureSlotsRefuseAndTouchNothingElsewhere)
{
    MakerSetup s;
    s.env.Dir().Write("windows-file", "x");
    s.env.Set("ZENTREL_WINDOWS_DIR", s.env.Dir() / "windows-file");
    s.dialogs.Box(ui::mrOK);   // the start's error
    maker::TFrMain& m = s.Start();
    TFrSettings d(m);
    m.FrSettings = &d;
    TempDir cwd;
    const std::string logo = PictureBytes("JPG", 40, 30);
    cwd.Write("logo.jpg", logo);
    const auto old = std::filesystem::current_path();
    // The current folder holds a logo.jpg. Without a work folder, the bare name must not be read
    // from here.
    std::filesystem::current_path(cwd.Path());
    // The setting line goes straight into RecList, which the dialog reads at its opening.
    m.Utils->RecList.Add("Logo=logo.jpg");

    // The opening names the picture it cannot show, without any folder.
    s.dialogs.Box(ui::mrOK);
    d.show();
    ASSERT_TRUE(WaitFor([&] { return s.dialogs.Pending() == 0; }));
    EXPECT_EQ(Last(s.dialogs).text,
              "These pictures of the document could not be read and are shown as empty:\nlogo.jpg: ZTMaker has no work folder.");
    EXPECT_EQ(Slot(d, 1), "logo.jpg|None|D--");

    // A click of the mouse on the window, as the author's: the release shows the error box,
    // before anything else is asked, and the button is up again.
    QWindow* window = d.windowHandle();
    ASSERT_NE(window, nullptr);
    for (QPushButton* b : {d.BtOpen1, d.BtOpen2, d.BtOpenIcon, d.BtDelete1}) {
        SCOPED_TRACE(b->objectName().toStdString());
        d.PageControl1->setCurrentWidget(b->parentWidget());
        // The button's centre in the dialog's coordinates, where the window's mouse events are
        // sent.
        const QPoint at = b->mapTo(&d, b->rect().center());
        const size_t asked = s.dialogs.Asked().size();
        // The press only holds the button down; nothing is asked until the release.
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        EXPECT_TRUE(b->isDown());
        EXPECT_EQ(s.dialogs.Asked().size(), asked);
        s.dialogs.Box(ui::mrOK);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        ASSERT_EQ(s.dialogs.Asked().size(), asked + 1);
        EXPECT_EQ(Last(s.dialogs).text, "ZTMaker has no work folder.");
        EXPECT_EQ(Last(s.dialogs).icon, ui::BoxIcon::Error);
        EXPECT_FALSE(b->isDown());
    }
    // Edit and Save As do not act on a slot whose picture could not be read.
    EXPECT_FALSE(d.BtEdit1->isEnabled());
    EXPECT_FALSE(d.BtSaveAs1->isEnabled());
    // Cancel, by a real click, closes the dialog even without a work folder.
    QTest::mouseClick(window, Qt::LeftButton, {}, d.BitBtn2->mapTo(&d, d.BitBtn2->rect().center()));
    EXPECT_FALSE(d.isVisible());
    std::filesystem::current_path(old);
    // The current folder still holds only logo.jpg, with its bytes unchanged.
    EXPECT_EQ(ListTree(cwd.Path()), Strings{"logo.jpg"});
    EXPECT_EQ(cwd.Read("logo.jpg"), logo);
    // The splash slot was never filled, and the click on its Open left it empty.
    EXPECT_EQ(Slot(d, 2), "|None|---");
    EXPECT_TRUE(s.launcher.started.empty());
}

TEST(MakerSettings, ALongPictureNameIsShortenedInItsSlotAndShownWholeAsItsTooltip)
{
    SettingsSetup s;
    const std::string name = "a very long name of the company logo picture, as a camera would never give it.jpg";
    s.PutTemp(name, PictureBytes("JPG", 40, 30));
    s.PutTemp("short.jpg", PictureBytes("JPG", 40, 30));
    s.Open({"Logo=" + name, "Splash=short.jpg"});
    s.d.show();
    // The label shows the start of the name, "..." and the end of the name with its extension,
    // within the label's width.
    const QString shown = s.d.LabLogo->text();
    EXPECT_TRUE(shown.startsWith("a very")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(".jpg")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("...")) << shown.toStdString();
    EXPECT_LE(s.d.LabLogo->fontMetrics().horizontalAdvance(shown), s.d.LabLogo->contentsRect().width());
    EXPECT_EQ(s.d.LabLogo->toolTip().toStdString(), name);
    EXPECT_EQ(s.d.LabSplash->text(), "short.jpg");
    EXPECT_TRUE(s.d.LabSplash->toolTip().isEmpty());
    // Ok writes the whole name; a slot emptied loses its tooltip.
    s.d.BokClick();
    EXPECT_EQ(s.List(), (Strings{"Logo=" + name, "Splash=short.jpg"}));
    s.d.FormActivate();
    s.dialogs.Box(ui::mrYes);
    s.d.BtDelete1->click();
    // Delete empties the slot and takes its tooltip with it. The Cancel after it restores the
    // file.
    EXPECT_TRUE(s.d.LabLogo->toolTip().isEmpty());
    s.d.BitBtn2Click();
}

TEST(MakerSettings, AShortenedPictureNameNeverCutsInsideALetter)
{
    const auto repeat = [](const std::string& letter, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += letter;
        return s;
    };
    // Letters of two, three and four bytes (the last two UTF-16 units), and a letter made of
    // a base and a combining accent.
    const std::string names[] = {
        repeat("\xc3\xb6", 60) + ".jpg",
        "x" + repeat("\xe5\x86\x99\xe7\x9c\x9f", 30) + ".jpg",
        repeat("\xf0\x9f\x98\x80", 40) + ".jpg",
        "x" + repeat("e\xcc\x81", 60) + ".jpg",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SettingsSetup s;
        s.PutTemp(name, PictureBytes("JPG", 40, 30));
        s.SetList({"Logo=" + name});
        s.d.show();
        ASSERT_TRUE(WaitFor([&] { return !s.d.Image1->isHidden(); }));
        const QString whole = QString::fromStdString(name);
        const QString shown = s.d.LabLogo->text();
        ASSERT_NE(shown, whole);
        EXPECT_LE(s.d.LabLogo->fontMetrics().horizontalAdvance(shown), s.d.LabLogo->contentsRect().width());
        EXPECT_EQ(s.d.LabLogo->toolTip(), whole);
        // The beginning and the end of the name, each cut between letters, around "...".
        const qsizetype dots = shown.indexOf("...");
        ASSERT_GT(dots, 0) << shown.toStdString();
        const QString head = shown.left(dots), tail = shown.mid(dots + 3);
        EXPECT_TRUE(whole.startsWith(head)) << shown.toStdString();
        EXPECT_TRUE(whole.endsWith(tail)) << shown.toStdString();
        // The cut points are checked against grapheme boundaries, so a cut between a base letter
        // and its combining accent, or inside a surrogate pair, fails.
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, whole);
        letters.setPosition(head.size());
        EXPECT_TRUE(letters.isAtBoundary()) << shown.toStdString();
        letters.setPosition(whole.size() - tail.size());
        EXPECT_TRUE(letters.isAtBoundary()) << shown.toStdString();
        EXPECT_TRUE(tail.endsWith(".jpg")) << shown.toStdString();
        s.d.hide();
    }
}

TEST(MakerSettings, EachPickerStartsWithoutTheNameOfAnotherChoice)
{
    SettingsSetup s;
    s.Open({});
    // The picture picker of one slot, then another's.
    s.dialogs.OpenFile(true, s.Pic("a.jpg", PictureBytes("JPG", 20, 20)));
    s.d.BtOpen1->click();
    // The splash picker is cancelled. It must start empty, not with "a.jpg" from the logo's
    // picker.
    s.dialogs.OpenFile(false);
    s.d.BtOpen2->click();
    EXPECT_EQ(Last(s.dialogs).value, "");
    EXPECT_EQ(Slot(s.d, 2), "|None|---");
    // Save As suggests the slot's own name, whatever was chosen before.
    s.dialogs.SaveFile(true, s.env.Dir() / "export.jpg");
    s.d.BtSaveAs1->click();
    EXPECT_EQ(Last(s.dialogs).value, "a.jpg");

    // The document pickers: after a refused Open, and after a Save.
    s.env.Dir().Write("docs/notes.txt", "not a document");
    s.dialogs.OpenFile(true, s.Docs() + "/notes.txt");
    // A text file is not a document, so Open throws a pack error. The next Open's picker still
    // starts empty.
    EXPECT_THROW(s.m.TBOpenClick(), rtl::EPackError);
    s.dialogs.OpenFile(false);
    s.m.TBOpenClick();
    EXPECT_EQ(Last(s.dialogs).value, "");
    AddEntry(s.m, nullptr, ikMenuGroup, "G");
    // After a save to one.ztb, the next Save As picker starts empty too.
    s.dialogs.SaveFile(true, s.Docs() + "/one.ztb").Box(ui::mrOK);
    s.m.TBSaveClick();
    s.dialogs.SaveFile(false);
    s.m.TBSaveAsClick();
    EXPECT_EQ(Last(s.dialogs).value, "");
    s.dialogs.OpenFile(false);   // the cancelled Save As left the document saved: Open asks nothing
    s.m.TBOpenClick();
    EXPECT_EQ(Last(s.dialogs).value, "");
}

TEST(MakerSettings, EditHandsTheFileToItsProgramAndRefreshShowsItAgain)
{
    SettingsSetup s;
    const std::string original = PictureBytes("JPG", 40, 30);
    s.PutTemp("logo.jpg", original);
    s.Open({"Logo=logo.jpg"});

    s.dialogs.Box(ui::mrOK);
    s.d.BtEdit1->click();
    // Edit first shows a box with the full path of the work copy it hands on.
    EXPECT_EQ(Last(s.dialogs).text, s.Temp("logo.jpg"));
    ASSERT_EQ(s.launcher.started.size(), 1u);
    EXPECT_EQ(s.launcher.started[0].argv, (Strings{"xdg-open", s.Temp("logo.jpg")}));
    EXPECT_TRUE(s.d.BtEdit1->isHidden());
    EXPECT_FALSE(s.d.BtRefresh1->isHidden());
    // Handing the file on counts as a change of the logo, even before anything is refreshed.
    EXPECT_TRUE(s.d.LogoChanged);

    // The other program changed the picture.
    s.PutTemp("logo.jpg", PictureBytes("JPG", 70, 10));
    // Refresh reads the work copy again and shows its new size, 70x10, and Edit takes Refresh's
    // place again.
    s.d.BtRefresh1->click();
    EXPECT_EQ(Slot(s.d, 1), "logo.jpg|70x10|DES");
    EXPECT_FALSE(s.d.BtEdit1->isHidden());
    EXPECT_TRUE(s.d.BtRefresh1->isHidden());

    // No program for editing: the file is opened instead.
    s.launcher.startResult = false;
    s.dialogs.Box(ui::mrOK);
    s.d.BtEdit1->click();
    // The failed start is recorded too, so this Edit adds two entries. The last of them opens the
    // work copy with xdg-open.
    ASSERT_EQ(s.launcher.started.size(), 3u);
    EXPECT_EQ(s.launcher.started[2].argv, (Strings{"xdg-open", s.Temp("logo.jpg")}));
    EXPECT_FALSE(s.d.BtRefresh1->isHidden());

    // Delete after Edit keeps Refresh; Refresh on the empty slot only gives Edit back.
    s.dialogs.Box(ui::mrYes);
    s.d.BtDelete1->click();
    EXPECT_FALSE(s.d.BtRefresh1->isHidden());
    // Refresh on the emptied slot loads no picture; it only swaps Refresh back for Edit.
    s.d.BtRefresh1->click();
    EXPECT_EQ(Slot(s.d, 1), "|None|---");
    EXPECT_FALSE(s.d.BtEdit1->isHidden());

    // Cancel undoes the edit as well; the next opening shows Edit again after an Edit.
    s.d.BitBtn2Click();
    // Cancel restored the opening's 40x30 bytes, after the Edit, the outside change, the Refresh
    // and the Delete.
    EXPECT_EQ(ReadFile(s.Temp("logo.jpg")), original);
    s.launcher.startResult = true;
    s.d.FormActivate();
    s.dialogs.Box(ui::mrOK);
    // An Edit cancelled in one opening must not leave Refresh in Edit's place at the next opening.
    s.d.BtEdit1->click();
    s.d.BitBtn2Click();
    s.d.FormActivate();
    EXPECT_FALSE(s.d.BtEdit1->isHidden());
    EXPECT_TRUE(s.d.BtRefresh1->isHidden());
    EXPECT_EQ(Slot(s.d, 1), "logo.jpg|40x30|DES");
}

TEST(MakerSettings, SaveAsWritesTheSlotsFileAsItIsAndAsksBeforeReplacingAFile)
{
    SettingsSetup s;
    const std::string logo = PictureBytes("JPG", 40, 30);
    s.PutTemp("logo.jpg", logo);
    s.Open({"Logo=logo.jpg"});
    const std::string out = s.env.Dir() / "export.bmp";
    WriteFile(out, "an older file");
    // A cancelled save picker writes nothing.
    s.dialogs.SaveFile(false);
    s.d.BtSaveAs1->click();
    EXPECT_EQ(ReadFile(out), "an older file");

    // The author's file is replaced only on Yes; No (as Escape answers it) and Enter keep it,
    // and the dialog comes back with its name.
    for (const int answer : {int(ui::mrNo), 0, int(ui::mrYes)}) {
        SCOPED_TRACE(answer);
        const size_t before = s.dialogs.Asked().size();
        s.dialogs.SaveFile(true, out);
        // Answer 0 stands for Enter on the question, which takes its default button, No.
        if (answer) s.dialogs.Box(answer);
        else s.dialogs.Enter();
        // After No, the save picker comes back with the name; cancelling it ends the round.
        if (answer != ui::mrYes) s.dialogs.SaveFile(false);
        s.d.BtSaveAs1->click();
        const auto& asked = s.dialogs.Asked();
        // Yes asks the picker and the question. No and Enter ask the picker, the question and the
        // repeated picker.
        ASSERT_EQ(asked.size(), before + (answer == ui::mrYes ? 2 : 3));
        EXPECT_EQ(asked[before].value, "logo.jpg");
        EXPECT_EQ(asked[before].filters.at(0).patterns, "*.jpg;*.jpeg;*.bmp");
        EXPECT_EQ(asked[before + 1].text, out + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(asked[before + 1].buttons, ui::BoxButtons::YesNo);
        EXPECT_EQ(asked[before + 1].icon, ui::BoxIcon::Question);
        EXPECT_EQ(asked[before + 1].defaultButton, ui::mrNo);
        if (answer != ui::mrYes) {
            EXPECT_EQ(asked.back().value, out);
        }
        EXPECT_EQ(ReadFile(out), answer == ui::mrYes ? logo : "an older file");   // still the JPEG, whatever the name says
    }
}

TEST(MakerSettings, ADoubleClickPreviewsTheSlotsPicture)
{
    SettingsSetup s;
    s.PutTemp("logo.jpg", PictureBytes("JPG", 140, 60));
    s.SetList({"Logo=logo.jpg"});
    s.d.show();
    ASSERT_TRUE(WaitFor([&] { return !s.d.Image1->isHidden(); }));
    s.dialogs.Modal([](QDialog& form) {
        // The preview form is titled with the picture's name and size, and it is sized to the
        // picture, 140x60.
        EXPECT_EQ(form.windowTitle(), "Image preview - logo.jpg 140x60");
        return 0;
    });
    QTest::mouseDClick(s.d.Image1, Qt::LeftButton);
    EXPECT_EQ(s.dialogs.Asked().size(), 1u);
    EXPECT_EQ(s.dialogs.Asked()[0].formWidth, 140);
    EXPECT_EQ(s.dialogs.Asked()[0].formHeight, 60);
    // An empty slot shows nothing.
    s.d.Image2DblClick();
    // Only the one preview of the logo was asked.
    EXPECT_EQ(s.dialogs.Asked().size(), 1u);
    s.d.hide();
}

TEST(MakerSettings, EscAndTheFramesCloseButtonCancelAndEnterIsOk)
{
    SettingsSetup s;
    const std::string logo = PictureBytes("JPG", 40, 30);
    s.PutTemp("logo.jpg", logo);
    s.SetList({"Logo=logo.jpg"});
    // close() takes the path of the frame's close button, and Escape is the keyboard's cancel.
    const std::vector<std::function<void()>> closings = {[&] { s.d.close(); },
                                                         [&] { QTest::keyClick(&s.d, Qt::Key_Escape); }};
    for (const auto& closeIt : closings) {
        s.d.show();
        ASSERT_TRUE(WaitFor([&] { return !s.d.Image1->isHidden(); }));
        s.dialogs.Box(ui::mrYes);
        s.d.BtDelete1->click();
        s.d.Etitle->setText("dropped");
        closeIt();
        EXPECT_FALSE(s.d.isVisible());
        // Both closings undo the Delete and drop the typed title.
        EXPECT_EQ(ReadFile(s.Temp("logo.jpg")), logo);
        EXPECT_EQ(s.List(), Strings{"Logo=logo.jpg"});
    }
    s.d.show();
    ASSERT_TRUE(WaitFor([&] { return !s.d.Image1->isHidden(); }));
    s.d.Etitle->setText("typed");
    // Return in the title field presses the default Ok button, which writes the title.
    QTest::keyClick(s.d.Etitle, Qt::Key_Return);
    EXPECT_FALSE(s.d.isVisible());
    EXPECT_EQ(s.List(), (Strings{"Logo=logo.jpg", "Title=typed"}));
}

// With ZENTREL_SHOT_DIR set (run under xvfb-run on the xcb platform), the main window with the
// dialog over it is captured on each page with a picture loaded, and the preview window.
TEST(MakerSettings, Screenshots)
{
    const char* shots = std::getenv("ZENTREL_SHOT_DIR");
    if (!shots) GTEST_SKIP() << "ZENTREL_SHOT_DIR not set";
    const auto shoot = [&](const std::string& name) {
        // Lets the windows paint before the capture.
        Pump(400);
        // The import command captures the whole root window into a PNG named after the step.
        const std::string command = "import -window root '" + std::string(shots) + "/" + name + ".png'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    };
    SettingsSetup s;
    // A 300x60 logo with a centred word, encoded as JPEG at quality 90, so the shot shows a
    // readable picture and not a plain fill.
    QImage logo(300, 60, QImage::Format_RGB32);
    logo.fill(QColor(0x1b, 0x2a, 0x44));
    QPainter p(&logo);
    p.setPen(QColor(0xf0, 0xb4, 0x2a));
    p.setFont(QFont("DejaVu Sans", 28, QFont::Bold));
    p.drawText(logo.rect(), Qt::AlignCenter, "Zentrel");
    p.end();
    const std::vector<uint8_t> jpeg = ui::EncodeJpeg(logo, 90);
    s.PutTemp("logo.jpg", std::string(jpeg.begin(), jpeg.end()));
    s.PutTemp("splash.jpg", PictureBytes("JPG", 200, 150, QColor(0x30, 0x60, 0xa0)));
    s.PutTemp("icon.bmp", PictureBytes("BMP", 32, 32, QColor(0xc0, 0x30, 0x30)));
    s.SetList({"Logo=logo.jpg", "Splash=splash.jpg", "Icon=icon.bmp", "Start=http://www.example.com/", "Width=800",
               "Height=600", "Title=Zentrel Demo", "AddressBar"});
    s.m.show();
    s.m.move(100, 100);
    s.d.show();
    ASSERT_TRUE(WaitFor([&] { return !s.d.Image3->isHidden(); }));
    const char* pages[] = {"logo", "splash", "icon"};
    for (int i = 0; i < 3; ++i) {
        s.d.PageControl1->setCurrentIndex(i);
        // Both previews in both looks.
        s.d.CBNav->setChecked(i == 1);
        // Navigation is on only on the splash page and the address bar is off only there, so the
        // three shots show both looks of each preview.
        s.d.CBbar->setChecked(i != 1);
        shoot(std::string("settings-") + pages[i]);
    }
    s.d.PageControl1->setCurrentIndex(0);
    // The preview window is shot while its modal run is open, then hidden before the modal
    // returns.
    s.dialogs.Modal([&](QDialog& form) {
        form.show();
        shoot("settings-preview");
        form.hide();
        return 0;
    });
    s.d.Image1DblClick();
    s.d.hide();
}
