#!/usr/bin/env bash
# Opens and saves documents of 2,500, 5,000 and 10,000 entries with three 4 MB pictures in
# ZTMaker's main window (offscreen, through its handlers), beside tar cf of the same work
# folder; prints the medians and checks the targets: Open of 10,000 entries at most 2.3 times
# Open of 5,000 and under 0.5 s, Save at most 1.5 times tar cf. A missed target gives a
# non-zero exit status.
#   bench/maker/bench_maker.sh <build folder> [rounds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-7}
tool="$build/bench/zt_maker_bench"
[ -x "$tool" ] || { echo "bench_maker: $tool missing (build the zt_maker_bench target)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$tool" "$rounds"
