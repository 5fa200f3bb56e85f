// Logging off, shutting down, the display's power and the CD drive's door, through a
// replaceable backend so that tests never run a real action.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace win {

class ISystemActions {
public:
    virtual ~ISystemActions() = default;
    // Performs action 0 to 9 (see SystemActionCommand); others do nothing.
    virtual void Perform(uint32_t action) = 0;
};

// The command of each action, started without a shell:
//   0, 3, 5  log off (logind: loginctl terminate-session)
//   1, 4     shut down and switch off (systemctl poweroff)
//   2        restart (systemctl reboot)
//   6        display power off (xset dpms force off)
//   7        display power on (xset dpms force on)
//   8, 9     open / close the CD drive's door (eject, eject -t), waited for
// Empty for any other action.
std::vector<std::string> SystemActionCommand(uint32_t action);
// Whether the action waits for its command to end (the door commands do).
bool SystemActionWaits(uint32_t action);

// The real backend: runs the action's command through the installed launcher; the result
// is not looked at.
class LauncherSystemActions : public ISystemActions {
public:
    void Perform(uint32_t action) override;
};

ISystemActions& SystemActions();
// Installs a backend, not owned; nullptr restores the real one. Returns the previous one.
ISystemActions* SetSystemActions(ISystemActions* actions);

} // namespace win
