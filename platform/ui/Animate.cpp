/*
 * Animates the control's one clip. The constructor's timer fires every FrameInterval milliseconds
 * while active, and each tick steps frame_ through StartFrame..StopFrame, wrapping back to the
 * start. Every change of state or frame calls update. paintEvent draws a fixed folder and places
 * the magnifying glass at an angle taken from frame_.
 */
#include "platform/ui/Animate.h"

#include "platform/ui/GuardedCall.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr int kClipWidth = 144;
constexpr int kClipHeight = 90;
constexpr double kScale = 1.5;   // the picture is drawn on a 96 x 60 grid
} // namespace

TAnimate::TAnimate(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    timer_->setInterval(FrameInterval());
    QObject::connect(timer_, &QTimer::timeout, this, Guarded(this, [this] { NextFrame(); }));
}

void TAnimate::SetActive(bool on)
{
    // Setting the current state again does nothing, so activating an active control does not
    // restart it from StartFrame.
    if (on == active_) return;
    active_ = on;
    if (on) {
        frame_ = startFrame_;
        timer_->start();
    } else {
        timer_->stop();
    }
    update();
}

void TAnimate::SetFrames(int startFrame, int stopFrame)
{
    // Start is clamped first and then used as stop's lower bound. SetFrames(20, 5) therefore plays
    // frame 20 alone, and the shown frame is moved into the new range.
    startFrame_ = std::clamp(startFrame, 0, FrameCount() - 1);
    stopFrame_ = std::clamp(stopFrame, startFrame_, FrameCount() - 1);
    frame_ = std::clamp(frame_, startFrame_, stopFrame_);
    update();
}

void TAnimate::NextFrame()
{
    // Reaching StopFrame, or being past it, wraps to StartFrame: with 0..29, frame 29 goes to 0.
    frame_ = frame_ >= stopFrame_ ? startFrame_ : frame_ + 1;
    update();
}

QSize TAnimate::sizeHint() const { return {kClipWidth, kClipHeight}; }

void TAnimate::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Integer centring: a control smaller than the clip gets negative offsets and the picture is
    // cut at the edges.
    p.translate((width() - kClipWidth) / 2, (height() - kClipHeight) / 2);
    // The scale of 1.5 maps the 96 x 60 drawing grid onto the 144 x 90 clip.
    p.scale(kScale, kScale);

    // The folder: a tab and a body, in the middle of the clip.
    const QRectF body(26, 18, 44, 32);
    // Folder coordinates are in grid units; the body spans x 26..70 and y 18..50.
    QPainterPath tab;
    tab.addRoundedRect(QRectF(26, 13, 18, 8), 2, 2);
    p.setPen(QPen(QColor(0x9A, 0x74, 0x10), 1));
    p.setBrush(QColor(0xE0, 0xB0, 0x30));
    p.drawPath(tab);
    p.setBrush(QColor(0xF5, 0xCF, 0x55));
    p.drawRoundedRect(body, 2, 2);

    // The magnifying glass goes round the folder once per cycle of frames.
    const double angle = 2 * M_PI * frame_ / FrameCount();
    // Frame 0 gives angle 0, putting the glass at (70, 30), right of the grid's middle (48, 30).
    // Frame 15 gives half a turn, at (26, 30). The ellipse is 22 wide and 12 high.
    const QPointF centre(48 + 22 * std::cos(angle), 30 + 12 * std::sin(angle));
    const double r = 9;
    // The handle starts 0.7 r down and right of the centre, near the rim, and runs 8 units further
    // out.
    const QPointF handleFrom = centre + QPointF(r * 0.7, r * 0.7);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(handleFrom, handleFrom + QPointF(8, 8));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    p.setBrush(QColor(0xB8, 0xDC, 0xF8, 0xC0));
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(255, 255, 255, 0xD0), 1.5));
    // Qt angles are in sixteenths of a degree, so this is a 70-degree highlight arc starting at
    // 100 degrees.
    p.drawArc(QRectF(centre.x() - r + 3, centre.y() - r + 3, 2 * r - 6, 2 * r - 6), 100 * 16, 70 * 16);
}

} // namespace ui
