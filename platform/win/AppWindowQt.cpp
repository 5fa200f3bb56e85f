/*
 * Adds Qt::Tool to the flags of each top-level widget except popups, tooltips, the desktop and
 * existing tools; since setWindowFlags hides a widget, the visible ones are shown again.
 */
#include "platform/win/AppWindowQt.h"

#include <QApplication>
#include <QWidget>

namespace win {

void HideApplicationFromTaskbar()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        Qt::WindowFlags flags = w->windowFlags();
        Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::Tool) continue;
        bool shown = w->isVisible();
        w->setWindowFlags(flags | Qt::Tool);   // hides the window
        if (shown) w->show();
    }
}

} // namespace win
