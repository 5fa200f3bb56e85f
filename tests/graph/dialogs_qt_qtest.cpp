// The Qt dialogs backend: English button texts, the answer of Esc, a masked input box.
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs fn on the modal widget once it is up.
template <class Fn>
void WhenModal(Fn fn)
{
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
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST(QtDialogs, MessageBoxButtonsAndEscape)
{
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
        EXPECT_EQ(ui::Dialogs().MessageBox("Text", "Caption", ui::BoxIcon::Question, c.buttons), c.onEscape);
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(title, "Caption");
    }
}

TEST(QtDialogs, InputQueryMasksAndReturnsTheTypedValue)
{
    bool masked = false;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        masked = dlg->textEchoMode() == QLineEdit::Password;
        dlg->setTextValue("typed");
        dlg->accept();
    });
    std::string value = "old";
    EXPECT_TRUE(ui::Dialogs().InputQuery("Password", "Enter the password:", value, true));
    EXPECT_TRUE(masked);
    EXPECT_EQ(value, "typed");

    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    value = "kept";
    EXPECT_FALSE(ui::Dialogs().InputQuery("c", "p", value, false));
    EXPECT_EQ(value, "kept");
}
