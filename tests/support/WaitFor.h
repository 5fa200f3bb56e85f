// Runs the event loop until a condition holds or a time is up.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace zt_test {

template <class Pred>
bool WaitFor(Pred pred, int timeoutMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Lets the event loop run for a while.
inline void Pump(int ms)
{
    WaitFor([] { return false; }, ms);
}

} // namespace zt_test
