#!/bin/bash
# End to end: the real Install and Uninstall programs from the product folder, on a private
# home, XDG folders, registry store and Windows folder, driven by clicks and keys. Three rounds:
# the default installation folder, a folder outside the data home with every launcher folder
# still to be made (the desktop below a missing folder, no data home at all), and the default
# folder in a data home outside the home folder.
# Every step waits for what it needs (a window shown and painted, a box gone, a program
# ended), never for a fixed time.
#   end_to_end.sh <product folder> <scratch parent folder> [screenshot folder]
# Runs inside an X server (tests/support/in_xvfb.sh).
set -euo pipefail

BIN=$1
WORK=$(mktemp -d "$2/e2e-XXXXXX")
SHOTS=${3:-}
trap 'rm -rf "$WORK"' EXIT

# The longest wait for one condition; generous, since the machine may be busy.
LIMIT=120

fail() { echo "end_to_end: $*" >&2; exit 1; }
# Polls the command given until it succeeds; fails the run after LIMIT seconds.
wait_for() {
    local what=$1; shift
    local end=$((SECONDS + LIMIT))
    until "$@"; do
        [ $SECONDS -lt $end ] || fail "waited in vain for $what"
        sleep 0.05
    done
}
# The first visible window whose title is exactly $1, other than the windows given after it.
visible_window() {
    local title=$1; shift
    for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true); do
        local other=0
        for skip in "$@"; do [ "$id" = "$skip" ] && other=1; done
        [ $other = 0 ] && { echo "$id"; return 0; }
    done
    return 1
}
# The window titled $2 (other than the windows given after it), shown by the program running as
# process $1: fails at once when that program ends before showing it. An empty $1 watches none.
program_window() {
    local pid=$1 end=$((SECONDS + LIMIT)) id
    shift
    until id=$(visible_window "$@"); do
        [ -n "$pid" ] && ended "$pid" && fail "the program ended before its window \"$1\" showed"
        [ $SECONDS -lt $end ] || fail "no window \"$1\""
        sleep 0.05
    done
    echo "$id"
}
find_window() { program_window "" "$@"; }
gone() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
# The colour of one pixel of a window as "r,g,b" (0 to 255).
pixel() {
    import -window "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# Whether the darkest pixel of a window's rectangle w x h at x,y is dark (a check mark).
dark_in() {
    local min
    min=$(import -window "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -format '%[fx:int(255*minima)]' info: 2>/dev/null) || return 1
    [ -n "$min" ] && [ "$min" -lt 100 ]
}
panel_shown() { [ "$(pixel "$1" 5 230)" = "159,175,229" ]; }
painted() { local p; p=$(pixel "$1" "$2" "$3"); [ -n "$p" ] && [ "$p" != "0,0,0" ]; }
focused() { xdotool windowfocus "$1" 2>/dev/null || true; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
shot() { [ -n "$SHOTS" ] && import -window root "$SHOTS/$1.png" || true; }
# Answers a message box with Return once it is painted and has the keyboard, then waits until
# it is gone.
press_return() {
    wait_for "the box $1 painted" painted "$1" 3 3
    wait_for "the box $1 focused" focused "$1"
    xdotool key Return
    wait_for "the box $1 closed" gone "$1"
}
ended() { ! kill -0 "$1" 2>/dev/null; }
wait_exit() {
    wait_for "$2 to end" ended "$1"
    wait "$1" || fail "$2 ended with status $?"
}

run_round() {
    local round=$1
    local R=$WORK/$round
    export HOME=$R/home
    export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
    export XDG_STATE_HOME=$HOME/.local/state
    [ "$round" != datahome ] || export XDG_DATA_HOME=$R/data
    export ZENTREL_REGISTRY_DIR=$R/registry ZENTREL_WINDOWS_DIR=$R/windows
    local DESKTOP=$HOME/Desktop INST=$XDG_DATA_HOME/zentrel/programs/ZTB_1.0
    mkdir -p "$HOME"
    if [ "$round" != chosen ]; then
        mkdir -p "$DESKTOP" "$XDG_DATA_HOME/applications"
    else
        # The program files folder of the store: a folder outside the data home.
        DESKTOP=$HOME/Work/Desktop
        INST=$R/custom/apps/ZTB_1.0
        mkdir -p "$XDG_CONFIG_HOME" "$ZENTREL_REGISTRY_DIR"
        echo 'XDG_DESKTOP_DIR="$HOME/Work/Desktop"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
        printf '%s\n' 'ZENTREL-REGISTRY 1' 'key "Software" "MicroSoft" "Windows" "CurrentVersion"' \
            "string \"ProgramFilesDir\" \"$R/custom/apps\"" > "$ZENTREL_REGISTRY_DIR/HKEY_LOCAL_MACHINE.reg"
    fi
    local GROUP="$XDG_DATA_HOME/applications/Zentrel Browser" QUICK=$XDG_DATA_HOME/zentrel/quick-launch

    # Install: check "Desktop shortcut.", click "Install", answer "Install completed.".
    # Offsets inside the window: Panel1 (0,180) > Panel2 (10,10) > Panel3 (5,5) / Panel4 (405,5);
    # the window is ready once Panel1 shows its colour.
    "$BIN/Install" &
    local pid=$!
    local win box
    win=$(program_window $pid "Zentrel Browser installation")
    wait_for "the installer painted" panel_shown "$win"
    shot "$round-install-window"
    # CB3's box at (290,206): clicked until it shows its check mark.
    local end=$((SECONDS + LIMIT))
    until dark_in "$win" 292 209 10 10; do
        [ $SECONDS -lt $end ] || fail "\"Desktop shortcut.\" does not take the check"
        xdotool mousemove --window "$win" 298 214 click 1
        for _ in $(seq 1 40); do dark_in "$win" 292 209 10 10 && break; sleep 0.05; done
    done
    xdotool mousemove --window "$win" 450 248 click 1           # Button5 "Install"
    box=$(find_window "Install" "$win")
    shot "$round-install-completed"
    press_return "$box"
    wait_exit $pid Install

    [ -x "$INST/ZTBrowser" ] || fail "ZTBrowser not installed as a program"
    [ -f "$INST/Demo.ztb" ] && [ -f "$INST/help/help.htm" ] && [ -f "$INST/setup.htm" ] || fail "files missing"
    [ -x "$ZENTREL_WINDOWS_DIR/Uninstall_ZTB" ] || fail "uninstaller not copied"
    for link in "$DESKTOP/ZTBrowser ShortCut.desktop" "$QUICK/ZTBrowser ShortCut.desktop" \
                "$GROUP/ZTMaker ShortCut.desktop" "$GROUP/Uninstall.desktop"; do
        [ -f "$link" ] || fail "launcher missing: $link"
    done
    grep -q "^Path=$INST\$" "$GROUP/Uninstall.desktop" || fail "launcher without its working folder"
    [ -f "$INST/zentrel.png" ] || fail "icon not installed"
    for link in "$DESKTOP"/*.desktop "$QUICK"/*.desktop "$GROUP"/*.desktop; do
        grep -qx "Icon=$INST/zentrel.png" "$link" || fail "launcher without the icon: $link"
        grep -qx "X-Zentrel-Installation=$INST" "$link" || fail "launcher without its installation: $link"
        remarks=$(desktop-file-validate "$link" 2>&1) && [ -z "$remarks" ] || fail "$link: $remarks"
    done

    # The installed ZTMaker starts: its window shows the untitled document once the splash is
    # over, and it has registered the ".ztb" type with the desktop. It gets a Windows folder of
    # its own, so its work folder does not count as left by Uninstall.
    [ -x "$INST/ZTMaker" ] || fail "ZTMaker not installed as a program"
    grep -q "^Exec=.*ZTMaker" "$GROUP/ZTMaker ShortCut.desktop" || fail "the ZTMaker launcher does not start ZTMaker"
    ZENTREL_WINDOWS_DIR=$R/maker-windows "$INST/ZTMaker" &
    pid=$!
    program_window $pid "Zentrel Browser 1.0 - Untitled" > /dev/null
    shot "$round-ztmaker-started"
    kill $pid; wait $pid || true
    grep -q "^Exec=\"\?$INST/ZTMaker\"\? %f" "$XDG_DATA_HOME/applications/zentrel-ZT_Maker.desktop" ||
        fail "ZTMaker did not register the document type"
    head -1 "$INST/uinst.log" | grep -q "^\[DelFile\]%$INST/uinst.log"$'\r'"\$" || fail "log does not list itself first"
    grep -q "^\[DelKey\]%HKEY_LM%\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Zentrel Browser"$'\r'"\$" \
        "$INST/uinst.log" || fail "log without the uninstall key"

    # The uninstall command as the registry entry holds it.
    local store line command
    store=$(grep -l '"UninstallString"' "$ZENTREL_REGISTRY_DIR"/* | head -1) || fail "no uninstall entry"
    line=$(grep '^ *string "UninstallString" ' "$store" | head -1)
    command=${line#*\"UninstallString\" \"}
    command=${command%\"}
    command=${command//\\\"/\"}
    command=${command//\\\\/\\}
    case $command in "\"$ZENTREL_WINDOWS_DIR/Uninstall_ZTB\" "*) ;; *) fail "uninstall command is $command" ;; esac

    # Run as a desktop's uninstall manager runs it: by a POSIX shell.
    sh -c "$command" &
    pid=$!
    local confirm main done_box
    confirm=$(find_window "Confirm")
    main=$(find_window "Uninstall")
    shot "$round-uninstall-confirmation"
    press_return "$confirm"
    done_box=$(find_window "Uninstall" "$main")
    shot "$round-uninstall-done"
    press_return "$done_box"
    wait_exit $pid Uninstall

    # Nothing that Install made is left but the desktop's programs folder and the uninstaller's
    # copy, which no log lists; nor the document type that the installed ZTMaker registered.
    [ ! -e "$INST" ] || fail "installation folder left: $(ls -A "$INST")"
    [ ! -e "$GROUP" ] || fail "group folder left"
    [ ! -e "$QUICK" ] || fail "Quick Launch folder left"
    [ ! -e "$XDG_DATA_HOME/zentrel" ] || fail "data home folder left: $(ls -A "$XDG_DATA_HOME/zentrel")"
    [ "$(ls -A "$ZENTREL_WINDOWS_DIR")" = "Uninstall_ZTB" ] || fail "Windows folder holds $(ls -A "$ZENTREL_WINDOWS_DIR")"
    ! grep -q '"Zentrel Browser"' "$ZENTREL_REGISTRY_DIR"/* || fail "product key left in the store"
    ! grep -q '"ZT_Maker"' "$ZENTREL_REGISTRY_DIR"/* || fail "document type left in the store"
    [ ! -e "$XDG_DATA_HOME/applications/zentrel-ZT_Maker.desktop" ] || fail "document type left on the desktop"
    [ ! -e "$XDG_DATA_HOME/mime/packages/zentrel-ztb.xml" ] || fail "document MIME type left"
    if [ "$round" != chosen ]; then
        [ -z "$(ls -A "$DESKTOP")" ] || fail "desktop launchers left"
    else
        [ ! -e "$R/custom" ] || fail "chosen folder left: $(ls -A "$R/custom")"
        [ ! -e "$HOME/Work" ] || fail "desktop folder left: $(ls -A "$HOME/Work")"
    fi
    echo "end_to_end: $round: installed and removed"
}

run_round default
run_round chosen
run_round datahome
