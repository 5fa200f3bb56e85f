#!/usr/bin/env bash
# Lists folders of 10,000 and 20,000 files in ZTMaker's file-open dialog (offscreen) until
# the list is laid out; prints the medians and checks the targets: 10,000 files in under 1 s,
# 20,000 files at most 3 times 10,000. A missed target gives a non-zero exit status.
#   bench/open/bench_open.sh <build folder> [rounds]
set -euo pipefail
. "$(dirname "$0")/../offscreen.sh"
run_offscreen_bench open 5 "$@"
