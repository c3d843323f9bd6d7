#!/usr/bin/env bash
# The i686 build under Wine beside the native build, on the benchmark's
# synthetic photographs and settings, in two ways:
#
# 1. The image passes of both plug-ins in-process: operator_timing.exe,
#    built from the very objects the DLLs are linked from, under Wine,
#    against the native benchmark's same entries (its fastest call).
#
# 2. The real DLLs through the test host. A `testhost run` also starts
#    Wine, reads and writes the image file, works the dialog and delivers
#    and takes back the pixels. The same run on a one-pixel filter area
#    costs all that but the last, so the difference of the two is the
#    image pass plus the host's delivery of the pixels (and the first touch
#    of the pass's working memory). That delivery is measured on the
#    cheapest pass there is, Pellimar at its defaults (a table lookup per
#    sample), whose native cost is known: what its Wine figure has beyond
#    that is the host's, and is taken off the others at the same depth and
#    size ("pass" below). An estimate: the figures of way 1 are the
#    measure of the code itself.
#
# Each figure is the fastest of a few runs.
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
cmake --build "$win32" --target testhost Tovric Pellimar operator_timing >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The entries: a name, the plug-in, its dialog settings, the native
# benchmark with the same settings.
entries=(
  "Tovric|Tovric||tovric/ProcessImage%d/defaults"
  "Tovric radius 1|Tovric|--set radius=100|tovric/ProcessImage%d/radius1"
  "Pellimar sat. 0.5|Pellimar|--set saturation=25|pellimar/PellimarProcessImage%d/saturation0.5"
  "Pellimar defaults|Pellimar||pellimar/PellimarProcessImage%d/pellimar-defaults"
)
sizes=(2047x2047 6000x4000)
depths=(8 16 32)

# The native side with its C library's usual heap policy, as the i686
# build has under Wine: large blocks go back to the system when freed, so
# every call faults its working memory in afresh on both sides.
"$native/bench/lumavel_bench" --fresh_pages \
    --benchmark_filter='(tovric/ProcessImage[0-9]+/(defaults|radius1|gamma2.2)|pellimar/PellimarProcessImage[0-9]+/(saturation0.5|pellimar-defaults))/(2047x2047|6000x4000)|preview/.*(ProcessPreview[0-9]+/defaults|PellimarProcessPreview[0-9]+/pellimar-defaults)/' \
    --benchmark_out="$work/native.csv" --benchmark_out_format=csv >/dev/null 2>&1

# Native ns per pixel of a benchmark (its fastest call).
native_ns() {
  awk -F, -v n="\"$1/manual_time\"" -v px="$2" \
      '$1 ~ /^name/ { for (i = 1; i <= NF; ++i) h[i] = $i }
       $1 == n { for (i = 1; i <= NF; ++i) if (h[i] == "\"best_ns\"") printf "%.2f", $i / px }' \
      "$work/native.csv"
}

winpath() { printf 'Z:%s' "${1//\//\\}"; }

echo "== the image passes in-process: the i686 build under Wine and the native build"
printf '%-60s %12s %12s %12s\n' entry "wine ns/px" "native ns/px" "wine/native"
# Wine's own background processes inherit the output of a program they
# start with: it goes to a file, never into a pipe the script waits on.
"$root/scripts/wine-run.sh" "$win32/bench/operator_timing.exe" "$runs" >"$work/timing.txt" 2>/dev/null
tr -d '\r' <"$work/timing.txt" |
  while read -r name ns pixels; do
    nat=$(native_ns "$name" "$pixels")
    ratio=$(awk -v a="$ns" -v b="$nat" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-60s %12.2f %12s %12s\n' "$name" "$ns" "$nat" "$ratio"
  done

echo
echo "== the real plug-ins through testhost run (Wine)"
"$native/bench/lumavel_bench" --write_images "$work"

# Fastest of $runs runs of testhost run, in milliseconds.
fastest() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end ms
    start=$(date +%s%N)
    if ! "$root/scripts/wine-run.sh" "$win32/testhost/testhost.exe" run "$@" >"$work/run.log" 2>&1; then
      echo "testhost run failed: $*" >&2
      cat "$work/run.log" >&2
      echo nan
      return
    fi
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

# Wine ns per pixel of the image pass and the host's delivery.
wine_ns() {
  local plugin=$1 depth=$2 size=$3 settings=$4 pixels=$5
  local lower
  lower=$(echo "$plugin" | tr 'A-Z' 'a-z')
  local args=("$win32/$lower/$plugin.8bf" "$(winpath "$work/photo_${depth}_${size}.lvim")"
              "$(winpath "$work/out.lvim")" --accept --settings-dir "$(winpath "$work/settings-$plugin")")
  # shellcheck disable=SC2206
  local set=($settings)
  local full pixel
  full=$(fastest "${args[@]}" "${set[@]}")
  pixel=$(fastest "${args[@]}" "${set[@]}" --rect 0,0,1,1)
  awk -v a="$full" -v b="$pixel" -v n="$pixels" \
      'BEGIN { if (a == "nan" || b == "nan") print "nan"; else printf "%.2f", (a - b) * 1e6 / n }'
}

printf '%-18s %-5s %-10s %12s %12s %12s %12s\n' entry depth image "wine run" "wine pass" \
       "native pass" "wine/native"
printf '%-18s %-5s %-10s %12s %12s %12s %12s\n' "" "" "" "ns/px" "ns/px" "ns/px" ""
for size in "${sizes[@]}"; do
  pixels=$(( ${size%x*} * ${size#*x} ))
  for depth in "${depths[@]}"; do
    # The host's share, from the cheapest pass.
    base_native=$(native_ns "$(printf 'pellimar/PellimarProcessImage%d/pellimar-defaults' "$depth")/$size" "$pixels")
    base_wine=$(wine_ns Pellimar "$depth" "$size" "" "$pixels")
    host=$(awk -v a="$base_wine" -v b="$base_native" 'BEGIN { if (a == "nan") print "nan"; else printf "%.2f", a - b }')
    for entry in "${entries[@]}"; do
      IFS='|' read -r name plugin settings bench <<<"$entry"
      nat=$(native_ns "$(printf "$bench" "$depth")/$size" "$pixels")
      if [ "$name" = "Pellimar defaults" ]; then run=$base_wine; else
        run=$(wine_ns "$plugin" "$depth" "$size" "$settings" "$pixels"); fi
      # A pass cheaper than the noise of the host's share comes out at or
      # below zero: shown as such, without a ratio.
      pass=$(awk -v a="$run" -v h="$host" 'BEGIN { if (a == "nan" || h == "nan") print "nan";
                                                  else if (a - h <= 0) print "noise"; else printf "%.2f", a - h }')
      ratio=$(awk -v a="$pass" -v b="$nat" 'BEGIN { if (a != "nan" && a != "noise" && b > 0) printf "%.2f", a / b; else print "-" }')
      printf '%-18s %-5s %-10s %12s %12s %12s %12s\n' "$name" "$depth" "$size" "$run" "$pass" "$nat" "$ratio"
    done
  done
done
echo "host's delivery per pixel: the Wine run of Pellimar at its defaults less its native pass"
