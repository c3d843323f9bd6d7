#!/usr/bin/env bash
# Builds everything and runs every test: native, native under ASan/UBSan,
# and the Windows side under Wine (with a private Xvfb when there is no
# display), then a short run of every fuzz target. Exits non-zero on any
# failure.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${LUMAVEL_JOBS:-$(nproc)}"
"$root/scripts/build.sh" native asan win32 || exit 1
status=0
summary=()
passed=0
failed=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
run_tree() {
  local t="$1"; shift
  echo "=== tests: $t"
  if (cd "$root/build/$t" && "$@" ctest --output-on-failure -j "$jobs" --timeout 300) 2>&1 | tee "$log"; then
    summary+=("$t: passed")
  else
    summary+=("$t: FAILED"); status=1
  fi
  # CTest's closing line: "NN% tests passed, F tests failed out of T".
  local line
  line="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
  if [ -n "$line" ]; then
    local f total
    f="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
    total="$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")"
    passed=$((passed + total - f))
    failed=$((failed + f))
  else
    status=1
  fi
}
run_tree native
run_tree asan env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
run_tree win32 "$root/scripts/with-display.sh" "$root/scripts/wine-session.sh"
echo "=== fuzz targets, a short run each"
fuzz_log="$(mktemp)"
if "$root/tests/fuzz/run_short.sh" "${LUMAVEL_FUZZ_SECONDS:-60}" 2>&1 | tee "$fuzz_log"; then
  summary+=("fuzz: passed")
else
  summary+=("fuzz: FAILED"); status=1
fi
passed=$((passed + $(grep -cE 'exit 0 +findings 0$' "$fuzz_log")))
failed=$((failed + $(grep -E ' exit [0-9]+ +findings [0-9]+$' "$fuzz_log" | grep -cvE 'exit 0 +findings 0$')))
rm -f "$fuzz_log"
printf '%s\n' "${summary[@]}"
echo "tests: $passed passed, $failed failed"
exit $status
