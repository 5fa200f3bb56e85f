/*
 * Tests TUMessages' boxes. Most tests answer through ScriptedDialogs, which records each box's
 * text, caption, icon and buttons. The kind word passed with a message chooses the icon and
 * caption, and the question boxes return the answer's code. The last test sets the dialogs to
 * nullptr so that real QMessageBoxes appear, and a polling timer reads and answers each one while
 * it is open. The fixture sets the display name that plain boxes use as caption and clears it
 * afterwards.
 */
#include "common/UMain_Messages.h"

#include "platform/ui/Application.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::BoxButtons;
using ui::BoxIcon;
using zt_test::ScriptedDialogs;

// The icon and caption that a kind word is expected to produce.
struct Shown {
    BoxIcon icon;
    std::string caption;
};

// Plain boxes take the application's display name as their caption.
const Shown kPlain{BoxIcon::None, "ZT Test"};
const Shown kInformation{BoxIcon::Information, "Information"};
const Shown kError{BoxIcon::Error, "Error"};
const Shown kWarning{BoxIcon::Warning, "Warning"};
const Shown kConfirm{BoxIcon::Question, "Confirm"};

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setApplicationDisplayName("ZT Test"); }
    void TearDown() override { QApplication::setApplicationDisplayName(QString()); }
};

// The kind is matched without regard to case, as part of a word, and the result depends on the
// box. "Conf" gives a plain message box but a confirm question, and a kind that matches nothing
// gives the plain box everywhere.
TEST_F(MessageBoxes, KindWordPicksTheLastTypeWordThatContainsIt)
{
    const struct {
        std::string kind;
        Shown msg, yesNo, yesNoCancel;
    } cases[] = {
        {"info", kInformation, kInformation, kInformation},
        {"INFO", kInformation, kInformation, kInformation},
        {"error", kError, kError, kError},
        {"Conf", kPlain, kConfirm, kConfirm},
        {"Confi", kPlain, kConfirm, kConfirm},
        {"r", kWarning, kConfirm, kConfirm},
        {"in", kWarning, kWarning, kWarning},
        {"o", kError, kConfirm, kConfirm},
        {"", kPlain, kPlain, kPlain},
        {"nothing", kPlain, kPlain, kPlain},
    };
    for (const auto& c : cases) {
        ScriptedDialogs script;
        // One answer for each of the three boxes, in the order they are shown.
        script.Box(ui::mrOK).Box(ui::mrYes).Box(ui::mrYes);
        TUMessages::Msg("text", c.kind);
        TUMessages::MsgYesNo("text", c.kind);
        TUMessages::MsgYesNoCancel("text", c.kind);
        const auto& asked = script.Asked();
        ASSERT_EQ(asked.size(), 3u);
        // The expected look for each box index: message, yes/no, then yes/no/cancel.
        const Shown* expected[] = {&c.msg, &c.yesNo, &c.yesNoCancel};
        const BoxButtons buttons[] = {BoxButtons::OK, BoxButtons::YesNo, BoxButtons::YesNoCancel};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(asked[i].icon, expected[i]->icon) << '"' << c.kind << "\" box " << i;
            EXPECT_EQ(asked[i].caption, expected[i]->caption) << '"' << c.kind << "\" box " << i;
            EXPECT_EQ(asked[i].buttons, buttons[i]);
            EXPECT_EQ(asked[i].text, "text");
        }
    }
}

TEST_F(MessageBoxes, ShowMsgIsAPlainBoxWithTheApplicationTitle)
{
    ScriptedDialogs script;
    script.Box(ui::mrOK);
    TUMessages::ShowMsg("Saved.");
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Asked()[0].text, "Saved.");
    EXPECT_EQ(script.Asked()[0].caption, "ZT Test");
    EXPECT_EQ(script.Asked()[0].icon, BoxIcon::None);
    EXPECT_EQ(script.Asked()[0].buttons, BoxButtons::OK);
}

TEST_F(MessageBoxes, QuestionsReturnTheAnswersCode)
{
    ScriptedDialogs script;
    script.Box(ui::mrYes).Box(ui::mrNo).Box(ui::mrYes).Box(ui::mrNo).Box(ui::mrCancel);
    // Answers come back as codes: mrYes gives 6, mrNo gives 7 and mrCancel gives 2.
    EXPECT_EQ(TUMessages::MsgYesNo("Delete?", "conf"), 6);
    EXPECT_EQ(TUMessages::MsgYesNo("Delete?", "conf"), 7);
    EXPECT_EQ(TUMessages::MsgYesNoCancel("Save?", "Confi"), 6);
    EXPECT_EQ(TUMessages::MsgYesNoCancel("Save?", "Confi"), 7);
    EXPECT_EQ(TUMessages::MsgYesNoCancel("Save?", "Confi"), 2);
}

// The real Qt backend: a timer finds the open box, reads it and answers it.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string buttons;   // the button texts, sorted, joined by "|"
};

void AnswerNextBox(SeenBox& seen, std::function<void(QMessageBox&)> answer)
{
    // The timer lives on the heap and deletes itself once it has answered, because the box's modal
    // loop blocks the calling test until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks every 10 ms and does nothing until a visible message box is the active modal
        // widget.
        if (!box || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        // seen is reset before each reading, so no field keeps a value from an earlier box.
        seen = SeenBox{};
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        QStringList texts;
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        // The texts are sorted so the comparison does not depend on Qt's button order.
        texts.sort();
        seen.buttons = texts.join('|').toStdString();
        answer(*box);
    });
    timer->start(10);
}

void PressEscape(QMessageBox& box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

TEST_F(MessageBoxes, RealBoxesHaveEnglishButtonsAndEscapeAnswersNoOrCancel)
{
    // With no dialogs object the real boxes are used, and the previous object is kept to be
    // restored at the end.
    ui::IDialogs* previous = ui::SetDialogs(nullptr);
    SeenBox seen;

    AnswerNextBox(seen, PressEscape);
    // Escape on a yes/no box answers No, which is 7.
    EXPECT_EQ(TUMessages::MsgYesNo("Delete the entry?", "conf"), 7);
    EXPECT_EQ(seen.title.toStdString(), "Confirm");
    EXPECT_EQ(seen.text.toStdString(), "Delete the entry?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, "&No|&Yes");

    AnswerNextBox(seen, PressEscape);
    // With a Cancel button, Escape answers Cancel (2), and closing the box on the next call does
    // the same.
    EXPECT_EQ(TUMessages::MsgYesNoCancel("Save changes?", "Confi"), 2);
    EXPECT_EQ(seen.buttons, "&No|&Yes|Cancel");

    AnswerNextBox(seen, [](QMessageBox& box) { box.close(); });
    EXPECT_EQ(TUMessages::MsgYesNoCancel("Save changes?", "Confi"), 2);

    // Clicking the &Yes button makes the call return 6.
    AnswerNextBox(seen, [](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == "&Yes") b->click();
    });
    EXPECT_EQ(TUMessages::MsgYesNo("Go on?", "info"), 6);
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.title.toStdString(), "Information");

    AnswerNextBox(seen, PressEscape);
    // The error kind gives the critical icon and a single OK button, which Escape answers.
    TUMessages::Msg("Password wrong", "error");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, "OK");

    // Restores the earlier dialogs so that later tests use them again.
    ui::SetDialogs(previous);
}

} // namespace
