// The application's windows and the taskbar.
#pragma once

namespace win {

// Takes the program's windows off the taskbar: every top-level window becomes a tool
// window; the ones that were shown stay shown.
void HideApplicationFromTaskbar();

} // namespace win
