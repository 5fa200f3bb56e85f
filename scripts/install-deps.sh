#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Zentrel needs.
# Idempotent: installs only what is missing, and updates the package lists first then.
set -euo pipefail

PACKAGES=(
  make cmake ninja-build g++ clang libclang-rt-14-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-webengine-dev libqt6svg6
  libjpeg62-turbo-dev
  xvfb xauth imagemagick x11-utils xdotool
  shared-mime-info desktop-file-utils xdg-utils
  fonts-dejavu-core fonts-dejavu-extra
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: missing: ${missing[*]}"
echo "install-deps: apt-get update"
$SUDO apt-get update -qq
echo "install-deps: apt-get install --no-install-recommends ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
