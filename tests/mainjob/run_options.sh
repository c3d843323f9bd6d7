#!/usr/bin/env bash
# The options that choose what the plug-in works on: a filter rectangle, the
# file's selection mask, another depth. Only the chosen pixels change.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
in="$MAINJOB_DATA/courtyard-8.lvim"

# compare.py BEFORE AFTER TOP LEFT BOTTOM RIGHT [--mask]: the pixels outside
# the area (or outside the file's mask) are unchanged, some inside changed.
cat >compare.py <<'PY'
import sys
import numpy as np
def read(path):
    data = open(path, "rb").read()
    w, h, depth, flags = np.frombuffer(data, "<u4", 4, 8)
    px = np.frombuffer(data, np.uint8, w * h * 3, 24).reshape(h, w, 3)
    mask = np.frombuffer(data, np.uint8, w * h, 24 + w * h * 3).reshape(h, w) if flags & 1 else None
    return px, mask
before, _ = read(sys.argv[1])
after, mask = read(sys.argv[2])
t, l, b, r = map(int, sys.argv[3:7])
inside = np.zeros(before.shape[:2], bool)
inside[t:b, l:r] = True
if "--mask" in sys.argv:
    if mask is None:
        sys.exit("the output lost the selection mask")
    inside &= mask == 255
changed = (before != after).any(axis=2)
if changed[~inside].any():
    sys.exit("pixels outside the area changed")
if not changed[inside].any():
    sys.exit("nothing inside the area changed")
PY

echo "== --rect"
run_host "$MAINJOB_TOVRIC" "$in" rect.lvim --rect 100,200,300,600
[ "$run_status" -eq 0 ] || fail "--rect: the run failed"
grep -q "filter area 100,200,300,600" <<<"$run_out" || fail "--rect: the host did not report the area"
/usr/bin/python3 compare.py "$in" rect.lvim 100 200 300 600 || fail "--rect"

echo "== --selection"
# The sample with a selection: rows 50 to 249, columns 100 to 399.
/usr/bin/python3 - "$in" selected.lvim <<'PY'
import struct, sys
import numpy as np
data = bytearray(open(sys.argv[1], "rb").read())
w, h = struct.unpack_from("<II", data, 8)
struct.pack_into("<I", data, 20, 1)
mask = np.zeros((h, w), np.uint8)
mask[50:250, 100:400] = 255
open(sys.argv[2], "wb").write(bytes(data) + mask.tobytes())
PY
run_host "$MAINJOB_TOVRIC" selected.lvim sel-out.lvim --selection
[ "$run_status" -eq 0 ] || fail "--selection: the run failed"
grep -q "filter area 50,100,250,400" <<<"$run_out" || fail "--selection: the filter area is not the selection's bounds"
/usr/bin/python3 compare.py selected.lvim sel-out.lvim 50 100 250 400 --mask || fail "--selection"

echo "== --depth"
run_host "$MAINJOB_TOVRIC" "$MAINJOB_DATA/courtyard-32.lvim" depth.lvim --depth 16
[ "$run_status" -eq 0 ] || fail "--depth: the run failed"
grep -q "RGB 16-bit" <<<"$run_out" || fail "--depth: the plug-in did not run at 16 bits"
info="$("$LUMAVEL_ROOT/scripts/imageconv.py" info depth.lvim)"
[ "$info" = "1024 x 512, 16 bits" ] || fail "--depth: the output is '$info'"
finish
