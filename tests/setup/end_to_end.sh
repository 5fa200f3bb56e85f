#!/bin/bash
# End to end: the real Install and Uninstall programs from the product folder, on a private
# home, XDG folders, registry store and Windows folder, driven by clicks and keys.
#   end_to_end.sh <product folder> <scratch parent folder> [screenshot folder]
# Runs inside an X server (xvfb-run).
set -euo pipefail

BIN=$1
WORK=$(mktemp -d "$2/e2e-XXXXXX")
SHOTS=${3:-}
trap 'rm -rf "$WORK"' EXIT

export HOME=$WORK/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_STATE_HOME=$HOME/.local/state
export ZENTREL_REGISTRY_DIR=$WORK/registry ZENTREL_WINDOWS_DIR=$WORK/windows
mkdir -p "$HOME/Desktop" "$XDG_DATA_HOME/applications"

INST=$XDG_DATA_HOME/zentrel/programs/ZTB_1.0
GROUP="$XDG_DATA_HOME/applications/Zentrel Browser"
QUICK=$XDG_DATA_HOME/zentrel/quick-launch

fail() { echo "end_to_end: $*" >&2; exit 1; }
# The first visible window whose title is exactly $1, other than the windows given after it.
find_window() {
    local title=$1; shift
    for _ in $(seq 1 300); do
        for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true); do
            local other=0
            for skip in "$@"; do [ "$id" = "$skip" ] && other=1; done
            [ $other = 0 ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "no window \"$title\""
}
shot() { [ -n "$SHOTS" ] && import -window root "$SHOTS/$1.png" || true; }
press_return() { xdotool windowfocus --sync "$1"; xdotool key Return; }
wait_exit() {
    for _ in $(seq 1 300); do kill -0 "$1" 2>/dev/null || { wait "$1"; return 0; }; sleep 0.1; done
    kill "$1"; fail "$2 did not end"
}

# Install: check "Desktop shortcut.", click "Install", answer "Install completed.".
"$BIN/Install" &
pid=$!
win=$(find_window "Zentrel Browser installation")
sleep 0.5
shot install-window
# Offsets inside the window: Panel1 (0,180) > Panel2 (10,10) > Panel3 (5,5) / Panel4 (405,5).
xdotool mousemove --window "$win" 298 214 click 1           # CB3
xdotool mousemove --window "$win" 450 248 click 1           # Button5 "Install"
box=$(find_window "Install" "$win")
shot install-completed
press_return "$box"
wait_exit $pid Install

[ -x "$INST/ZTBrowser" ] || fail "ZTBrowser not installed as a program"
[ -f "$INST/Demo.ztb" ] && [ -f "$INST/help/help.htm" ] && [ -f "$INST/setup.htm" ] || fail "files missing"
[ -x "$WORK/windows/Uninstall_ZTB" ] || fail "uninstaller not copied"
for link in "$HOME/Desktop/ZTBrowser ShortCut.desktop" "$QUICK/ZTBrowser ShortCut.desktop" \
            "$GROUP/ZTMaker ShortCut.desktop" "$GROUP/Uninstall.desktop"; do
    [ -f "$link" ] || fail "launcher missing: $link"
done
grep -q "^Path=$INST\$" "$GROUP/Uninstall.desktop" || fail "launcher without its working folder"
[ -f "$INST/zentrel.png" ] || fail "icon not installed"
for link in "$HOME/Desktop"/*.desktop "$QUICK"/*.desktop "$GROUP"/*.desktop; do
    grep -qx "Icon=$INST/zentrel.png" "$link" || fail "launcher without the icon: $link"
    grep -qx "X-Zentrel-Installation=$INST" "$link" || fail "launcher without its installation: $link"
    remarks=$(desktop-file-validate "$link" 2>&1) && [ -z "$remarks" ] || fail "$link: $remarks"
done
head -1 "$INST/uinst.log" | grep -q "^\[DelFile\]%$INST/uinst.log"$'\r'"\$" || fail "log does not list itself first"
grep -q "^\[DelKey\]%HKEY_LM%\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Zentrel Browser"$'\r'"\$" \
    "$INST/uinst.log" || fail "log without the uninstall key"

# The uninstall command as the registry entry holds it.
store=$(grep -l '"UninstallString"' "$ZENTREL_REGISTRY_DIR"/* | head -1) || fail "no uninstall entry"
line=$(grep '^ *string "UninstallString" ' "$store" | head -1)
command=${line#*\"UninstallString\" \"}
command=${command%\"}
command=${command//\\\"/\"}
command=${command//\\\\/\\}
case $command in "\"$WORK/windows/Uninstall_ZTB\" "*) ;; *) fail "uninstall command is $command" ;; esac

# Run as a desktop's uninstall manager runs it: by a POSIX shell.
sh -c "$command" &
pid=$!
confirm=$(find_window "Confirm")
main=$(find_window "Uninstall")
shot uninstall-confirmation
press_return "$confirm"
done_box=$(find_window "Uninstall" "$main")
press_return "$done_box"
wait_exit $pid Uninstall

[ ! -e "$INST" ] || fail "installation folder left: $(ls -A "$INST")"
[ ! -e "$GROUP" ] || fail "group folder left"
[ -z "$(ls -A "$HOME/Desktop")" ] || fail "desktop launchers left"
[ ! -e "$QUICK" ] || [ -z "$(ls -A "$QUICK")" ] || fail "Quick Launch launchers left"
[ "$(ls -A "$WORK/windows")" = "Uninstall_ZTB" ] || fail "Windows folder holds $(ls -A "$WORK/windows")"
! grep -q '"Zentrel Browser"' "$ZENTREL_REGISTRY_DIR"/* || fail "product key left in the store"
echo "end_to_end: installed and removed"
