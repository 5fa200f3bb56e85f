#!/usr/bin/env bash
# Opens and saves documents in ZTMaker's main window (offscreen, through its handlers).
# Open: documents of the menu tree alone, 10,000 and 40,000 entries, alternating, each with
# the document's pages dropped from the page cache; targets: Open of 40,000 at most 4.8 times
# Open of 10,000 (CPU time) and Open of 10,000 under 0.5 s.
# Save: documents of 2,500, 5,000 and 10,000 entries with three 4 MB pictures against tar cf
# of the same work folder into a temporary file, flushed and renamed as Save does (tar cf
# unflushed beside it), alternating; target: Save at most 1.5 times that anchor. Every timed
# Save must have written the document. A missed target gives a non-zero exit status.
#   bench/maker/bench_maker.sh <build folder> [rounds]
set -euo pipefail
. "$(dirname "$0")/../offscreen.sh"
run_offscreen_bench maker 7 "$@"
