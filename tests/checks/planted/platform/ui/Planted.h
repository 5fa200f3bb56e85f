// A header with an inline connection of its own. Not built.
#pragma once
#include <QTimer>

inline void Later(QObject* o, std::function<void()> fn) { QTimer::singleShot(0, o, fn); }
