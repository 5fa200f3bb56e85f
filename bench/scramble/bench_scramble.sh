#!/usr/bin/env bash
# Scrambles a 256 MB file in place, which writes a temporary file, flushes it to disk and
# renames it over the old one. The anchor makes the same promise: cp of the same file to a
# temporary file, `sync FILE` (an fsync of it) and mv over an old copy of the same size. Both
# alternate in every round, with the anchor without its flush beside them; each step starts
# after a sync, so no step pays for another's write-back.
# Prints the medians and the ratio ours / flushed anchor (target: at most 1.5); exits non-zero
# when the target is missed.
#   bench/scramble/bench_scramble.sh <build folder> [rounds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-7}
tool="$build/bench/zt_scramble"
[ -x "$tool" ] || { echo "build zt_scramble first (ninja -C $build zt_scramble)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-scramble.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c $((256 * 1024 * 1024)) /dev/urandom > "$work/data"
cp "$work/data" "$work/copy"
cp "$work/data" "$work/plain"

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
timed() {  # file of seconds, command...
  local out=$1; shift
  sync
  local t0 t1
  t0=$(now); "$@"; t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}' >> "$out"
}
ours() { "$tool" encode "$work/data"; }
flushed() { cp "$work/data" "$work/copy.tmp" && sync "$work/copy.tmp" && mv "$work/copy.tmp" "$work/copy"; }
unflushed() { cp "$work/data" "$work/plain.tmp" && mv "$work/plain.tmp" "$work/plain"; }

: > "$work/ours.t"; : > "$work/flushed.t"; : > "$work/unflushed.t"
steps=(ours flushed unflushed)
for r in $(seq 0 "$rounds"); do   # round 0 warms the caches and is not counted
  for k in 0 1 2; do
    s=${steps[$(((r + k) % 3))]}   # each round starts with the next step
    if [ "$r" -eq 0 ]; then sync; "$s"; else timed "$work/$s.t" "$s"; fi
  done
done

o=$(median < "$work/ours.t"); f=$(median < "$work/flushed.t"); u=$(median < "$work/unflushed.t")
ratio=$(awk -v a="$o" -v b="$f" 'BEGIN{printf "%.2f", a/b}')
printf 'bench_scramble: 256 MB, medians of %d rounds\n' "$rounds"
printf '  scramble in place (flushed, renamed):      %.3f s\n' "$o"
printf '  cp, sync FILE, mv (flushed anchor):        %.3f s\n' "$f"
printf '  cp, mv (the anchor without its flush):     %.3f s\n' "$u"
echo "  ratio ours / flushed anchor: $ratio (target <= 1.5)"
if awk -v a="$o" -v b="$f" 'BEGIN{exit !(a > 1.5 * b)}'; then
  echo "bench_scramble: TARGET MISSED: ratio over 1.5" >&2
  exit 1
fi
