#!/usr/bin/env bash
# Installs everything the build, the tests, the benchmarks and the main job need
# on a fresh Debian 12 machine. Safe to run again: apt skips what is there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  # native tests and benchmarks
  googletest libgtest-dev libbenchmark-dev libopencv-dev
  # Windows side: Wine (32-bit), a screen for the dialogs, fonts for their layout
  wine wine32:i386 fonts-wine xvfb x11-apps xauth
  # images
  openimageio-tools python3-openimageio python3-numpy imagemagick blender-data
  # misc
  python3 file fonts-dejavu-core
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  NEED_UPDATE=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "dependencies: ok"
