# shellcheck shell=bash disable=SC2034  # run_out and run_status are for the scripts
# Sourced by the main job's test scripts. CTest gives the locations in the
# environment (tests/mainjob/CMakeLists.txt); the scripts run under a display
# of their own when there is none, and in a scratch folder of their own.
set -uo pipefail

: "${LUMAVEL_ROOT:?}" "${MAINJOB_DATA:?}" "${MAINJOB_TESTHOST:?}" "${MAINJOB_TOVRIC:?}" "${MAINJOB_PELLIMAR:?}"

if [ -z "${MAINJOB_HAS_DISPLAY:-}" ]; then
  export MAINJOB_HAS_DISPLAY=1
  exec "$LUMAVEL_ROOT/scripts/with-display.sh" bash "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
  exit 0
}

# A path as Windows programs see it: Wine's Z: drive is this machine's root.
winpath() {
  case "$1" in
    /*) printf 'Z:%s' "$1" ;;
    *) printf '%s' "$1" ;;
  esac
}

plugin_file() {
  case "$1" in
    tovric) echo "$MAINJOB_TOVRIC" ;;
    pellimar) echo "$MAINJOB_PELLIMAR" ;;
    *) echo "unknown plug-in $1" >&2; exit 2 ;;
  esac
}

# A Windows program under Wine in the build's prefix, without Wine's crash
# debugger: a plug-in that crashes fails its test at once instead of
# leaving the run waiting for someone at the debugger.
wine_run() {
  (
    source "$LUMAVEL_ROOT/scripts/wine-env.sh"
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
    exec wine "$@"
  )
}

# testhost run PLUGIN IN OUT [options]: output in $run_out, status in $run_status.
# Every run records its settings in the scratch folder unless told otherwise.
run_host() {
  local plugin="$1" in="$2" out="$3"
  shift 3
  # Into a file, not a pipe: a Wine process that the host's first run
  # starts (the desktop) would keep a pipe open long after the host is done.
  wine_run "$MAINJOB_TESTHOST" run "$(winpath "$plugin")" \
    "$(winpath "$in")" "$(winpath "$out")" --settings-dir "$(winpath "$work/settings")" "$@" \
    >"$work/run.log" 2>&1
  run_status=$?
  run_out="$(tr -d '\r' <"$work/run.log")"   # Windows line ends
  printf '%s\n' "$run_out" | sed 's/^/  | /'
}

# The positions testhost reported when it pressed OK, as NAME=POS words.
accepted_positions() {
  sed -n 's/^dialog *pressing OK with //p' <<<"$run_out"
}
opened_positions() {
  sed -n 's/^dialog *opened with //p' <<<"$run_out"
}
