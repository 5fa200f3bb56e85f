#!/usr/bin/env bash
# Starts the product from the build folder: ZTMaker on the demo document beside it.
set -euo pipefail
build=${1:-build}
if [ -x "$build/bin/ZTMaker" ]; then
  exec "$build/bin/ZTMaker" "$(cd "$build/bin" && pwd)/Demo.ztb"
fi
echo "Zentrel: no program is built yet. What there is: the core library and its tests (make test)."
