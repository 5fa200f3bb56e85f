#!/usr/bin/env bash
# Fuzzes every target of a fuzz build for a bounded time, the targets side by side:
#   tests/fuzz/run-fuzzers.sh <build folder> <seconds per target> [parallel jobs]
# The targets are those the build lists in tests/fuzz/fuzz-targets.txt; at most [jobs]
# (default: the number of processors) run at once. Each starts from the committed seeds
# (tests/fuzz/corpus/<target>) and its own dictionary (tests/fuzz/dict/<target>.dict) when
# there is one. New inputs go to <build>/fuzz-corpus/<target>, failures to
# <build>/fuzz-artifacts/<target>/, the output to <build>/fuzz-<target>.log.
#
# Each input is bounded: one that runs longer than 20 seconds, grows the process beyond
# 2048 MB or asks for 64 MB or more in one allocation fails the run as a crash does
# (libFuzzer writes a timeout- or oom- file, which counts even when its exit status does
# not say so). The slowest input takes well under a second and a target holds about 550 MB
# after 5 minutes (AddressSanitizer's quarantine of freed memory included), which leaves room
# for a loaded machine; no input of at most 8192 bytes that the readers take asks for 64 MB
# at once, while a picture whose header declares more than its file holds, read without its
# check, does (the 72-byte bitmap of 1 x 33,423,361 pixels asks for 127 MB).
set -euo pipefail
build=$(cd "${1:?usage: run-fuzzers.sh <build> <seconds> [jobs]}" && pwd)
seconds=${2:-60}
jobs=${3:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
list="$build/tests/fuzz/fuzz-targets.txt"
if [ ! -f "$list" ]; then
  echo "run-fuzzers: $list missing (configure with -DZT_FUZZ=ON and clang)" >&2
  exit 1
fi
mapfile -t targets < <(grep -v '^$' "$list")

fuzz_one() {
  local t=$1
  local exe="$build/tests/fuzz/fuzz_$t"
  local work="$build/fuzz-corpus/$t"
  local artifacts="$build/fuzz-artifacts/$t/"
  local dict=()
  [ -f "$here/dict/$t.dict" ] && dict=(-dict="$here/dict/$t.dict")
  mkdir -p "$work" "$artifacts"
  rm -f "$build/fuzz-$t.failed"
  touch "$build/fuzz-$t.started"
  if [ ! -x "$exe" ]; then
    echo "run-fuzzers: $exe missing" >"$build/fuzz-$t.log"
    touch "$build/fuzz-$t.failed"
    return
  fi
  if ! "$exe" -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
       -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" \
       "$work" "$here/corpus/$t" >"$build/fuzz-$t.log" 2>&1; then
    touch "$build/fuzz-$t.failed"
  fi
  # A failing input that this run left behind fails it whatever the exit status said.
  if [ -n "$(find "$artifacts" -maxdepth 1 -type f -newer "$build/fuzz-$t.started" \
             \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) -print -quit)" ]; then
    touch "$build/fuzz-$t.failed"
  fi
}

echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for t in "${targets[@]}"; do
  if [ -f "$build/fuzz-$t.failed" ]; then
    echo "run-fuzzers: fuzz_$t found a failure; see $build/fuzz-$t.log and $build/fuzz-artifacts/$t/" >&2
    tail -40 "$build/fuzz-$t.log" >&2
    status=1
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log")
    echo "fuzz_$t: ${runs:-?} runs, no failure"
  fi
done
exit $status
