#!/usr/bin/env bash
# Runs a command inside one Wine session: the build's prefix, one detached
# Wine server for the command's lifetime, stopped afterwards, so that no
# Wine process outlives the X display the command was given.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
# Start Wine's own services now, with no inherited output: started by the
# first test instead, they would hold CTest's pipes open and CTest would
# wait for them after the last test has ended.
wine wineboot </dev/null >/dev/null 2>&1 || true
"$@"
status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
