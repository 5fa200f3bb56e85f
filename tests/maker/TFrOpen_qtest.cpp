#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include "maker/OpenRules.h"
#include "maker/TFrOpen.h"
#include "platform/ui/Animate.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/FakeLauncher.h"

using maker::TFrOpen;
using Strings = std::vector<std::string>;

namespace {

// The program folder "app" the dialog is rooted in, and what lies beside it:
//   app/about.htm  app/index.htm  app/notes.txt  app/other/  app/sub/page.htm  app/sub/deeper/
//   app/in.htm -> sub/page.htm   app/out.htm -> ../secret.htm   app/outdir -> ../outside
//   outside/x.htm  secret.htm
struct Fixture {
    zt_test::TempDir tmp;
    std::string app = tmp.Path() + "/app/";
    std::string sub = app + "sub/";

    Fixture()
    {
        tmp.Write("app/index.htm", "i");
        tmp.Write("app/about.htm", "a");
        tmp.Write("app/notes.txt", "n");
        tmp.MakeDir("app/other");
        tmp.Write("app/sub/page.htm", "p");
        tmp.MakeDir("app/sub/deeper");
        tmp.Write("outside/x.htm", "x");
        tmp.Write("secret.htm", "s");
        Link("sub/page.htm", "app/in.htm");
        Link("../secret.htm", "app/out.htm");
        Link("../outside", "app/outdir");
    }
    void Link(const std::string& target, const std::string& at) const
    {
        EXPECT_EQ(::symlink(target.c_str(), (tmp / at).c_str()), 0) << at;
    }
};

// A folder so large that its listing processes events many times.
struct BigFolder : Fixture {
    static constexpr int kFiles = 600;
    std::string big = app + "big/";
    BigFolder()
    {
        for (int i = 0; i < kFiles; ++i) tmp.Write("app/big/f" + std::to_string(1000 + i) + ".htm", "");
        tmp.Write("app/big/sub/inner.htm", "");
    }
};

// What the callers do before they show the dialog.
void Prepare(TFrOpen& d, const std::string& root)
{
    d.CBDir->setEnabled(false);
    d.EMask->setEnabled(false);
    d.EMask->setText("*.htm");
    d.FRootDir = root;
    d.FShowAnimation = true;
}

// The dialog prepared as its callers prepare it, over one of the folders above.
template <class Folder>
class DialogOn : public ::testing::Test {
protected:
    void SetUp() override { Prepare(d, f.app); }
    Folder f;
    TFrOpen d;
};
using FrOpen = DialogOn<Fixture>;
using FrOpenOnABigFolder = DialogOn<BigFolder>;

// The list as "name/" for a folder and "name" for a file.
Strings Rows(const TFrOpen& d)
{
    Strings rows;
    for (int i = 0; i < d.LV->Count(); ++i) {
        const Strings sub = d.LV->SubItems(i);
        rows.push_back(d.LV->Caption(i) + (sub == Strings{"Dir"} ? "/" : sub == Strings{"File"} ? "" : "?"));
    }
    return rows;
}

// Every entry once with its own icon: image index = row, one icon per entry.
void ExpectIconsPaired(const TFrOpen& d)
{
    EXPECT_EQ(d.ImgFiles.Count(), d.LV->Count());
    for (int i = 0; i < d.LV->Count(); ++i) EXPECT_EQ(d.LV->ImageIndex(i), i) << d.LV->Caption(i);
}

void Select(TFrOpen& d, const std::string& caption)
{
    for (int i = 0; i < d.LV->Count(); ++i)
        if (d.LV->Caption(i) == caption) {
            d.LV->setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << caption << " is not listed";
}

void Type(TFrOpen& d, const std::string& text) { d.EFile->setText(QString::fromStdString(text)); }

std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }

bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

TEST_F(FrOpen, FirstOpeningListsTheRootWithUpDisabled)
{
    EXPECT_EQ(TFrOpen().FRootDir, "/");   // no root given yet
    d.FormActivate();

    // Folders first, then the "*.htm" files; links are not listed.
    EXPECT_EQ(Rows(d), (Strings{"other/", "sub/", "about.htm", "index.htm"}));
    ExpectIconsPaired(d);
    EXPECT_EQ(d.FCurrentDir, f.app);
    EXPECT_EQ(Text(d.CBDir), f.app);
    EXPECT_FALSE(d.SBUp->isEnabled());
    EXPECT_FALSE(d.BtOpen->isEnabled());
    EXPECT_FALSE(d.Open1->Enabled());
    EXPECT_FALSE(d.Execute1->Enabled());
    EXPECT_TRUE(d.EFile->text().isEmpty());
    EXPECT_TRUE(d.PSearch->isHidden());
    EXPECT_FALSE(d.FAccepted);

    // Selecting an entry offers it.
    Select(d, "index.htm");
    EXPECT_EQ(d.EFile->text(), "index.htm");
    EXPECT_TRUE(d.BtOpen->isEnabled());
    EXPECT_TRUE(d.Open1->Enabled());
    EXPECT_TRUE(d.Execute1->Enabled());
}

TEST_F(FrOpen, UpNeverLeadsAboveTheRoot)
{
    d.FormActivate();

    Select(d, "sub");
    d.LVDblClick();
    EXPECT_EQ(d.FCurrentDir, f.sub);
    EXPECT_EQ(Text(d.CBDir), f.sub);
    EXPECT_EQ(Rows(d), (Strings{"deeper/", "page.htm"}));
    EXPECT_TRUE(d.SBUp->isEnabled());
    // The folder's entry is gone with its list, and so is the choice.
    EXPECT_TRUE(d.EFile->text().isEmpty());
    EXPECT_FALSE(d.BtOpen->isEnabled());
    EXPECT_FALSE(d.Open1->Enabled());

    d.SBUpClick();
    EXPECT_EQ(d.FCurrentDir, f.app);
    EXPECT_EQ(Rows(d), (Strings{"other/", "sub/", "about.htm", "index.htm"}));
    EXPECT_FALSE(d.SBUp->isEnabled());
    d.SBUpClick();   // in the root: nothing
    EXPECT_EQ(d.FCurrentDir, f.app);
    EXPECT_EQ(d.LV->Count(), 4);

    // A folder swapped for a link to outside since it was listed is not entered, nor one
    // that vanished.
    Select(d, "other");
    std::filesystem::remove(f.app + "other");
    f.Link("../outside", "app/other");
    d.LVDblClick();
    EXPECT_EQ(d.FCurrentDir, f.app);
    EXPECT_EQ(d.LV->Count(), 4);
    std::filesystem::remove(f.app + "other");
    d.LVDblClick();
    EXPECT_EQ(d.FCurrentDir, f.app);
    EXPECT_EQ(d.LV->Count(), 4);
}

TEST_F(FrOpen, ReopensInTheLastFolderWithTheChoiceCleared)
{
    d.FormActivate();
    Select(d, "sub");
    d.LVDblClick();
    Select(d, "page.htm");
    d.BtOpenClick();
    ASSERT_TRUE(d.FAccepted);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.FChosenName, "page.htm");
    EXPECT_EQ(maker::RelativeTarget(f.app, d.FCurrentDir, d.FChosenName), "sub\\page.htm");

    d.FormActivate();
    EXPECT_EQ(d.FCurrentDir, f.sub);
    EXPECT_EQ(Rows(d), (Strings{"deeper/", "page.htm"}));
    EXPECT_TRUE(d.SBUp->isEnabled());
    EXPECT_TRUE(d.EFile->text().isEmpty());
    EXPECT_FALSE(d.BtOpen->isEnabled());
    EXPECT_FALSE(d.FAccepted);
    EXPECT_EQ(d.FChosenName, "");

    // With another root the folder kept from before is left for the new root.
    d.FRootDir = f.tmp.Path() + "/outside/";
    d.FormActivate();
    EXPECT_EQ(d.FCurrentDir, d.FRootDir);
    EXPECT_EQ(Rows(d), (Strings{"x.htm"}));
    EXPECT_FALSE(d.SBUp->isEnabled());
}

TEST_F(FrOpen, TypedNamesEnableOpenOnlyForWhatLiesInTheRoot)
{
    d.FormActivate();
    struct Case {
        std::string name;
        bool open;
    };
    const Case cases[] = {
        {"index.htm", true},
        {"notes.txt", true},                 // the mask only filters the list
        {"sub", true},
        {"sub/page.htm", true},
        {"sub\\page.htm", true},
        {"in.htm", true},                    // a link that stays inside
        {"", false},
        {"nothing.htm", false},
        {"sub/nothing.htm", false},
        {"../secret.htm", false},
        {"sub/../index.htm", false},
        {f.app + "index.htm", false},        // absolute
        {"/etc/passwd", false},
        {"out.htm", false},                  // a link to a file outside
        {"outdir", false},                   // a link to a folder outside
        {"outdir/x.htm", false},
    };
    for (const Case& c : cases) {
        Type(d, c.name);
        EXPECT_EQ(d.BtOpen->isEnabled(), c.open) << c.name;
        if (c.open) continue;
        // Open run anyway (from the popup menu, say) neither accepts nor enters anything.
        d.BtOpenClick();
        EXPECT_FALSE(d.FAccepted) << c.name;
        EXPECT_EQ(d.FCurrentDir, f.app) << c.name;
    }

    // A name that was fine when typed is checked again at Open.
    Type(d, "about.htm");
    ASSERT_TRUE(d.BtOpen->isEnabled());
    std::filesystem::remove(f.app + "about.htm");
    f.Link("../secret.htm", "app/about.htm");
    d.BtOpenClick();
    EXPECT_FALSE(d.FAccepted);
    EXPECT_FALSE(d.BtOpen->isEnabled());
}

TEST_F(FrOpen, OpenEntersATypedFolderAndAcceptsATypedPath)
{
    d.FormActivate();

    Type(d, "sub");
    d.BtOpenClick();
    EXPECT_FALSE(d.FAccepted);
    EXPECT_EQ(d.FCurrentDir, f.sub);
    EXPECT_EQ(Rows(d), (Strings{"deeper/", "page.htm"}));
    EXPECT_FALSE(d.BtOpen->isEnabled());   // "sub" names nothing in sub/

    Type(d, "./deeper/");
    d.BtOpenClick();
    EXPECT_EQ(d.FCurrentDir, f.sub + "deeper/");
    d.SBUpClick();
    d.SBUpClick();
    ASSERT_EQ(d.FCurrentDir, f.app);

    Type(d, "sub\\page.htm");
    d.BtOpenClick();
    ASSERT_TRUE(d.FAccepted);
    EXPECT_EQ(d.FChosenName, "sub\\page.htm");
    EXPECT_EQ(d.FCurrentDir, f.app);
    EXPECT_EQ(maker::RelativeTarget(f.app, d.FCurrentDir, d.FChosenName), "sub\\page.htm");
}

TEST_F(FrOpen, ALookInFolderOutsideTheRootIsNotShown)
{
    d.FormActivate();
    for (const std::string& typed : {f.tmp.Path() + "/outside", f.app + "outdir/", f.app + "../", std::string("sub/")}) {
        d.CBDir->setEditText(QString::fromStdString(typed));
        d.CBDirClick();
        EXPECT_EQ(d.FCurrentDir, f.app) << typed;
        EXPECT_EQ(Text(d.CBDir), f.app) << typed;
    }
    // A folder inside, typed without its separator, is listed at Enter.
    d.CBDir->setEnabled(true);
    d.CBDir->setEditText(QString::fromStdString(f.app + "sub"));
    QTest::keyClick(d.CBDir->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.FCurrentDir, f.sub);
    EXPECT_EQ(Rows(d), (Strings{"deeper/", "page.htm"}));
    EXPECT_TRUE(d.SBUp->isEnabled());
}

TEST_F(FrOpen, HowAnOpeningEnds)
{
    // A double-click on a file accepts it at once.
    d.FormActivate();
    Select(d, "about.htm");
    d.LVDblClick();
    EXPECT_TRUE(d.FAccepted);
    EXPECT_EQ(d.FChosenName, "about.htm");
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // The next openings of the same dialog end without a choice.
    const std::function<void()> closers[] = {
        [&] { d.btcancelClick(); },
        [&] { QTest::keyClick(&d, Qt::Key_Escape); },
        [&] { d.close(); },   // the frame's close button
    };
    for (const auto& closeIt : closers) {
        d.LV->ClearEntries();
        d.show();
        EXPECT_TRUE(WaitFor([&] { return d.LV->Count() == 4; }));   // listed once it is on the screen
        Select(d, "index.htm");
        closeIt();
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.FAccepted);
        EXPECT_EQ(d.FChosenName, "");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

TEST_F(FrOpen, ShownModallyThroughTheDialogs)
{
    zt_test::ScriptedDialogs dialogs;
    int activations = 0;
    dialogs.Modal([&](QDialog& form) {
        form.show();
        EXPECT_TRUE(WaitFor([&] { return d.LV->Count() == 4; }));
        ++activations;
        QApplication::processEvents();   // no second listing
        Select(d, "sub");
        d.LVDblClick();
        Select(d, "page.htm");
        d.LVDblClick();
        return form.result();
    });
    EXPECT_EQ(ui::Dialogs().ShowModal(d), QDialog::Accepted);
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].caption, "Open");
    EXPECT_EQ(dialogs.Asked()[0].formWidth, 492);
    EXPECT_EQ(dialogs.Asked()[0].formHeight, 316);
    EXPECT_EQ(activations, 1);
    ASSERT_TRUE(d.FAccepted);
    EXPECT_EQ(maker::RelativeTarget(f.app, d.FCurrentDir, d.FChosenName), "sub\\page.htm");
    EXPECT_EQ(d.objectName(), "FrOpen");
}

TEST_F(FrOpen, MaskRefreshAndExecute)
{
    d.EMask->setEnabled(true);
    d.EMask->clear();
    d.show();   // an empty mask box lists every file
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 5; }));
    EXPECT_EQ(d.EMask->text(), "*.*");
    EXPECT_EQ(Rows(d), (Strings{"other/", "sub/", "about.htm", "index.htm", "notes.txt"}));

    // Enter in the mask box lists with the new mask and does not close the dialog.
    d.EMask->setText("*.txt;i*");
    QTest::keyClick(d.EMask, Qt::Key_Return);
    EXPECT_EQ(Rows(d), (Strings{"other/", "sub/", "notes.txt", "index.htm"}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.FAccepted);

    // Refresh shows what changed; the look-in box and Up stay as they were.
    f.tmp.Write("app/readme.txt", "new");
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(d.LV, Qt::Key_F5);
    EXPECT_EQ(Rows(d), (Strings{"other/", "sub/", "notes.txt", "readme.txt", "index.htm"}));
    ExpectIconsPaired(d);
    EXPECT_TRUE(d.PSearch->isHidden());

    // Execute on an entry that is gone names it in an error box; the dialog stays.
    Select(d, "readme.txt");
    std::filesystem::remove(f.app + "readme.txt");
    zt_test::ScriptedDialogs dialogs;
    dialogs.Box(ui::mrOK);
    QTest::keyClick(d.LV, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].text, "File readme.txt does not exists");
    EXPECT_TRUE(d.isVisible());
}

TEST_F(FrOpen, ExecuteRunsTheEntryOfTheShownFolder)
{
    d.FormActivate();
    Select(d, "sub");
    d.LVDblClick();
    ASSERT_EQ(d.FCurrentDir, f.sub);
    zt_test::ScriptedDialogs dialogs;   // no error box
    zt_test::FakeLauncher launcher;
    Select(d, "page.htm");
    d.Execute1Click();
    Select(d, "deeper");
    d.Execute1Click();
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[0].argv, (Strings{"xdg-open", f.sub + "page.htm"}));
    EXPECT_EQ(launcher.started[0].workDir, f.sub);
    EXPECT_EQ(launcher.started[1].argv, (Strings{"xdg-open", f.sub + "deeper/"}));
    EXPECT_TRUE(dialogs.Asked().empty());
}

TEST_F(FrOpen, EnterOpensLikeTheOpenButton)
{
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 4 && !d.Listing(); }));

    // A name that names nothing: Enter does nothing.
    Type(d, "nothing.htm");
    QTest::keyClick(d.EFile, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.FAccepted);

    // On a selected folder it enters the folder; on a selected file it accepts the file.
    d.LV->setFocus();
    Select(d, "sub");
    QTest::keyClick(d.LV, Qt::Key_Return);
    EXPECT_EQ(d.FCurrentDir, f.sub);
    EXPECT_TRUE(d.isVisible());
    Select(d, "page.htm");
    QTest::keyClick(d.LV, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(d.FAccepted);
    EXPECT_EQ(d.FChosenName, "page.htm");
    EXPECT_FALSE(d.isVisible());

    // In the name box it accepts the typed file.
    d.FCurrentDir = f.app;
    d.LV->ClearEntries();
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 4 && !d.Listing(); }));
    Type(d, "sub\\page.htm");
    QTest::keyClick(d.EFile, Qt::Key_Return);
    EXPECT_TRUE(d.FAccepted);
    EXPECT_EQ(d.FChosenName, "sub\\page.htm");
    EXPECT_FALSE(d.isVisible());

    // On the focused Cancel button it cancels.
    d.LV->ClearEntries();
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 4 && !d.Listing(); }));
    Type(d, "index.htm");
    d.btcancel->setFocus();
    QTest::keyClick(d.btcancel, Qt::Key_Return);
    EXPECT_FALSE(d.FAccepted);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(FrOpen, ANameWithABackslashIsNotOffered)
{
    // Documents would read "we\ird.htm" back as the file ird.htm in the folder we.
    f.tmp.Write("app/we\\ird.htm", "literal");
    f.tmp.Write("app/we/ird.htm", "other");
    f.tmp.MakeDir("app/back\\slash");
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 7 && !d.Listing(); }));

    for (const char* name : {"we\\ird.htm", "back\\slash"}) {
        zt_test::ScriptedDialogs dialogs;
        Select(d, name);
        EXPECT_EQ(d.EFile->text().toStdString(), name);
        EXPECT_FALSE(d.BtOpen->isEnabled()) << name;
        EXPECT_FALSE(d.Open1->Enabled()) << name;
        EXPECT_TRUE(d.Execute1->Enabled()) << name;
        QTest::keyClick(d.LV, Qt::Key_Return);
        EXPECT_TRUE(dialogs.Asked().empty()) << name;
        // A double-click tells why it cannot be chosen, and changes nothing.
        dialogs.Box(ui::mrOK);
        d.LVDblClick();
        ASSERT_EQ(dialogs.Asked().size(), 1u) << name;
        EXPECT_EQ(dialogs.Asked()[0].text,
                  "\"" + std::string(name) + "\" cannot be chosen: a name with \"\\\" would be read back as a path.");
        EXPECT_FALSE(d.FAccepted) << name;
        EXPECT_EQ(d.FCurrentDir, f.app) << name;
        EXPECT_TRUE(d.isVisible()) << name;
    }

    // Another entry is offered again.
    Select(d, "index.htm");
    EXPECT_TRUE(d.BtOpen->isEnabled());
    EXPECT_TRUE(d.Open1->Enabled());
}

TEST_F(FrOpenOnABigFolder, EveryEntryHasItsPlaceAndLongNamesAreWhole)
{
    const std::string longName = "a page whose name is much longer than the names around it, " + std::string(40, 'x') + ".htm";
    f.tmp.Write("app/big/" + longName, "");
    d.FCurrentDir = f.big;
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == BigFolder::kFiles + 2 && !d.Listing(); }));
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < d.LV->Count(); ++i) {
        const QRect r = d.LV->visualItemRect(d.LV->item(i));
        ASSERT_TRUE(r.isValid()) << d.LV->Caption(i);
        places.insert({r.x(), r.y()});
        if (d.LV->Caption(i) == longName) {
            const int text = d.LV->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
            EXPECT_GE(r.width(), text + d.LV->iconSize().width());
        }
    }
    EXPECT_EQ(places.size(), static_cast<size_t>(d.LV->Count()));   // none on top of another
}

// Whether every entry of the list has a place of its own, none on top of another.
bool EveryEntryPlaced(const TFrOpen& d)
{
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < d.LV->Count(); ++i) {
        const QRect r = d.LV->visualItemRect(d.LV->item(i));
        if (!r.isValid()) return false;
        places.insert({r.x(), r.y()});
    }
    return places.size() == static_cast<size_t>(d.LV->Count());
}

TEST_F(FrOpenOnABigFolder, AListingLaysTheListOutOnceNotOncePerEntry)
{
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 5 && !d.Listing() && EveryEntryPlaced(d); }));
    // The dialog opened again on the big folder: the list on the screen would lay itself out
    // at every entry it gets.
    d.FCurrentDir = f.big;
    const int before = d.LV->LayoutPasses();
    d.FormActivate();
    ASSERT_EQ(d.LV->Count(), BigFolder::kFiles + 1);
    ASSERT_TRUE(WaitFor([&] { return d.LV->LayoutPasses() > before && EveryEntryPlaced(d); }));
    QApplication::processEvents();
    // One pass for the entries, and one more as the list's scroll bar comes up.
    EXPECT_LE(d.LV->LayoutPasses() - before, 2);
}

TEST_F(FrOpenOnABigFolder, AListingThatFailsLeavesTheListWorking)
{
    d.FCurrentDir = f.big;
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == BigFolder::kFiles + 1 && !d.Listing(); }));
    // The listing fails part-way: a handler of the list's entries throws at the 50th.
    int added = 0;
    const auto failing = QObject::connect(d.LV->model(), &QAbstractItemModel::rowsInserted, [&] {
        if (++added == 50) throw std::runtime_error("listing failed");
    });
    EXPECT_THROW(d.Refresh1Click(), std::runtime_error);
    QObject::disconnect(failing);
    EXPECT_FALSE(d.Listing());
    EXPECT_FALSE(d.LV->Updating());

    // The next listing fills the list, and the list lays its entries out.
    const int before = d.LV->LayoutPasses();
    d.Refresh1Click();
    EXPECT_EQ(d.LV->Count(), BigFolder::kFiles + 1);
    EXPECT_TRUE(d.PSearch->isHidden());
    EXPECT_TRUE(WaitFor([&] { return d.LV->LayoutPasses() > before && EveryEntryPlaced(d); }));
}

TEST_F(FrOpen, InPlaceEditingIsRefused)
{
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 4; }));
    Select(d, "index.htm");
    d.LV->editItem(d.LV->currentItem());
    QTest::keyClick(d.LV, Qt::Key_F2);
    EXPECT_TRUE(d.LV->findChildren<QLineEdit*>().isEmpty());   // no editor opened
    EXPECT_EQ(d.LV->Caption(3), "index.htm");
    bool allow = true;
    d.LVEditing(3, allow);
    EXPECT_FALSE(allow);
}

// Runs action from inside the events that the listing of the current folder processes,
// at its calls-th chance (one chance per listed entry), times times in a row.
void DuringListing(TFrOpen& d, int calls, int times, std::function<void()> action)
{
    auto* timer = new QTimer(&d);
    timer->setInterval(0);
    int seen = 0, done = 0;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (!d.Listing() || ++seen < calls) return;
        if (++done == times) timer->stop();
        action();
    });
    timer->start();
    d.FormActivate();
    timer->stop();
    delete timer;
}

TEST_F(FrOpenOnABigFolder, AListingAskedForDuringAListingStartsItOverInstead)
{
    d.FCurrentDir = f.big;
    int returnedEarly = 0;
    DuringListing(d, 5, 20, [&] {
        EXPECT_FALSE(d.PSearch->isHidden());   // the animation covers the dialog meanwhile
        EXPECT_TRUE(d.PAnimate->Active());
        d.Refresh1Click();   // F5 pressed again and again
        if (d.Listing() && d.LV->Count() < BigFolder::kFiles) ++returnedEarly;
    });
    EXPECT_EQ(returnedEarly, 20);   // no listing ran inside another one
    ASSERT_EQ(d.LV->Count(), BigFolder::kFiles + 1);
    EXPECT_EQ(Rows(d).front(), "sub/");
    EXPECT_EQ(Rows(d).back(), "f" + std::to_string(1000 + BigFolder::kFiles - 1) + ".htm");
    ExpectIconsPaired(d);
    EXPECT_FALSE(d.Listing());
    EXPECT_TRUE(d.PSearch->isHidden());
}

TEST_F(FrOpenOnABigFolder, EnteringAFolderDuringAListingListsThatFolder)
{
    d.FCurrentDir = f.big;
    DuringListing(d, 50, 1, [&] {
        Type(d, "sub");
        d.BtOpenClick();   // Enter on a typed folder while the big one is listed
    });
    EXPECT_EQ(d.FCurrentDir, f.big + "sub/");
    EXPECT_EQ(Text(d.CBDir), f.big + "sub/");
    EXPECT_EQ(Rows(d), (Strings{"inner.htm"}));
    ExpectIconsPaired(d);
    EXPECT_TRUE(d.SBUp->isEnabled());
    EXPECT_TRUE(d.PSearch->isHidden());

    // Up while a listing runs: the listing ends in the parent.
    d.FCurrentDir = f.big;
    DuringListing(d, 50, 1, [&] { d.SBUpClick(); });
    EXPECT_EQ(d.FCurrentDir, f.app);
    EXPECT_EQ(Rows(d), (Strings{"big/", "other/", "sub/", "about.htm", "index.htm"}));
    EXPECT_FALSE(d.SBUp->isEnabled());
}

TEST_F(FrOpenOnABigFolder, ClosingDuringAListingEndsTheListing)
{
    d.FCurrentDir = f.big;
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == BigFolder::kFiles + 1; }));
    DuringListing(d, 20, 1, [&] { d.btcancelClick(); });
    EXPECT_FALSE(d.Listing());
    EXPECT_LT(d.LV->Count(), BigFolder::kFiles);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.FAccepted);
}

// With ZENTREL_SHOT_DIR set, the dialog is shown in a sub-folder and its picture saved there
// (TFrOpen.png), with its popup menu (TFrOpen-popup.png) and once more while it lists
// (TFrOpen-listing.png).
TEST_F(FrOpenOnABigFolder, Screenshot)
{
    const char* shots = std::getenv("ZENTREL_SHOT_DIR");
    if (!shots) GTEST_SKIP() << "ZENTREL_SHOT_DIR not set";
    for (const char* name : {"contact.htm", "gallery.htm", "prices.htm", "welcome to the shop.htm"})
        f.tmp.Write(std::string("app/sub/") + name, "");
    d.FCurrentDir = f.sub;
    d.show();
    ASSERT_TRUE(WaitFor([&] { return d.LV->Count() == 6 && d.PSearch->isHidden(); }));
    Select(d, "prices.htm");
    QTest::qWait(1500);   // time for a picture of the whole screen as well
    EXPECT_TRUE(d.grab().save(QString(shots) + "/TFrOpen.png"));

    const QPoint at = d.LV->visualItemRect(d.LV->currentItem()).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, d.LV->viewport()->mapToGlobal(at));
    QApplication::sendEvent(d.LV->viewport(), &menuEvent);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::qWait(200);
    EXPECT_TRUE(QApplication::activePopupWidget()->grab().save(QString(shots) + "/TFrOpen-popup.png"));
    QApplication::activePopupWidget()->close();

    d.FCurrentDir = f.big;
    DuringListing(d, 100, 1, [&] {
        QTest::qWait(400);
        EXPECT_TRUE(d.grab().save(QString(shots) + "/TFrOpen-listing.png"));
    });
}

} // namespace
