#!/usr/bin/env bash
# Loads generated menu tree files of 10,000 and 20,000 entries into the menu model and through
# the Qt bridge; prints the medians of the rounds (CPU time, the two sizes alternating in every
# round) and their ratio (targets: the 20,000 case at most 2.3 times the 10,000 case, and
# 10,000 entries through the bridge under 100 ms). Exits non-zero when a target is missed.
#   bench/menu/bench_menu.sh <build folder> [rounds]
set -euo pipefail
. "$(dirname "$0")/../offscreen.sh"
run_offscreen_bench menu 41 "$@"
