#!/usr/bin/env bash
# Builds the benchmark program natively and runs it: Google Benchmark's
# report, then the summary table (ns per pixel, ratios to the peers, peak
# heap per pixel) and the speed and memory goals.
# Usage: bench/run_benchmarks.sh [benchmark options]
#   e.g. --benchmark_filter='tovric/ToneMap8' or --benchmark_repetitions=3;
#   --fresh_pages lets freed working memory go back to the kernel (every
#   call then faults its pages in afresh; by default they are reused).
# The build tree is build/native, or $LUMAVEL_BENCH_BUILD.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${LUMAVEL_BENCH_BUILD:-$root/build/native}"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target lumavel_bench >/dev/null
exec "$dir/bench/lumavel_bench" "$@"
