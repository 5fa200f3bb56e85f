// A timer after the class library's: while enabled it calls OnTimer every Interval
// milliseconds on the window thread. A handler that switches the timer off makes it one-shot.
// Enabling it (again) starts a fresh interval only when it was off.
#pragma once
#include <functional>
#include <memory>

class QTimer;

namespace ui {

class TTimer {
public:
    explicit TTimer(int intervalMs = 1000, bool enabled = true);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    std::function<void()> OnTimer;

private:
    void Update();
    std::unique_ptr<QTimer> timer_;
    int interval_;
    bool enabled_;
};

} // namespace ui
