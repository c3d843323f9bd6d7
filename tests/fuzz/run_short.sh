#!/usr/bin/env bash
# Builds the fuzz targets in their own tree (build/fuzz, clang) and runs all
# of them at once for a short time each, starting from the seed corpora
# kept here (which hold the inputs of every finding so far, so those are
# replayed first). New inputs go to a scratch folder, not into the repo.
# Exits non-zero on any finding: a crash, a sanitizer report, a failed
# invariant, a timeout or a leak.
#
# Usage: tests/fuzz/run_short.sh [seconds per target]   (default 60)
#   LUMAVEL_FUZZ_TARGETS="selectors_fuzz registry_fuzz" limits the run.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
dir="$root/build/fuzz"
targets=(${LUMAVEL_FUZZ_TARGETS:-tovric_operator_fuzz pellimar_operator_fuzz selectors_fuzz registry_fuzz preview_fuzz})

mkdir -p "$dir"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMAVEL_FUZZ=ON \
    >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
fi
cmake --build "$dir" --target fuzz_targets -j "${LUMAVEL_JOBS:-$(nproc)}" >"$dir/build.log" 2>&1 ||
  { tail -40 "$dir/build.log"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/new"
  (
    "$dir/tests/fuzz/$t" "$work/$t/new" "$root/tests/fuzz/corpus/$t" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/$t/" >"$work/$t/log" 2>&1
    echo $? >"$work/$t/rc"
  ) &
done
wait

status=0
for t in "${targets[@]}"; do
  rc="$(cat "$work/$t/rc")"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log" | tail -1)"
  time="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/$t/log" | tail -1)"
  findings="$(find "$work/$t" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' \
    -o -name 'leak-*' -o -name 'oom-*' \) | wc -l)"
  printf '%-24s %10s runs in %4ss  exit %s  findings %s\n' "$t" "${runs:-?}" "${time:-?}" "$rc" "$findings"
  if [ "$rc" != 0 ] || [ "$findings" != 0 ]; then
    status=1
    grep -E 'ERROR|runtime error|invariant failed|SUMMARY' "$work/$t/log" | head -5
    for f in "$work/$t"/crash-* "$work/$t"/timeout-* "$work/$t"/leak-* "$work/$t"/oom-*; do
      [ -e "$f" ] || continue
      mkdir -p "$root/build/fuzz/findings/$t"
      cp "$f" "$root/build/fuzz/findings/$t/"
      echo "  input kept: build/fuzz/findings/$t/$(basename "$f")"
    done
  fi
done
exit $status
