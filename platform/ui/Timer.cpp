/*
 * TTimer owns a QTimer that runs only while it is enabled, its interval is above 0 and an
 * application object exists; Update applies these, and a timeout runs OnTimer only while still
 * enabled.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/GuardedCall.h"

#include <QCoreApplication>
#include <QTimer>

namespace ui {

TTimer::TTimer(int intervalMs, bool enabled) : timer_(std::make_unique<QTimer>()), interval_(intervalMs), enabled_(enabled)
{
    QObject::connect(timer_.get(), &QTimer::timeout, Guarded(timer_.get(), [this]() {
        if (enabled_ && OnTimer) OnTimer();
    }));
    Update();
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int ms)
{
    if (ms == interval_) return;
    interval_ = ms;
    // Only a running timer takes the new interval at once, restarting its count.
    if (timer_->isActive()) timer_->start(interval_);
}

void TTimer::SetEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    Update();
}

void TTimer::Update()
{
    // Without an application object there is no event loop to run a timer.
    if (enabled_ && interval_ > 0 && QCoreApplication::instance()) timer_->start(interval_);
    else timer_->stop();
}

} // namespace ui
