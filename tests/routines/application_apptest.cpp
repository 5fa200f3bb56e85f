// The application object's tests run in a program of their own: they need the one
// application object to be a TApplication.
#include "common/UMain_Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MessageSink.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedCall.h"
#include "tests/support/ScriptedDialogs.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

using zt_test::ScriptedDialogs;

// A control whose handler fails, as an event handler of a form might.
class FailingWidget : public QPushButton {
public:
    // Each test sets this, and event() calls it on a User event, so a throw from it escapes from
    // inside Qt's event delivery.
    std::function<void()> fail;

protected:
    bool event(QEvent* e) override
    {
        // Only QEvent::User triggers fail; every event, that one included, still goes on to the
        // button's own handling.
        if (e->type() == QEvent::User) fail();
        return QPushButton::event(e);
    }
};

// Runs the event loop until the posted work and a final quit have run.
void RunLoop()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    // exec blocks until the quit timer runs; the tests below check that exceptions from the queued
    // work do not end it early.
    QCoreApplication::exec();
}

class Application : public ::testing::Test {
protected:
    // The error boxes take this display name as their caption, which is why the tests expect
    // "ZTBrowser".
    void SetUp() override { QApplication::setApplicationDisplayName("ZTBrowser"); }
    // Clearing the handler keeps a test's lambda, which captures that test's locals by reference,
    // from being called after the test has returned.
    void TearDown() override { ui::TApplication::Instance()->SetOnException({}); }
};

TEST_F(Application, AnExceptionInAHandlerReachesTheProgramsHandlerAndTheLoopGoesOn)
{
    std::vector<std::string> caught;
    QObject* sender = nullptr;
    // Records each message and the object reported with it, in the order they arrive.
    ui::TApplication::Instance()->SetOnException([&](QObject* s, const std::exception& e) {
        caught.push_back(e.what());
        sender = s;
    });
    FailingWidget widget;
    widget.fail = [] { throw rtl::EFOpenError("Cannot open file menu.dat"); };
    bool after = false;
    // The posted event is expected to reach the widget before the zero timers fire, which gives
    // the order checked below.
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("timer failed"); });
    QTimer::singleShot(0, qApp, [&] { after = true; });
    RunLoop();
    // Both exceptions reached the handler in order, and the last timer still ran, so neither one
    // stopped the loop.
    EXPECT_EQ(caught, (std::vector<std::string>{"Cannot open file menu.dat", "timer failed"}));
    EXPECT_TRUE(after);
}

// A click as the user makes it: press and release reach the button through the application
// object, and the clicked handler fails the way Open fails on a damaged document.
TEST_F(Application, AnExceptionFromAClickedHandlerShowsTheBoxAndQtFinishesTheClick)
{
    ScriptedDialogs script;
    // One scripted OK answer for each of the two clicks.
    script.Box(ui::mrOK).Box(ui::mrOK);
    QWidget window;
    auto* button = new QPushButton("Open", &window);
    QObject::connect(button, &QPushButton::clicked, &window,
                     ui::Guarded(&window, [] { throw rtl::EFOpenError("Cannot open file a.ztb"); }));
    // Qt's own work after the handler: a button group hears of the click once the handler is done.
    QButtonGroup group;
    // The group hears of a click only after the clicked handlers return, so its count shows that
    // Qt finished each click despite the throw.
    group.addButton(button, 1);
    int groupClicks = 0;
    QObject::connect(&group, &QButtonGroup::idClicked, &window, [&](int) { ++groupClicks; });
    window.show();

    // mouseClick sends a real press and release through the application object, unlike
    // QAbstractButton::click.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);

    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked()[0].text, "Cannot open file a.ztb");
    EXPECT_EQ(script.Asked()[0].icon, ui::BoxIcon::Error);
    EXPECT_EQ(script.Asked()[0].caption, "ZTBrowser");
    EXPECT_EQ(groupClicks, 2);
    // The failed handler did not leave the button stuck down.
    EXPECT_FALSE(button->isDown());
}

TEST_F(Application, TheDefaultHandlerShowsTheMessageOrTheClassName)
{
    ScriptedDialogs script;
    // One answer for each of the four thrown values.
    script.Box(ui::mrOK).Box(ui::mrOK).Box(ui::mrOK).Box(ui::mrOK);
    QTimer::singleShot(0, qApp, [] { throw rtl::EReadError("Stream read error"); });
    // With an empty message the box shows the exception's class name instead.
    QTimer::singleShot(0, qApp, [] { throw rtl::EConvertError(""); });
    QTimer::singleShot(0, qApp, [] { throw std::logic_error(""); });
    // An int is no std::exception, so the box falls back to a fixed text.
    QTimer::singleShot(0, qApp, [] { throw 42; });
    RunLoop();
    const auto& asked = script.Asked();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].text, "Stream read error");
    EXPECT_EQ(asked[0].caption, "ZTBrowser");
    EXPECT_EQ(asked[0].icon, ui::BoxIcon::Error);
    EXPECT_EQ(asked[0].buttons, ui::BoxButtons::OK);
    EXPECT_EQ(asked[1].text, "EConvertError");
    EXPECT_EQ(asked[2].text, "std::logic_error");
    EXPECT_EQ(asked[3].text, "Unknown exception");
}

TEST_F(Application, AppExceptionShowsEveryExceptionInAnErrorBox)
{
    ScriptedDialogs script;
    script.Box(ui::mrOK).Box(ui::mrOK);
    // With AppException as the program's handler, each exception gets an error box, and an empty
    // message again gives the class name.
    ui::TApplication::Instance()->SetOnException(&TUMessages::AppException);
    QTimer::singleShot(0, qApp, [] { throw rtl::EPackError("The document is damaged"); });
    QTimer::singleShot(0, qApp, [] { throw rtl::EListError(""); });
    RunLoop();
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked()[0].text, "The document is damaged");
    EXPECT_EQ(script.Asked()[0].icon, ui::BoxIcon::Error);
    EXPECT_EQ(script.Asked()[0].caption, "ZTBrowser");
    EXPECT_EQ(script.Asked()[1].text, "EListError");
}

TEST_F(Application, AFailingHandlerDoesNotEndTheLoop)
{
    // The handler itself throws, so the loop has to survive a failure inside its own exception
    // handler.
    ui::TApplication::Instance()->SetOnException([](QObject*, const std::exception&) { throw std::runtime_error("again"); });
    bool after = false;
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("first"); });
    QTimer::singleShot(0, qApp, [&] { after = true; });
    // stderr is captured to check that the message of the first exception is still reported there.
    testing::internal::CaptureStderr();
    RunLoop();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(after);
    EXPECT_NE(err.find("first"), std::string::npos);
}

TEST_F(Application, StatusTipsBecomeTheApplicationsHint)
{
    auto* app = ui::TApplication::Instance();
    int changes = 0;
    // HintChanged is counted to show that repeating an unchanged tip emits no signal.
    QObject::connect(app, &ui::TApplication::HintChanged, app, [&] { ++changes; });
    QPushButton button;
    QStatusTipEvent tip("Back");
    QCoreApplication::sendEvent(&button, &tip);
    EXPECT_EQ(app->Hint(), "Back");
    QStatusTipEvent same("Back");
    // The same tip again leaves the hint as it was, so three tip events yield only two changes.
    QCoreApplication::sendEvent(&button, &same);
    QStatusTipEvent none("");
    QCoreApplication::sendEvent(&button, &none);
    EXPECT_EQ(app->Hint(), "");
    EXPECT_EQ(changes, 2);
    // The lambda captures a local, and the application object outlives this test.
    QObject::disconnect(app, &ui::TApplication::HintChanged, app, nullptr);
}

TEST_F(Application, CoreMessagesShowRealBoxesThroughTheDialogs)
{
    ScriptedDialogs script;
    script.Box(ui::mrYes).Box(ui::mrOK);
    // Routes rtl's message boxes through the dialogs object, so the scripted answers apply to
    // them.
    ui::InstallDialogMessageSink();
    // This box has an empty caption, and it shows the application's display name, as the first
    // recorded caption confirms.
    EXPECT_EQ(rtl::ShowMessageBox("Remove it?", "", rtl::mbYesNo | rtl::mbIconQuestion), ui::mrYes);
    rtl::ShowMessageBox("Done", "Install", rtl::mbOK | rtl::mbIconInformation);
    // Resetting the sink keeps later tests from reaching the dialogs this test installed.
    rtl::SetMessageSink({});
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked()[0].caption, "ZTBrowser");
    EXPECT_EQ(script.Asked()[0].icon, ui::BoxIcon::Question);
    EXPECT_EQ(script.Asked()[0].buttons, ui::BoxButtons::YesNo);
    EXPECT_EQ(script.Asked()[1].caption, "Install");
    EXPECT_EQ(script.Asked()[1].icon, ui::BoxIcon::Information);
    EXPECT_EQ(script.Asked()[1].buttons, ui::BoxButtons::OK);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the tests run without a display; a value the caller has already
    // set is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The single application object is built before RUN_ALL_TESTS and lives until it returns, and
    // each test reaches it through Instance().
    ui::TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
