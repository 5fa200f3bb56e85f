#!/usr/bin/env bash
# Runs every benchmark script (bench/*/bench_*.sh) against the given build folder. Every
# script runs, also after one has failed; the exit status is non-zero when any of them
# missed its target (or could not run), and the misses are named at the end.
set -uo pipefail
build=$(cd "${1:-build}" && pwd) || exit 1
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
failed=()
for s in "$here"/*/bench_*.sh; do
  name="$(basename "$(dirname "$s")")/$(basename "$s")"
  echo "== $name"
  bash "$s" "$build" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: target missed or run failed: ${failed[*]}" >&2
  exit 1
fi
