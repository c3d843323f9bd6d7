#!/usr/bin/env bash
# Settings accepted in one host process open the dialog of the next one; the
# gamma, which is not recorded, is back at 1.00 after the parameters
# selector; a cancelled run records nothing.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
in="$MAINJOB_DATA/courtyard-8.lvim"

run_host "$MAINJOB_TOVRIC" "$in" out.lvim --set luminosity=30 --set gamma=150 --set contrast=-15
[ "$run_status" -eq 0 ] || fail "the first run failed"

run_host "$MAINJOB_TOVRIC" "$in" out2.lvim --cancel --set luminosity=-40
expected="gamma=100 luminosity=30 saturation=25 strength=80 radius=20 adaptation=40 contrast=-15 highlights=0 shadows=0 midtones=0"
[ "$(opened_positions)" = "$expected" ] || fail "the second process opened with '$(opened_positions)', not '$expected'"
[ -e out2.lvim ] && fail "a cancelled run wrote its output"

run_host "$MAINJOB_TOVRIC" "$in" out3.lvim --cancel
[ "$(opened_positions)" = "$expected" ] || fail "after a Cancel the next process opened with '$(opened_positions)'"
finish
