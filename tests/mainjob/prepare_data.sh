#!/usr/bin/env bash
# The main job tests' images: the bundled sample as host images at 8, 16 and
# 32 bits, and a 2048 x 2048 8-bit picture made from it for Tovric's
# half-size path.
set -euo pipefail
: "${LUMAVEL_ROOT:?}" "${MAINJOB_DATA:?}"
sample="$LUMAVEL_ROOT/samples/courtyard.exr"
conv="$LUMAVEL_ROOT/scripts/imageconv.py"
mkdir -p "$MAINJOB_DATA"
for depth in 8 16 32; do
  "$conv" to-host "$sample" "$MAINJOB_DATA/courtyard-$depth.lvim" --depth "$depth"
done
large="$MAINJOB_DATA/large.exr"
oiiotool "$sample" --resize 2048x2048 -o "$large"
"$conv" to-host "$large" "$MAINJOB_DATA/large-8.lvim" --depth 8
rm -f "$large"
ls -l "$MAINJOB_DATA"
