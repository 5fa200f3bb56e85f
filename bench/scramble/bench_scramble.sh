#!/usr/bin/env bash
# Scrambles a 256 MB file in place and copies the same file with cp, in the same run;
# prints both times and the ratio (ours / cp). Target: at most 1.5.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
tool="$build/bench/zt_scramble"
[ -x "$tool" ] || { echo "build zt_scramble first (ninja -C $build zt_scramble)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-scramble.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c $((256 * 1024 * 1024)) /dev/urandom > "$work/data"
sync
now() { date +%s.%N; }

elapsed() { awk -v a="$1" -v b="$2" 'BEGIN{print b-a}'; }
least() { awk -v a="$1" -v b="${2:-$1}" 'BEGIN{print (a<b)?a:b}'; }

# Each round: cp to a new file, cp over an existing file of the same size (the old content
# is freed, as an in-place rewrite must), then the scrambler in place. Best of three.
best_cp=; best_cpover=; best_ours=
for round in 1 2 3; do
  rm -f "$work/copy"; sync
  t0=$(now); cp "$work/data" "$work/copy"; t1=$(now)
  sync
  t2=$(now); cp "$work/data" "$work/copy"; t3=$(now)
  sync
  t4=$(now); "$tool" encode "$work/data"; t5=$(now)
  best_cp=$(least "$(elapsed "$t0" "$t1")" "$best_cp")
  best_cpover=$(least "$(elapsed "$t2" "$t3")" "$best_cpover")
  best_ours=$(least "$(elapsed "$t4" "$t5")" "$best_ours")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
printf 'cp of 256 MB to a new file:       %.3f s\n' "$best_cp"
printf 'cp of 256 MB over an old copy:    %.3f s\n' "$best_cpover"
printf 'scramble 256 MB in place:         %.3f s\n' "$best_ours"
echo "ratio (ours / cp to a new file):  $(ratio "$best_ours" "$best_cp") (target <= 1.5)"
echo "ratio (ours / cp over old copy):  $(ratio "$best_ours" "$best_cpover")"
if awk -v a="$best_ours" -v b="$best_cp" 'BEGIN{exit !(a > 1.5 * b)}'; then
  echo "bench_scramble: TARGET MISSED: ratio over 1.5" >&2
  exit 1
fi
