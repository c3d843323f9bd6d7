#!/usr/bin/env bash
# Configures and builds the three trees: native, native with sanitizers,
# and the i686 Windows build (plug-ins, host, Windows-side tests).
# Usage: scripts/build.sh [native|asan|win32]...   (default: all three)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${LUMAVEL_JOBS:-$(nproc)}"
trees=("$@")
[ "${#trees[@]}" -eq 0 ] && trees=(native asan win32)
for t in "${trees[@]}"; do
  case "$t" in
    native) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan)   args=(-DCMAKE_BUILD_TYPE=Debug -DLUMAVEL_SANITIZE=ON) ;;
    win32)  args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-mingw.cmake") ;;
    *) echo "unknown tree: $t" >&2; exit 2 ;;
  esac
  dir="$root/build/$t"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs"
done
