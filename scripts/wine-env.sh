# Sourced: a quiet 32-bit Wine prefix of the build's own, created once.
_lumavel_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${LUMAVEL_WINEPREFIX:-$_lumavel_root/build/wineprefix}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d;winedbg.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1 || true
  # No window manager runs here: let Wine manage no windows, or it waits
  # two seconds each time a dialog closes.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
fi
# Keep one Wine server running, detached from the caller's pipes: a server
# started by the first test would inherit CTest's output pipes and keep
# CTest waiting after the test has ended.
if ! pgrep -u "$(id -u)" -x wineserver >/dev/null 2>&1; then
  (setsid wineserver -p 300 </dev/null >/dev/null 2>&1 &)
  sleep 0.3
fi
