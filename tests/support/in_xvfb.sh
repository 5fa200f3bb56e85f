#!/usr/bin/env bash
# Runs a command inside a virtual X server of its own and exits with the command's status.
#   in_xvfb.sh <width>x<height>x<depth> <command> [arguments...]
# The server never resets (-noreset). By default an X server resets when its last client
# leaves and, doing so, drops every connection still being set up: a test that polls with
# xdotool while starting a program then sees the program fail with "could not connect to
# display" whenever a poll ends just as the program connects (the wider the busier the
# machine). The server also picks its free display itself (-displayfd) rather than taking
# a number chosen beforehand that a parallel test may choose too.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: in_xvfb.sh <WxHxD> <command> [arguments...]" >&2; exit 2; }
screen=$1
shift

dir=$(mktemp -d "${TMPDIR:-/tmp}/zt-xvfb-XXXXXX")
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server admits only clients holding its cookie. The display is not known before the
# server starts, so the cookie's entry names any display (the wildcard family, no number).
cookie=$(mcookie)
printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" \
    "$cookie" | XAUTHORITY=$dir/auth xauth nmerge - 2>/dev/null

Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$dir/auth" -screen 0 "$screen" 3>"$dir/display" \
    >"$dir/log" 2>&1 &
server=$!
# The server writes its display number and a line end once it accepts connections.
until grep -q $'\n' "$dir/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "in_xvfb.sh: the X server did not start:" >&2
        cat "$dir/log" >&2
        exit 1
    fi
    sleep 0.02
done
display=:$(tr -d '\n' <"$dir/display")

set +e
DISPLAY=$display XAUTHORITY=$dir/auth "$@"
status=$?
set -e
if [ $status -ne 0 ] && ! kill -0 "$server" 2>/dev/null; then
    echo "in_xvfb.sh: the X server on $display ended during the run:" >&2
    cat "$dir/log" >&2
fi
exit $status
