#!/usr/bin/env bash
# Runs the tests of the defences that only root can set up (the suites whose names end in
# "AsRoot": another user's entries, folders and links) as root, through sudo when this is not
# root, and fails when one of them fails, is missing, was skipped or ran past its time limit:
#   tests/support/root_tests.sh <build folder>
set -euo pipefail
cd "${1:?usage: root_tests.sh <build folder>}"
limit=300   # seconds for each test, as make test gives them
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
if ! out=$("${as_root[@]}" ctest -R 'AsRoot\.' --timeout "$limit" --output-on-failure --no-tests=error 2>&1); then
  echo "$out" >&2
  if grep -q '(Timeout)' <<<"$out"; then
    echo "root_tests: a test that needs root ran past its limit of $limit s (a hang?)" >&2
  fi
  echo "root_tests: the tests that need root failed or could not run as root" >&2
  exit 1
fi
if grep -q 'Skipped' <<<"$out"; then
  echo "$out" >&2
  echo "root_tests: a test that needs root was skipped" >&2
  exit 1
fi
grep -E "tests passed" <<<"$out"
