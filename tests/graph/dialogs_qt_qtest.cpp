// The Qt dialogs backend: English button texts in a fixed order, the answer of Esc, plain
// texts, a masked input box, the file pickers' filters.
#include "platform/ui/Dialogs.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs fn on the modal widget once it is up.
template <class Fn>
void WhenModal(Fn fn)
{
    // The zero-delay timer runs once the event loop turns, which is inside the modal exec of the
    // dialog call made just after WhenModal. If no modal widget is up yet, the check queues itself
    // again. So WhenModal must be called before the blocking dialog call, and fn runs once, on the
    // first modal widget found.
    QTimer::singleShot(0, [fn]() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            WhenModal(fn);
            return;
        }
        fn(w);
    });
}

void PressEscape(QWidget* w)
{
    // Only the key press is sent, straight to the given widget. A QMessageBox answers Escape with
    // its escape button's result.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The style of a desktop that lays dialog buttons out its own way.
class ButtonLayoutStyle : public QProxyStyle {
public:
    // Fusion is the base style. Only SH_DialogButtonLayout is answered with the chosen layout, so
    // QDialogButtonBox arranges buttons as that desktop would while every other hint stays
    // Fusion's.
    explicit ButtonLayoutStyle(int layout) : QProxyStyle(QStyleFactory::create("Fusion")), layout_(layout) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout) return layout_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int layout_;
};

// The buttons of a box, left to right.
std::vector<QAbstractButton*> LeftToRight(QMessageBox* box)
{
    // The order of buttons() is not relied on. Each button's origin is mapped into the box's
    // coordinates and the buttons are sorted by x.
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : box->buttons()) buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(),
              [box](QAbstractButton* a, QAbstractButton* b) { return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x(); });
    return buttons;
}

} // namespace

TEST(QtDialogs, MessageBoxButtonsAndEscape)
{
    // Texts include the '&' mnemonic marks as Qt returns them. onEscape is the result Escape must
    // give: mrNo for Yes/No, which has no Cancel, and mrOK for a lone OK.
    struct Case { ui::BoxButtons buttons; std::vector<std::string> texts; int onEscape; };
    const Case cases[] = {
        {ui::BoxButtons::OK, {"OK"}, ui::mrOK},
        {ui::BoxButtons::YesNo, {"&Yes", "&No"}, ui::mrNo},
        {ui::BoxButtons::YesNoCancel, {"&Yes", "&No", "Cancel"}, ui::mrCancel},
        {ui::BoxButtons::OKCancel, {"OK", "Cancel"}, ui::mrCancel},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        std::string title;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle().toStdString();
            for (QAbstractButton* b : box->buttons()) seen.push_back(b->text().toStdString());
            PressEscape(box);
        });
        // MessageBox blocks until the queued callback presses Escape, so its return value is that
        // answer.
        EXPECT_EQ(ui::Dialogs().MessageBox("Text", "Caption", ui::BoxIcon::Question, c.buttons), c.onEscape);
        // Both lists are sorted because only the set of texts is checked here. Their order is
        // checked in the layout test below.
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(title, "Caption");
    }
}

// Enter goes to the button that has the focus when the box comes up, as a user's key does: the
// default button, the first unless the caller names another.
TEST(QtDialogs, EnterPressesTheDefaultButton)
{
    // A named value of 0 means the caller names no default button.
    struct Case { ui::BoxButtons buttons; int named; int onEnter; };
    const Case cases[] = {
        {ui::BoxButtons::YesNo, 0, ui::mrYes},
        {ui::BoxButtons::YesNo, ui::mrNo, ui::mrNo},
        {ui::BoxButtons::YesNo, ui::mrCancel, ui::mrYes},   // a button the box has not
        {ui::BoxButtons::YesNoCancel, 0, ui::mrYes},
        {ui::BoxButtons::OKCancel, 0, ui::mrOK},
        {ui::BoxButtons::OK, 0, ui::mrOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.buttons)) + " naming " + std::to_string(c.named));
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            QWidget* focus = box->focusWidget();
            ASSERT_NE(focus, nullptr);
            // Enter is sent to the focused widget, so the test first requires that the focus sits
            // on the default button.
            EXPECT_EQ(focus, static_cast<QWidget*>(box->defaultButton()));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // A press and a release are both sent, as a real key stroke would deliver them.
            QApplication::sendEvent(focus, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(focus, &release);
        });
        EXPECT_EQ(ui::Dialogs().MessageBox("Text", "Caption", ui::BoxIcon::Question, c.buttons, c.named), c.onEnter);
    }
}

TEST(QtDialogs, MessageBoxButtonsStandInTheirFixedOrderWhateverTheDesktopsLayout)
{
    // The style's name is kept so it can be rebuilt at the end and later tests run under the
    // original style.
    const QString oldStyle = QApplication::style()->name();
    struct Case { ui::BoxButtons buttons; std::vector<std::string> texts; std::vector<int> results; };
    const Case cases[] = {
        {ui::BoxButtons::YesNoCancel, {"&Yes", "&No", "Cancel"}, {ui::mrYes, ui::mrNo, ui::mrCancel}},
        {ui::BoxButtons::YesNo, {"&Yes", "&No"}, {ui::mrYes, ui::mrNo}},
        {ui::BoxButtons::OKCancel, {"OK", "Cancel"}, {ui::mrOK, ui::mrCancel}},
        {ui::BoxButtons::OK, {"OK"}, {ui::mrOK}},
    };
    const struct { const char* name; QDialogButtonBox::ButtonLayout layout; } desktops[] = {
        {"Windows", QDialogButtonBox::WinLayout}, {"Mac", QDialogButtonBox::MacLayout},
        {"KDE", QDialogButtonBox::KdeLayout}, {"GNOME", QDialogButtonBox::GnomeLayout},
        {"Android", QDialogButtonBox::AndroidLayout},
    };
    for (const auto& desktop : desktops) {
        // QApplication takes ownership of the new style object and replaces the previous one.
        QApplication::setStyle(new ButtonLayoutStyle(desktop.layout));
        for (const Case& c : cases) {
            // Each button in turn answers with its own code.
            for (size_t pick = 0; pick < c.texts.size(); ++pick) {
                std::string set;
                for (const auto& t : c.texts) set += t + " ";
                SCOPED_TRACE(std::string(desktop.name) + ": " + set + "- pressing " + c.texts[pick]);
                std::vector<std::string> seen;
                WhenModal([&](QWidget* w) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    ASSERT_NE(box, nullptr);
                    const auto buttons = LeftToRight(box);
                    for (QAbstractButton* b : buttons) seen.push_back(b->text().toStdString());
                    // If the box shows fewer buttons than expected, Escape closes it so the call
                    // returns. The comparison of seen then reports the mismatch.
                    if (pick < buttons.size()) buttons[pick]->click();
                    else PressEscape(box);
                });
                EXPECT_EQ(ui::Dialogs().MessageBox("Text", "Caption", ui::BoxIcon::Question, c.buttons), c.results[pick]);
                // Under every desktop layout the buttons must read in the case's order, left to
                // right.
                EXPECT_EQ(seen, c.texts);
            }
        }
    }
    QApplication::setStyle(oldStyle);
}

TEST(QtDialogs, MessageBoxTextsAreShownAsTyped)
{
    // The text holds HTML tags and an '&'. Shown verbatim in a plain-text label, it proves nothing
    // is rendered as rich text or taken as a mnemonic.
    const std::string text = "Cannot open <b>report</b>.ztb & <i>more</i>";
    bool plain = false;
    std::string shown, title;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle().toStdString();
        // Only a label whose text equals the input exactly counts. If none matches, shown stays
        // empty and the check after the call fails.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().toStdString() != text) continue;
            shown = text;
            plain = label->textFormat() == Qt::PlainText;
        }
        // Clicking the only button closes the box so MessageBox returns.
        box->buttons().front()->click();
    });
    ui::Dialogs().MessageBox(text, "<b>Caption</b>", ui::BoxIcon::Information, ui::BoxButtons::OK);
    EXPECT_EQ(shown, text);
    EXPECT_TRUE(plain);
    EXPECT_EQ(title, "<b>Caption</b>");
}

TEST(QtDialogs, InputQueryMasksAndReturnsTheTypedValue)
{
    bool masked = false;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        // The echo mode is read before any text is set, as the dialog came up for a masked query.
        masked = dlg->textEchoMode() == QLineEdit::Password;
        dlg->setTextValue("typed");
        dlg->accept();
    });
    std::string value = "old";
    EXPECT_TRUE(ui::Dialogs().InputQuery("Password", "Enter the password:", value, true));
    EXPECT_TRUE(masked);
    EXPECT_EQ(value, "typed");

    // Rejecting must make InputQuery return false and leave value as it was.
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    value = "kept";
    EXPECT_FALSE(ui::Dialogs().InputQuery("c", "p", value, false));
    EXPECT_EQ(value, "kept");
}

TEST(QtDialogs, FilePickersShowEachFilterOnceWithItsPatternsAndFilterByThem)
{
    zt_test::TempDir dir;
    // There is one file for each pattern the cases use, plus .png, which no filter accepts.
    for (const char* name : {"a.jpg", "b.jpeg", "c.bmp", "d.png", "e.ztb", "f.htm"}) dir.Write(name, "x");

    // The pickers' callers give descriptions with and without their patterns.
    struct Case {
        std::vector<ui::FileFilter> filters;
        std::vector<std::string> shown;
        std::vector<std::string> accepted;   // for the first filter, which is selected
    };
    // A description that already ends with its patterns is shown once, as given, and never with a
    // second pattern suffix. "HTML files" has none, so its patterns are appended with ';' shown as
    // a space: "HTML files (*.htm *.html)".
    const Case cases[] = {
        {{{"Zentrel Browser files (*.ztb)", "*.ztb"}}, {"Zentrel Browser files (*.ztb)"}, {"e.ztb"}},
        {{{"Zentrel Broweser files (*.ztb)", "*.ztb"}}, {"Zentrel Broweser files (*.ztb)"}, {"e.ztb"}},
        {{{"All (*.jpg;*.jpeg;*.bmp)", "*.jpg;*.jpeg;*.bmp"}}, {"All (*.jpg;*.jpeg;*.bmp)"}, {"a.jpg", "b.jpeg", "c.bmp"}},
        {{{"All (*.bmp)", "*.bmp"}}, {"All (*.bmp)"}, {"c.bmp"}},
        {{{"HTML files", "*.htm;*.html"}, {"All (*.bmp)", "*.bmp"}}, {"HTML files (*.htm *.html)", "All (*.bmp)"}, {"f.htm"}},
    };
    for (const bool save : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.shown.front() + (save ? " (save)" : " (open)"));
            std::vector<std::string> shown, accepted;
            WhenModal([&](QWidget* w) {
                auto* dlg = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dlg, nullptr);
                // The combo is found by its object name. The assertion therefore requires Qt's own
                // widget dialog rather than a native one.
                auto* types = dlg->findChild<QComboBox*>("fileTypeCombo");
                ASSERT_NE(types, nullptr);
                for (int i = 0; i < types->count(); ++i) shown.push_back(types->itemText(i).toStdString());
                // The files the selected filter shows (the others are hidden), once the
                // folder is read.
                auto* model = dlg->findChild<QFileSystemModel*>();
                ASSERT_NE(model, nullptr);
                const QModelIndex root = model->index(QString::fromStdString(dir.Path()));
                QElapsedTimer t;
                t.start();
                // QFileSystemModel reads the folder in the background. Events are pumped for up to
                // 5 seconds until at least as many rows as expected files appear, then once more
                // for 100 ms to let the rest arrive.
                while (t.elapsed() < 5000 && static_cast<size_t>(model->rowCount(root)) < c.accepted.size())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
                for (int row = 0; row < model->rowCount(root); ++row) {
                    const QModelIndex file = model->index(row, 0, root);
                    // Only enabled rows count as files the selected filter accepts.
                    if (model->flags(file).testFlag(Qt::ItemIsEnabled)) accepted.push_back(model->fileName(file).toStdString());
                }
                // Rejecting makes every picker call return false. What matters is what the
                // callback collected.
                dlg->reject();
            });
            std::string name;
            const bool chosen = save ? ui::Dialogs().SaveFile("Save As", c.filters, dir.Path(), name)
                                     : ui::Dialogs().OpenFile("Open", c.filters, dir.Path(), name);
            EXPECT_FALSE(chosen);
            EXPECT_EQ(shown, c.shown);
            std::sort(accepted.begin(), accepted.end());
            EXPECT_EQ(accepted, c.accepted);
        }
    }
}

TEST(QtDialogs, APickerGivenTheNameOfAFileItsFilterHidesStillListsOnlyTheFilesOfTheFilter)
{
    zt_test::TempDir dir;
    // notes.txt exists but does not match the only filter, *.ztb.
    for (const char* name : {"d.png", "e.ztb", "notes.txt"}) dir.Write(name, "x");
    const std::vector<ui::FileFilter> filters = {{"Zentrel Browser files (*.ztb)", "*.ztb"}};
    // The name given, and what the name box then holds.
    const std::pair<const char*, const char*> cases[] = {{"notes.txt", ""}, {"e.ztb", "e.ztb"}};
    for (const bool save : {false, true}) {
        for (const auto& [given, inBox] : cases) {
            SCOPED_TRACE(std::string(given) + (save ? " (save)" : " (open)"));
            std::vector<std::string> listed;
            std::string typed;
            WhenModal([&](QWidget* w) {
                auto* dlg = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dlg, nullptr);
                auto* model = dlg->findChild<QFileSystemModel*>();
                ASSERT_NE(model, nullptr);
                const QModelIndex root = model->index(QString::fromStdString(dir.Path()));
                QElapsedTimer t;
                t.start();
                while (t.elapsed() < 5000 && model->rowCount(root) < 1) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
                // Every row is collected whether enabled or not. So even when the hidden notes.txt
                // is the given name, the list must hold e.ztb alone.
                for (int row = 0; row < model->rowCount(root); ++row)
                    listed.push_back(model->fileName(model->index(row, 0, root)).toStdString());
                // If the dialog has no name box under that object name, typed stays empty.
                if (auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit")) typed = edit->text().toStdString();
                dlg->reject();
            });
            // The picker gets the full path of the given file as its starting name.
            std::string name = dir / given;
            const bool chosen = save ? ui::Dialogs().SaveFile("Save As", filters, dir.Path(), name)
                                     : ui::Dialogs().OpenFile("Open", filters, dir.Path(), name);
            EXPECT_FALSE(chosen);
            EXPECT_EQ(listed, std::vector<std::string>{"e.ztb"});
            // A given name the filter hides leaves the name box empty. A matching name, e.ztb, is
            // put in the box without its folder.
            EXPECT_EQ(typed, inBox);
        }
    }
}
