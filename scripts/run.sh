#!/usr/bin/env bash
# Starts the product from the build folder: ZTBrowser beside its demo document.
set -euo pipefail
build=${1:-build}
if [ -x "$build/bin/ZTBrowser" ]; then
  exec "$build/bin/ZTBrowser"
fi
echo "Zentrel: no program is built yet. What there is: the core library and its tests (make test)."
