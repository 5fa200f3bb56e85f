// The scripted dialogs backend that the other tests rely on: answers in order, records what
// was asked, and fails on a box nobody expected.
#include "tests/support/ScriptedDialogs.h"

#include <QDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using zt_test::ScriptedDialogs;

TEST(ScriptedDialogs, AnswersInOrderAndRecords)
{
    ScriptedDialogs d;
    // The three answers are queued in the order the calls below make them; the modal answer looks
    // at the form and returns 1 only for the 70-pixel width set below.
    d.Box(ui::mrYes).Input(true, "secret").Modal([](QDialog& f) { return f.width() == 70 ? 1 : 0; });
    // Constructing d is enough to make it the backend that ui::Dialogs() returns.
    EXPECT_EQ(&ui::Dialogs(), &d);
    EXPECT_EQ(ui::Dialogs().MessageBox("Delete?", "Conf", ui::BoxIcon::Question, ui::BoxButtons::YesNo), ui::mrYes);
    std::string value = "x";
    EXPECT_TRUE(ui::Dialogs().InputQuery("Password", "Enter:", value, true));
    EXPECT_EQ(value, "secret");
    QDialog form;
    form.setWindowTitle("Form");
    form.resize(70, 40);
    EXPECT_EQ(ui::Dialogs().ShowModal(form), 1);
    ASSERT_EQ(d.Asked().size(), 3u);
    EXPECT_EQ(d.Asked()[0].text, "Delete?");
    EXPECT_TRUE(d.Asked()[1].masked);
    // The recorded value is the one passed in, "x", not the scripted "secret" that replaced it.
    EXPECT_EQ(d.Asked()[1].value, "x");
    EXPECT_EQ(d.Asked()[2].caption, "Form");
    EXPECT_EQ(d.Asked()[2].formHeight, 40);
}

TEST(ScriptedDialogs, FailsOnUnexpectedAndUnusedAnswers)
{
    // The box is asked with no answer queued, so the failure must be reported inside the block and
    // matched by that substring.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            ui::Dialogs().MessageBox("Surprise", "", ui::BoxIcon::None, ui::BoxButtons::OK);
        },
        "unexpected message box");
    // The queued answer is for a folder picker, but an input query is asked, so the kinds do not
    // match.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.Folder(true, "/tmp");
            std::string v;
            ui::Dialogs().InputQuery("c", "p", v, false);
        },
        "next answer is for a folder picker");
    // Nothing is asked, so the unused answer can only be reported when d goes out of scope at the
    // end of the block.
    EXPECT_NONFATAL_FAILURE({ ScriptedDialogs d; d.Box(ui::mrOK); }, "not used");
}
