#!/usr/bin/env bash
# The main job: builds the Windows tree, applies Tovric and Pellimar at their
# default settings to the bundled sample (samples/courtyard.exr, CC0) at 32,
# 16 and 8 bits through our host, the way an image editor applies a filter
# (the settings dialog opens and the host presses OK), and writes PNGs of
# every input and result and a before/after contact sheet to out/.
#
# The inputs, as an editor would hold the photograph:
#   32 bits: the linear HDR samples as they are (1.0 nominal white, the sun
#            and sky far above it);
#   16 and 8 bits: a display version, as a camera exposed for the sky hands
#            it over: two stops under, clipped at white, sRGB-encoded.
# PNGs show 16- and 8-bit images as stored; 32-bit images are linear, so
# their PNGs are sRGB-encoded (clipped at white), as an editor displays a
# 32-bit document.
#
# Works headless (a private X display when there is none). Exits non-zero
# when any run failed, after writing everything else. LUMAVEL_BUILD_WIN32
# names another Windows build tree to build and use instead of build/win32.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMAVEL_BUILD_WIN32:-$root/build/win32}"

if [ -z "${LUMAVEL_MAIN_JOB_DISPLAY:-}" ]; then
  for tool in oiiotool montage fc-match wine; do
    command -v "$tool" >/dev/null || { echo "main-job: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
  done
  /usr/bin/python3 -c "import OpenImageIO, numpy" 2>/dev/null ||
    { echo "main-job: Python's OpenImageIO or numpy is missing; run scripts/install-deps.sh" >&2; exit 1; }
  if [ -n "${LUMAVEL_BUILD_WIN32:-}" ]; then
    cmake --build "$build" -j "${LUMAVEL_JOBS:-$(nproc)}"
  else
    "$root/scripts/build.sh" win32
  fi
  export LUMAVEL_MAIN_JOB_DISPLAY=1
  exec "$root/scripts/with-display.sh" "$0" "$@"
fi

# Relative paths from the top folder: the host runs under Wine, which sees
# them through the current folder.
cd "$root"
out=out
host="$out/host"   # the host images and the recorded settings of each run
rm -rf "$host"
mkdir -p "$host"
conv=scripts/imageconv.py
testhost="$build/testhost/testhost.exe"
sample=samples/courtyard.exr
# Without Wine's crash debugger: a plug-in that crashes fails its run at
# once instead of leaving the job waiting for someone at the debugger.
wine_run() {
  (
    source "$root/scripts/wine-env.sh"
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
    exec wine "$@"
  )
}

echo "=== the sample as host images"
"$conv" to-host "$sample" "$host/courtyard-32.lvim" --depth 32
oiiotool "$sample" --mulc 0.25 --clamp:min=0:max=1 --colorconvert linear sRGB -d uint16 \
  -o "$host/courtyard-display.tif"
"$conv" to-host "$host/courtyard-display.tif" "$host/courtyard-16.lvim" --depth 16
"$conv" to-host "$host/courtyard-display.tif" "$host/courtyard-8.lvim" --depth 8
rm -f "$host/courtyard-display.tif"

# A host image as a PNG: 16 and 8 bits as stored, 32 bits sRGB-encoded.
to_png() {
  local lvim="$1" png="$2" depth="$3"
  if [ "$depth" = 32 ]; then
    "$conv" from-host "$lvim" "$host/float.exr" --bits 32
    oiiotool "$host/float.exr" --clamp:min=0:max=1 --colorconvert linear sRGB -d uint16 -o "$png"
    rm -f "$host/float.exr"
  else
    "$conv" from-host "$lvim" "$png" --bits "$depth"
  fi
}
for depth in 32 16 8; do
  to_png "$host/courtyard-$depth.lvim" "$out/before-$depth.png" "$depth"
done

# Wine starts a desktop process for the display on the first window; it
# keeps the terminal of whoever started it and complains there when the
# private display goes. Start it with nothing attached.
wine_run "$testhost" selectors "$build/tovric/Tovric.8bf" --size 8x8 >/dev/null 2>&1 || true

failed=()
for plugin in tovric pellimar; do
  dll="$build/$plugin/${plugin^}.8bf"
  for depth in 32 16 8; do
    echo "=== ${plugin^} at $depth bits, default settings"
    result="$host/$plugin-$depth.lvim"
    # A settings folder of the run's own: no earlier run's settings apply.
    if wine_run "$testhost" run "$dll" "$host/courtyard-$depth.lvim" "$result" \
      --settings-dir "$host/settings-$plugin-$depth" --accept; then
      to_png "$result" "$out/$plugin-$depth.png" "$depth"
    else
      failed+=("${plugin^} at $depth bits")
      rm -f "$out/$plugin-$depth.png"
    fi
  done
done

echo "=== contact sheet"
tiles=()
for depth in 32 16 8; do
  tiles+=("$out/before-$depth.png|before, $depth-bit" "$out/tovric-$depth.png|Tovric, $depth-bit"
          "$out/pellimar-$depth.png|Pellimar, $depth-bit")
done
scripts/contact_sheet.sh "$out/contact-sheet.png" 3 400 \
  "courtyard.exr (CC0), default settings; 32-bit shown sRGB-encoded" "${tiles[@]}"

echo
echo "Results in $root/$out:"
for f in "$out"/*.png; do echo "  $f"; done
echo "  $host/ (the host images the plug-ins read and wrote)"
if [ "${#failed[@]}" -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
