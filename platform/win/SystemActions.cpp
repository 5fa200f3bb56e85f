/*
 * Maps action numbers to command lines and runs them through the installed launcher. The backend
 * behind SystemActions() can be swapped by SetSystemActions, so a test backend receives the
 * numbers instead.
 */
#include "platform/win/SystemActions.h"

#include "platform/rtl/Installable.h"

#include <cstdlib>

#include "platform/win/Launcher.h"

namespace win {

namespace {

std::string SessionId()
{
    const char* id = std::getenv("XDG_SESSION_ID");
    // An unset or empty XDG_SESSION_ID falls back on the name "self".
    return id && *id ? id : "self";
}
} // namespace

std::vector<std::string> SystemActionCommand(uint32_t action)
{
    switch (action) {
    case 0:
    case 3:
    case 5: return {"loginctl", "terminate-session", SessionId()};
    case 1:
    case 4: return {"systemctl", "poweroff"};
    case 2: return {"systemctl", "reboot"};
    case 6: return {"xset", "dpms", "force", "off"};
    case 7: return {"xset", "dpms", "force", "on"};
    case 8: return {"eject"};
    case 9: return {"eject", "-t"};
    default: return {};
    }
}

bool SystemActionWaits(uint32_t action) { return action == 8 || action == 9; }

void LauncherSystemActions::Perform(uint32_t action)
{
    std::vector<std::string> argv = SystemActionCommand(action);
    if (argv.empty()) return;
    // The door commands are run and waited for, with their output not captured. The others are
    // only started. Neither result is looked at.
    if (SystemActionWaits(action)) Launcher().Run(argv, nullptr);
    else Launcher().Start(argv, "");
}

// Returns whichever backend TInstallable currently holds, the one SetSystemActions replaces.
ISystemActions& SystemActions() { return rtl::TInstallable<ISystemActions, LauncherSystemActions>::Get(); }

ISystemActions* SetSystemActions(ISystemActions* actions) { return rtl::TInstallable<ISystemActions, LauncherSystemActions>::Set(actions); }

} // namespace win
