#!/usr/bin/env bash
# Packs and extracts a ~200 MB tree with our pack tool and with tar, alternating, and prints
# the medians and the ratios ours/tar. The pack writer writes a temporary file, flushes it to
# disk and renames it into place; its anchor makes the same promise: tar cf to a temporary
# file, `sync FILE` (an fsync of it) and mv. tar cf without the flush is timed beside them.
# Extraction flushes nothing on either side. Targets: packing at most as long as the flushed
# anchor (ratio 1.0), extracting at most 1.2 times tar xf; a miss gives a non-zero exit status.
#   bench/pack/bench_pack.sh <build folder> [rounds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/bench/pack/zt_pack_tool"
[ -x "$tool" ] || { echo "bench_pack: $tool missing (build the zt_pack_tool target)" >&2; exit 1; }
work="${ZT_BENCH_WORK:-$here/../work/pack}"
mkdir -p "$work"
work=$(cd "$work" && pwd)
src="$work/tree"

# The tree: 2,000 files of 1 KB to 1 MB (most of them small) in nested folders, and three
# of 20 MB. Made once and kept between runs.
if [ ! -f "$work/tree.done" ]; then
  rm -rf "$src"
  python3 - "$src" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(2026)
block = os.urandom(1 << 20)
def write(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        left = size
        while left:
            n = min(left, len(block))
            start = rnd.randrange(0, len(block) - n + 1)
            f.write(block[start:start + n])
            left -= n
total = 0
for i in range(2000):
    size = int(1024 * 1024 ** (rnd.random() ** 2.2))
    d = os.path.join(root, "d%02d" % (i % 20), "s%d" % (i % 5))
    write(os.path.join(d, "f%04d.bin" % i), size)
    total += size
for i in range(3):
    write(os.path.join(root, "big%d.bin" % i), 20 * 1024 * 1024)
    total += 20 * 1024 * 1024
print("bench_pack: tree of %.1f MB" % (total / 1e6))
PY
  touch "$work/tree.done"
fi

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: > "$work/ours_pack.t"; : > "$work/tar_pack.t"; : > "$work/plain_pack.t"; : > "$work/ours_x.t"; : > "$work/tar_x.t"
# Times one command into a file of seconds; dirty pages of the step before are written out
# first, so no step pays for another's write-back.
timed() {
  local out=$1; shift
  sync
  local t0 t1
  t0=$(now); "$@"; t1=$(now)
  echo "$t1 - $t0" | bc -l >> "$out"
}
tar_flushed() { tar cf "$work/t.tar.tmp" -C "$src" . && sync "$work/t.tar.tmp" && mv "$work/t.tar.tmp" "$work/t.tar"; }
ours_pack() { timed "$work/ours_pack.t" "$tool" pack "$src" "$work/t.pack"; }
tar_pack() { timed "$work/tar_pack.t" tar_flushed; }
plain_pack() { timed "$work/plain_pack.t" tar cf "$work/plain.tar" -C "$src" .; }
ours_x() { timed "$work/ours_x.t" "$tool" extract "$work/t.pack" "$work/x1"; }
tar_x() { mkdir -p "$work/x2"; timed "$work/tar_x.t" tar xf "$work/t.tar" -C "$work/x2"; }
packs=(ours_pack tar_pack plain_pack)
for r in $(seq 1 "$rounds"); do
  rm -f "$work/t.pack" "$work/t.tar" "$work/plain.tar"; rm -rf "$work/x1" "$work/x2"
  # Each round starts with the next tool, so none always meets the warmer cache.
  for k in 0 1 2; do "${packs[$(((r + k) % 3))]}"; done
  if [ $((r % 2)) -eq 1 ]; then ours_x; tar_x; else tar_x; ours_x; fi
done
# The extracted tree must equal the source.
diff -r "$src" "$work/x1" > /dev/null || { echo "bench_pack: extracted tree differs from the source" >&2; exit 1; }

op=$(median < "$work/ours_pack.t"); tp=$(median < "$work/tar_pack.t"); pp=$(median < "$work/plain_pack.t")
ox=$(median < "$work/ours_x.t"); tx=$(median < "$work/tar_x.t")
printf 'bench_pack: medians of %d rounds, pack size %s bytes\n' "$rounds" "$(stat -c %s "$work/t.pack")"
printf '  pack:    ours %.3f s   tar cf, sync FILE, mv %.3f s   ratio %.2f (target <= 1.0)   (tar cf unflushed %.3f s)\n' \
  "$op" "$tp" "$(echo "$op / $tp" | bc -l)" "$pp"
printf '  extract: ours %.3f s   tar xf %.3f s   ratio %.2f (target <= 1.2)\n' "$ox" "$tx" "$(echo "$ox / $tx" | bc -l)"
rm -rf "$work/x1" "$work/x2" "$work/t.pack" "$work/t.tar" "$work/plain.tar"
# Targets: packing at most as long as the flushed anchor, extracting at most 1.2 times tar xf.
missed=0
for check in "pack $op $tp 1.0" "extract $ox $tx 1.2"; do
  set -- $check
  if [ "$(echo "$2 / $3 > $4" | bc -l)" -eq 1 ]; then
    echo "bench_pack: TARGET MISSED: $1 ratio over $4" >&2
    missed=1
  fi
done
exit $missed
