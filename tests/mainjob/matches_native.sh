#!/usr/bin/env bash
# matches_native.sh PLUGIN INPUT [--expect-half-size] [testhost run options]
# The plug-in DLL applied to MAINJOB_DATA/INPUT.lvim through testhost run,
# its dialog driven to OK, gives the same file, bit for bit, as the native
# image pass with the slider positions that testhost pressed OK with.
# --expect-half-size also requires the 2 x 2 blocks of repeated pixels that
# Tovric's half-size path leaves.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
plugin="$1" input="$MAINJOB_DATA/$2.lvim"
shift 2
half_size=0
if [ "${1:-}" = "--expect-half-size" ]; then
  half_size=1
  shift
fi
native="${MAINJOB_NATIVE_APPLY:-}"
if [ ! -x "$native" ]; then
  echo "FAIL: no native reference tool at '$native'; build the native tree first (scripts/build.sh native)" >&2
  exit 1
fi

run_host "$(plugin_file "$plugin")" "$input" out.lvim "$@"
[ "$run_status" -eq 0 ] || { fail "testhost run exited with $run_status"; finish; }
[ -f out.lvim ] || fail "no output written"

# The selectors as an editor calls them, each answered with noErr.
sequence="$(sed -n 's/^\(parameters\|prepare\|start\|continue\|finish\) *noErr (0)$/\1/p' <<<"$run_out" | tr '\n' ' ')"
grep -Eq '^parameters prepare start (continue )*finish $' <<<"$sequence" ||
  fail "the selectors ran as '$sequence'"

positions="$(accepted_positions)"
[ -n "$positions" ] || fail "testhost reported no slider positions at OK"
# At the defaults the dialog opens at the plug-in's default positions.
if [ $# -eq 0 ]; then
  case "$plugin" in
    tovric) defaults="gamma=100 luminosity=20 saturation=25 strength=80 radius=20 adaptation=40 contrast=0 highlights=0 shadows=0 midtones=0" ;;
    pellimar) defaults="gamma=100 luminosity=0 saturation=50 contrast=0 highlights=0 shadows=0 midtones=0" ;;
  esac
  [ "$positions" = "$defaults" ] || fail "accepted '$positions', the defaults are '$defaults'"
fi

# shellcheck disable=SC2086  # one word per position
"$native" "$plugin" "$input" expected.lvim $positions || fail "the native image pass failed"
if ! cmp -s out.lvim expected.lvim; then
  fail "the DLL's output differs from the native image pass: $(cmp out.lvim expected.lvim 2>&1 | head -1)"
fi
cmp -s out.lvim "$input" && fail "the output equals the input: nothing was processed"

if [ "$half_size" -eq 1 ]; then
  /usr/bin/python3 - out.lvim <<'PY' || fail "the output lacks the half-size path's 2 x 2 blocks"
import sys
import numpy as np
data = open(sys.argv[1], "rb").read()
w, h = np.frombuffer(data, "<u4", 2, 8)
px = np.frombuffer(data, np.uint8, w * h * 3, 24).reshape(h, w, 3)
blocks = px[: h // 2 * 2, : w // 2 * 2]
same = (blocks[0::2, 0::2] == blocks[1::2, 0::2]) & (blocks[0::2, 0::2] == blocks[0::2, 1::2]) \
    & (blocks[0::2, 0::2] == blocks[1::2, 1::2])
sys.exit(0 if same.all() else 1)
PY
fi
finish
