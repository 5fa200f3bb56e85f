#!/usr/bin/env bash
# From process start to the start page's load finished: ZTBrowser on the demo document
# against a program that only shows a web view on the same local page. Both run under one
# virtual X server, alternating; the page's load event sets its title, which the script sees
# in the window's caption.
# Prints the medians and their ratio (target: at most 1.3); exits non-zero when the target is
# missed.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-7}
if [ -z "${ZT_BENCH_IN_X:-}" ]; then
  exec env ZT_BENCH_IN_X=1 "$(dirname "$0")/../../tests/support/in_xvfb.sh" 1280x1024x24 bash "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/product" "$work/win"
chmod 700 "$work/win"
cp -r "$build/bin/." "$work/product/"
rm -f "$work/product/"*.ztb
cp "$build/bin/Demo.ztb" "$work/product/"

# The start page of the demo announces its load event in its title, which both programs show
# in their window's caption.
page="$work/product/pages/welcome.htm"
sed -i "s|</body>|<script>addEventListener('load', function () { document.title = 'ZT bench loaded'; });</script></body>|" "$page"

export ZENTREL_WINDOWS_DIR="$work/win"
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-background-networking --disable-component-update --disable-sync --no-first-run --disable-quic --proxy-server=127.0.0.1:9"

# One run: start the program, wait until a window shows the loaded page's title, stop it.
run_one() {  # name command...
  local name=$1; shift
  local t0 t1=""
  t0=$(date +%s.%N)
  "$@" > /dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 3000); do
    if xdotool search --name 'ZT bench loaded' > /dev/null 2>&1; then t1=$(date +%s.%N); break; fi
    sleep 0.005
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$t1" ] || { echo "$name: no load seen" >&2; return 1; }
  python3 -c "print('%.3f' % ($t1 - $t0))" >> "$work/$name.txt"
  sleep 0.3
}

# One warm-up each, so that both find the engine's files in the page cache.
run_one warm "$work/product/ZTBrowser"; run_one warm "$build/bench/browser/bench_minimal_view" "$page"
for i in $(seq "$runs"); do
  run_one ztbrowser "$work/product/ZTBrowser"
  run_one minimal "$build/bench/browser/bench_minimal_view" "$page"
done

python3 - "$work/ztbrowser.txt" "$work/minimal.txt" <<'PY'
import statistics, sys
z = [float(x) for x in open(sys.argv[1])]
m = [float(x) for x in open(sys.argv[2])]
mz, mm = statistics.median(z), statistics.median(m)
print("ZTBrowser, demo document:  median %.3f s  (%s)" % (mz, " ".join("%.3f" % x for x in z)))
print("minimal web view:          median %.3f s  (%s)" % (mm, " ".join("%.3f" % x for x in m)))
ratio = mz / mm
print("ratio %.2f (target <= 1.3)" % ratio)
if ratio > 1.3:
    print("TARGET MISSED")
    sys.exit(1)
print("OK")
PY
