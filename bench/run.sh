#!/usr/bin/env bash
# Runs every benchmark script (bench/*/bench_*.sh) against the given build folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
for s in "$here"/*/bench_*.sh; do
  echo "== $(basename "$(dirname "$s")")/$(basename "$s")"
  bash "$s" "$build"
done
