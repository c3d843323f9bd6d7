#!/usr/bin/env bash
# Times the real plug-ins (the i686 DLLs) under Wine through the test host,
# on the benchmark's synthetic photographs, beside the native build's image
# pass on the same photographs and settings (each plug-in's defaults).
#
# A run of `testhost run` also starts Wine, reads and writes the image
# file and works the dialog; the same run on a one-pixel filter area costs
# all that too, so the difference between the two is the image pass (with
# the host's delivery of the pixels). Each is the fastest of a few runs.
#
# Usage: bench/wine_timing.sh [runs]     (default 3)
# Build trees: build/native and build/win32, or $LUMAVEL_BENCH_BUILD and
# $LUMAVEL_BENCH_WIN32_BUILD.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="${LUMAVEL_BENCH_BUILD:-$root/build/native}"
win32="${LUMAVEL_BENCH_WIN32_BUILD:-$root/build/win32}"
runs="${1:-3}"

if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-display.sh" "$0" "$@"; fi

cmake --build "$native" --target lumavel_bench >/dev/null
cmake --build "$win32" --target testhost Tovric Pellimar >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$native/bench/lumavel_bench" --write_images "$work"

host() { "$root/scripts/wine-run.sh" "$win32/testhost/testhost.exe" "$@"; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# Fastest of $runs runs of testhost run, in milliseconds.
fastest() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end ms
    start=$(date +%s%N)
    host run "$@" >/dev/null 2>&1 || { echo "testhost run failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

printf '%-9s %-5s %-10s %12s %12s %10s\n' plug-in depth image "wine ms" "wine ns/px" ""
declare -A wine
for plugin in Tovric Pellimar; do
  for size in 2047x2047 6000x4000; do
    w=${size%x*}; h=${size#*x}
    for depth in 8 16 32; do
      in="$(winpath "$work/photo_${depth}_${size}.lvim")"
      out="$(winpath "$work/out.lvim")"
      settings="$(winpath "$work/settings")"
      common=("$win32/$(echo "$plugin" | tr 'A-Z' 'a-z')/$plugin.8bf" "$in" "$out"
              --accept --settings-dir "$settings")
      full=$(fastest "${common[@]}")
      pixel=$(fastest "${common[@]}" --rect 0,0,1,1)
      ns=$(awk -v a="$full" -v b="$pixel" -v n=$((w * h)) 'BEGIN { printf "%.2f", (a - b) * 1e6 / n }')
      wine["$plugin/$depth/$size"]=$ns
      printf '%-9s %-5s %-10s %12s %12s\n' "$plugin" "$depth" "$size" "$((full - pixel))" "$ns"
    done
  done
done

# The native image pass on the same photographs, and the ratio.
echo
"$native/bench/lumavel_bench" --benchmark_filter='(tovric/ProcessImage[0-9]+/defaults|pellimar/PellimarProcessImage[0-9]+/pellimar-defaults)/(2047x2047|6000x4000)' \
    --benchmark_out="$work/native.csv" --benchmark_out_format=csv >/dev/null 2>&1
printf '%-9s %-5s %-10s %12s %12s %10s\n' plug-in depth image "native ns/px" "wine ns/px" "wine/native"
for plugin in Tovric Pellimar; do
  for size in 2047x2047 6000x4000; do
    for depth in 8 16 32; do
      if [ "$plugin" = Tovric ]; then name="tovric/ProcessImage$depth/defaults/$size"
      else name="pellimar/PellimarProcessImage$depth/pellimar-defaults/$size"; fi
      native_ns=$(awk -F, -v n="\"$name/manual_time\"" -v px="$(( ${size%x*} * ${size#*x} ))" \
                    '$1 ~ /^name/ { for (i = 1; i <= NF; ++i) h[i] = $i }
                     $1 == n { for (i = 1; i <= NF; ++i) if (h[i] == "\"best_ns\"") printf "%.2f", $i / px }' \
                    "$work/native.csv")
      ratio=$(awk -v a="${wine["$plugin/$depth/$size"]}" -v b="$native_ns" 'BEGIN { if (b > 0) printf "%.2f", a / b }')
      printf '%-9s %-5s %-10s %12s %12s %10s\n' "$plugin" "$depth" "$size" "$native_ns" "${wine["$plugin/$depth/$size"]}" "$ratio"
    done
  done
done
