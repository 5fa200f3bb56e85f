// Message pumping: code that runs long inside a handler lets the window handle its pending
// messages, so other handlers run within it. Such code guards against being entered again
// and against its objects going away while the messages run.
#pragma once

namespace ui {

// Processes the application's pending events once (QCoreApplication::processEvents).
void ProcessMessages();

// Marks a routine as running for the guard's lifetime. Entered() tells whether the routine
// was already running when the guard was made (a nested call from a handler).
class TReentryGuard {
public:
    explicit TReentryGuard(bool& running) : running_(running), nested_(running) { running_ = true; }
    ~TReentryGuard()
    {
        if (!nested_) running_ = false;
    }
    TReentryGuard(const TReentryGuard&) = delete;
    TReentryGuard& operator=(const TReentryGuard&) = delete;
    bool Entered() const { return nested_; }

private:
    bool& running_;
    bool nested_;
};

} // namespace ui
