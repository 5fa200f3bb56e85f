#!/usr/bin/env bash
# ZTMaker opening, and ZTBrowser starting on, documents of 10,000 and 20,000 top-level
# entries (offscreen, until the window has painted); prints the medians of the rounds (CPU
# time, the two sizes alternating in every round) and their ratios (targets, for each program:
# 20,000 entries at most 2.3 times 10,000 entries, and 10,000 entries within 2 s). Exits
# non-zero when a target is missed.
#   bench/menubar/bench_menubar.sh <build folder> [rounds]
set -euo pipefail
. "$(dirname "$0")/../offscreen.sh"
run_offscreen_bench menubar 9 "$@"
