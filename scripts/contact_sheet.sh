#!/usr/bin/env bash
# A labelled contact sheet of images (ImageMagick's montage).
# Usage: scripts/contact_sheet.sh OUT.png COLUMNS TILE_WIDTH TITLE "FILE|LABEL"...
# Tiles are TILE_WIDTH x TILE_WIDTH/2, filled row by row; a FILE that does
# not exist becomes a grey tile labelled "LABEL: not available".
set -euo pipefail
if [ $# -lt 5 ]; then
  echo "usage: $0 OUT.png COLUMNS TILE_WIDTH TITLE \"FILE|LABEL\"..." >&2
  exit 2
fi
out="$1" columns="$2" width="$3" title="$4"
shift 4
command -v montage >/dev/null || { echo "contact_sheet: montage (ImageMagick) is missing; run scripts/install-deps.sh" >&2; exit 1; }
font="$(fc-match -f '%{file}' sans 2>/dev/null || true)"
[ -f "$font" ] || { echo "contact_sheet: no font for the labels (fc-match finds none)" >&2; exit 1; }

args=()
for tile in "$@"; do
  file="${tile%%|*}" label="${tile#*|}"
  if [ -f "$file" ]; then
    args+=(-label "$label" "$file")
  else
    args+=(-label "$label: not available" "xc:#c8c8c8")
  fi
done
height=$((width / 2))
tmp="$out.partial.png"
montage -font "$font" -pointsize 15 -background white -title "$title" \
  -size "${width}x${height}" "${args[@]}" \
  -tile "${columns}x" -geometry "${width}x${height}+6+6" -depth 8 \
  -define png:compression-level=9 "$tmp"
mv "$tmp" "$out"
