#!/usr/bin/env bash
# Tovric and Pellimar record their settings under keys of their own: each
# opens with what was accepted in it, whatever the other one recorded.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
in="$MAINJOB_DATA/courtyard-8.lvim"

run_host "$MAINJOB_TOVRIC" "$in" out.lvim --set luminosity=30 --set saturation=60
[ "$run_status" -eq 0 ] || fail "the Tovric run failed"

run_host "$MAINJOB_PELLIMAR" "$in" out.lvim --set luminosity=3 --set saturation=70
[ "$(opened_positions)" = "gamma=100 luminosity=0 saturation=50 contrast=0 highlights=0 shadows=0 midtones=0" ] ||
  fail "Pellimar opened with '$(opened_positions)' after a Tovric run, not its defaults"
[ "$run_status" -eq 0 ] || fail "the Pellimar run failed"

run_host "$MAINJOB_TOVRIC" "$in" out.lvim --cancel
grep -q "luminosity=30 saturation=60 " <<<"$(opened_positions) " || fail "Tovric opened with '$(opened_positions)'"
run_host "$MAINJOB_PELLIMAR" "$in" out.lvim --cancel
grep -q "luminosity=3 saturation=70 " <<<"$(opened_positions) " || fail "Pellimar opened with '$(opened_positions)'"
finish
