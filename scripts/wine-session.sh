#!/usr/bin/env bash
# Runs a command inside one Wine session: the build's prefix, one detached
# Wine server for the command's lifetime, stopped afterwards, so that no
# Wine process outlives the X display the command was given.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
"$@"
status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
