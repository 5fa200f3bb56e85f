#!/usr/bin/env bash
# Fuzzes every target of a fuzz build for the given number of seconds each:
#   tests/fuzz/run-fuzzers.sh <build folder> <seconds>
# New inputs go to <build>/fuzz-corpus/<target>, crashes to <build>/fuzz-artifacts/.
set -euo pipefail
build=$(cd "${1:?usage: run-fuzzers.sh <build> <seconds>}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for t in pack_extract hash_load; do
  exe="$build/tests/fuzz/fuzz_$t"
  if [ ! -x "$exe" ]; then
    echo "run-fuzzers: $exe missing (configure with -DZT_FUZZ=ON and clang)" >&2
    exit 1
  fi
  work="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t/"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$t for ${seconds}s"
  if ! "$exe" -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "$here/corpus/$t" 2>"$build/fuzz-$t.log"; then
    echo "run-fuzzers: fuzz_$t found a failure; see $build/fuzz-$t.log and $artifacts" >&2
    tail -40 "$build/fuzz-$t.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$t.log" || true
  fi
done
exit $status
