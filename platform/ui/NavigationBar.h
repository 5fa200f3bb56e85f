// The tool bar's pictures by index: 0 back, 1 forward, 2 stop, 3 refresh, 4 home; normal,
// disabled and hot (mouse over) states.
#pragma once
#include <QIcon>

namespace browser {

QIcon ToolbarIcon(int index);

} // namespace browser
