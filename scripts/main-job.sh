#!/usr/bin/env bash
# The main job: builds the Windows tree's plug-ins and host, then shows each
# plug-in through the host: its property list, and the result of every
# selector of one run on a synthetic image. Works headless (a private X
# display when there is none).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/win32"

if [ -z "${LUMAVEL_MAIN_JOB_DISPLAY:-}" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-mingw.cmake" >/dev/null
  fi
  cmake --build "$build" -j "${LUMAVEL_JOBS:-$(nproc)}" --target testhost Tovric Pellimar
  export LUMAVEL_MAIN_JOB_DISPLAY=1
  exec "$root/scripts/with-display.sh" "$0" "$@"
fi

# Relative paths: the host runs under Wine, which maps the build folder but
# not this machine's absolute paths.
cd "$build"
status=0
for plugin in tovric/Tovric.8bf pellimar/Pellimar.8bf; do
  echo "=== $plugin: property list"
  "$root/scripts/wine-run.sh" testhost/testhost.exe info "$plugin" || status=1
  echo "=== $plugin: selectors"
  "$root/scripts/wine-run.sh" testhost/testhost.exe selectors "$plugin" || status=1
done
exit $status
