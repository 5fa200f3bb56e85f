/*
 * Runs pending events once, and does nothing before an application object exists.
 */
#include "platform/ui/Pump.h"

#include <QCoreApplication>

namespace ui {

void ProcessMessages()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace ui
