#!/usr/bin/env bash
# Bad files and options, refused plug-ins, Cancel and abort: each gives a
# clear message and a non-zero exit, and nothing is written to the output
# path; an output file that is already there stays as it was.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
good="$MAINJOB_DATA/courtyard-8.lvim"

head -c 5000 "$good" >truncated.lvim
cp "$LUMAVEL_ROOT/samples/courtyard.exr" not-an-image.lvim
# Headers: "LVIM", version 1, width, height, depth, flags.
header() { /usr/bin/python3 -c 'import struct,sys; sys.stdout.buffer.write(b"LVIM" + struct.pack("<5I", 1, *map(int, sys.argv[1:])))' "$@"; }
header 0 16 8 0 >empty.lvim
{ header 4 4 12 0; head -c 96 /dev/zero; } >depth12.lvim
{ header 4 4 16 0; head -c 94 /dev/zero; printf '\377\377'; } >above16bit.lvim
printf 'this is no DLL\n' >not-a-dll.8bf

#   label | exit status | message (extended regex) | plug-in | input | options
cases=(
  "missing file|1|missing\.lvim: no such file|$MAINJOB_TOVRIC|missing.lvim|"
  "truncated file|1|truncated: 5000 bytes where a 1024 x 512 image needs|$MAINJOB_TOVRIC|truncated.lvim|"
  "not an image|1|not a host image \(no LVIM header\)|$MAINJOB_TOVRIC|not-an-image.lvim|"
  "empty image|1|an empty image \(0 x 16\)|$MAINJOB_TOVRIC|empty.lvim|"
  "unsupported depth|1|unsupported depth 12|$MAINJOB_TOVRIC|depth12.lvim|"
  "16-bit sample out of range|1|16-bit sample above 32768 \(row 3, column 3\)|$MAINJOB_TOVRIC|above16bit.lvim|"
  "plug-in not a DLL|1|not-a-dll\.8bf: not a loadable DLL|not-a-dll.8bf|$good|"
  "bad depth option|2|--depth wants 8, 16 or 32|$MAINJOB_TOVRIC|$good|--depth 12"
  "setting without value|2|--set wants NAME=POSITION|$MAINJOB_TOVRIC|$good|--set luminosity"
  "unknown setting|2|has no setting 'strength'|$MAINJOB_PELLIMAR|$good|--set strength=10"
  "setting out of range|2|luminosity=500 is outside the slider's range -100\.\.100|$MAINJOB_TOVRIC|$good|--set luminosity=500"
  "rectangle outside|2|filter rectangle 0,0,5000,10 is empty or reaches outside|$MAINJOB_TOVRIC|$good|--rect 0,0,5000,10"
  "no selection mask|2|holds no selection mask|$MAINJOB_TOVRIC|$good|--selection"
  "unknown option|2|unknown option '--frobnicate'|$MAINJOB_TOVRIC|$good|--frobnicate"
  "cancel|1|start selector with userCanceledErr \(-128\): the host pressed Cancel|$MAINJOB_TOVRIC|$good|--cancel"
  "abort|1|start selector with userCanceledErr \(-128\): the host's abort test|$MAINJOB_TOVRIC|$good|--abort-after 0"
)
if [ -n "${MAINJOB_NOT_A_FILTER:-}" ]; then
  cases+=("not a filter|1|not a filter plug-in \(kind '8BAM'\)|$MAINJOB_NOT_A_FILTER|$good|")
fi

for c in "${cases[@]}"; do
  IFS='|' read -r label status message plugin input options <<<"$c"
  echo "== $label"
  # shellcheck disable=SC2086  # options are words
  run_host "$plugin" "$input" out.lvim $options
  [ "$run_status" -eq "$status" ] || fail "$label: exit status $run_status, not $status"
  grep -Eq -- "$message" <<<"$run_out" || fail "$label: no message matching '$message'"
  [ -e out.lvim ] || [ -e out.lvim.partial ] && fail "$label: something was written to the output path"
  rm -f out.lvim out.lvim.partial
done

echo "== an output that is there stays"
printf 'old\n' >kept.lvim
run_host "$MAINJOB_TOVRIC" "$good" kept.lvim --cancel
[ "$(cat kept.lvim)" = old ] || fail "a failed run changed the existing output"

echo "== a file with an unsupported channel count does not become a host image"
oiiotool --pattern constant:color=0.2,0.7 8x8 2 -d uint8 -o two-channels.tif
conv_out="$("$LUMAVEL_ROOT/scripts/imageconv.py" to-host two-channels.tif two.lvim --depth 8 2>&1)"
conv_status=$?
echo "  | $conv_out"
[ "$conv_status" -ne 0 ] || fail "imageconv took a two-channel image"
grep -q "has 2 channels" <<<"$conv_out" || fail "imageconv gave no clear message for two channels"
[ -e two.lvim ] || [ -e two.lvim.tmp ] && fail "imageconv wrote a host image for two channels"
finish
