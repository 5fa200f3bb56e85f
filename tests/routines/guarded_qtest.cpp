// The guarded call in a program whose application object is a plain QApplication (as in most
// tests): the default box shows what a handler let escape.
#include "platform/rtl/Exceptions.h"
#include "platform/ui/GuardedCall.h"
#include "tests/support/ScriptedDialogs.h"

#include <QButtonGroup>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using zt_test::ScriptedDialogs;

TEST(GuardedCall, WithoutTheProgramsApplicationObjectTheDefaultBoxShowsTheError)
{
    // Each case pairs a thrown value with the text its box must show.
    struct Case {
        std::function<void()> fail;
        std::string shown;
    };
    const Case cases[] = {
        {[] { throw rtl::EFOpenError("Cannot open file menu.dat"); }, "Cannot open file menu.dat"},
        {[] { throw rtl::EConvertError(""); }, "EConvertError"},
        {[] { throw 42; }, "Unknown exception"},
    };
    for (const Case& c : cases) {
        // A fresh script for each case gives one OK answer and an empty record of boxes.
        ScriptedDialogs script;
        script.Box(ui::mrOK);
        QPushButton button;
        bool after = false;
        // The guarded slot is connected first, and the second connection checks that the exception
        // did not stop later slots of the same signal.
        QObject::connect(&button, &QPushButton::clicked, &button, ui::Guarded(&button, c.fail));
        QObject::connect(&button, &QPushButton::clicked, &button, [&] { after = true; });
        // click() emits clicked before it returns, so the box has already been asked for when the
        // checks run.
        button.click();
        ASSERT_EQ(script.Asked().size(), 1u) << c.shown;
        EXPECT_EQ(script.Asked()[0].text, c.shown);
        EXPECT_EQ(script.Asked()[0].icon, ui::BoxIcon::Error);
        EXPECT_TRUE(after) << c.shown;
    }
}

TEST(GuardedCall, TheHandlerGetsTheSignalsArguments)
{
    QButtonGroup group;
    QPushButton first, second;
    first.setCheckable(true);
    second.setCheckable(true);
    group.addButton(&first, 4);
    group.addButton(&second, 9);
    std::vector<std::pair<int, bool>> toggled;
    QObject::connect(&group, &QButtonGroup::idToggled, &group,
                     ui::Guarded(&group, [&](int id, bool on) { toggled.emplace_back(id, on); }));
    first.click();
    second.click();
    // Clicking second makes the exclusive group uncheck first, and that toggle is reported before
    // second's own.
    EXPECT_EQ(toggled, (std::vector<std::pair<int, bool>>{{4, true}, {4, false}, {9, true}}));
}

} // namespace
