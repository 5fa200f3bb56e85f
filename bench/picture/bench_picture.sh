#!/usr/bin/env bash
# Decodes an honest progressive JPEG of 5792 x 5792 pixels and crafted ones of the same frame
# (a scan repeated, arithmetic scans adding nothing, refinements before their first scan,
# and the costliest legal progressions up to the limit on scans) in turn; prints the medians
# of the rounds (CPU time) and each file's ratio to the honest picture (target: at most 2).
# Exits non-zero when a target is missed.
#   bench/picture/bench_picture.sh <build folder> [rounds]
set -euo pipefail
. "$(dirname "$0")/../offscreen.sh"
run_offscreen_bench picture 5 "$@"
