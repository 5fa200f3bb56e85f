#!/usr/bin/env bash
# Lists folders of 10,000 and 20,000 files in ZTMaker's file-open dialog (offscreen) until
# the list is laid out; prints the medians and checks the targets: 10,000 files in under 1 s,
# 20,000 files at most 3 times 10,000. A missed target gives a non-zero exit status.
#   bench/open/bench_open.sh <build folder> [rounds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
tool="$build/bench/zt_open_bench"
[ -x "$tool" ] || { echo "bench_open: $tool missing (build the zt_open_bench target)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$tool" "$rounds"
