#!/bin/sh
# The check itself: on the planted sources it names exactly the unguarded calls of
# planted/expected.txt (nothing in a comment or a string, every guarded form passed) and
# fails.
#   planted_test.sh <folder of guarded_calls.pl>
here=$1
out=$(perl "$here/guarded_calls.pl" "$here/planted")
status=$?
printf '%s\n' "$out" | diff -u "$here/planted/expected.txt" - || exit 1
[ "$status" -eq 1 ] || { echo "planted_test: the check exited with $status, not 1" >&2; exit 1; }
