# Sourced by the benchmark scripts whose program runs on its own, offscreen:
#   run_offscreen_bench <name> <default rounds> [build folder] [rounds]
# runs <build folder>/bench/zt_<name>_bench with the rounds (or the default); its exit status
# is the program's (non-zero when a target is missed), 1 when the program is not built.
run_offscreen_bench() {
  local name=$1 rounds=${4:-$2} build tool
  build=$(cd "${3:-build}" && pwd)
  tool="$build/bench/zt_${name}_bench"
  [ -x "$tool" ] || { echo "bench_$name: $tool missing (build the zt_${name}_bench target)" >&2; exit 1; }
  QT_QPA_PLATFORM=offscreen "$tool" "$rounds"
}
