/*
 * Runs a frameless modal dialog whose single picture fills it. FitTo sets its size and position.
 * Activation or showing starts Timer1, and each close path (the timer's tick, a left click on the
 * picture, any key) disables the timer before closing.
 */
#include "browser/TFrSplash.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace browser {

namespace {
constexpr int kDesignedWidth = 428;
constexpr int kDesignedHeight = 317;
}

TFrSplash::TFrSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("FrSplash");
    setWindowTitle("Splash");
    setModal(true);
    // This is the designed size until FitTo sets the picture's size.
    setFixedSize(kDesignedWidth, kDesignedHeight);
    Image1 = new ui::TImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 105, 105);
    Image1->SetAutoSize(true);
    // The dialog watches the picture's mouse presses through eventFilter.
    Image1->installEventFilter(this);
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TFrSplash::FitTo(const ui::TPicture& picture, QWidget* over)
{
    Image1->SetPicture(picture);
    Image1->move(0, 0);
    // Example: a 600 x 400 picture fixes the dialog at 600 x 400; an empty one keeps 428 x 317.
    if (picture.Empty()) setFixedSize(kDesignedWidth, kDesignedHeight);
    else setFixedSize(picture.Width(), picture.Height());
    // With no screen at all the position stays as it is.
    QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFrSplash::FormActivate()
{
    Timer1.SetEnabled(true);
}

// A window manager may never activate a window without a border, so showing it starts the
// timer as well.
void TFrSplash::FormShow()
{
    Timer1.SetEnabled(true);
}

void TFrSplash::Timer1Timer()
{
    Timer1.SetEnabled(false);
    close();
}

void TFrSplash::Image1Click()
{
    Timer1.SetEnabled(false);
    close();
}

void TFrSplash::FormKeyDown(int)
{
    Image1Click();
}

void TFrSplash::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only gaining activation starts the timer.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFrSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrSplash::keyPressEvent(QKeyEvent* event)
{
    // The key code is ignored, and QDialog's own key handling is skipped.
    FormKeyDown(event->key());
}

bool TFrSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image1Click();
        // Returning true consumes the press; other buttons and events go on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace browser
