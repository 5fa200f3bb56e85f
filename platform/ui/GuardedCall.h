// The guarded call: where Qt calls a handler of ours (a signal's slot, a queued call, a
// timer), no exception may go back into Qt, whose own clean-up it would skip. The handler
// runs inside a catch, and what it lets escape is reported as the event loop would report it.
#pragma once
#include <QObject>

#include <concepts>
#include <exception>
#include <stdexcept>
#include <utility>

namespace ui {

// Hands an exception to the application's handler (TApplication::HandleException), or shows
// the default exception box when the application object is not a TApplication. Never throws.
void ReportException(QObject* sender, const std::exception& e) noexcept;

// Runs fn; an exception it throws is reported with sender and goes no further.
template <class Fn>
void GuardedCall(QObject* sender, Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        ReportException(sender, e);
    } catch (...) {
        ReportException(sender, std::runtime_error("Unknown exception"));
    }
}

// A handler for connect and the other calls that hand Qt a function: each call runs the
// handler through GuardedCall with the signal's arguments. Qt passes as many arguments as the
// handler takes.
template <class Fn>
class TGuardedSlot {
public:
    TGuardedSlot(QObject* sender, Fn fn) : sender_(sender), fn_(std::move(fn)) {}

    template <class... Args>
        requires std::invocable<Fn&, Args...>
    void operator()(Args&&... args)
    {
        GuardedCall(sender_, [&] { fn_(std::forward<Args>(args)...); });
    }

private:
    QObject* sender_;
    Fn fn_;
};

// connect(button, &QPushButton::clicked, this, ui::Guarded(this, [this] { BokClick(); }));
template <class Fn>
TGuardedSlot<std::decay_t<Fn>> Guarded(QObject* sender, Fn&& fn)
{
    return TGuardedSlot<std::decay_t<Fn>>(sender, std::forward<Fn>(fn));
}

} // namespace ui
