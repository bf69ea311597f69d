#!/usr/bin/env bash
# Cross-builds the Windows host with mingw-w64 and runs its tests under Wine in Xvfb,
# in a fresh Wine prefix made in a temporary folder and removed afterwards.
#
#   scripts/test-windows.sh [build folder]     (default: build/windows)
#
# Exits non-zero when the build or any test fails.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}

cmake --preset windows -S "$root" -B "$build"
cmake --build "$build"

scratch=$(mktemp -d)
cleanup() {
  WINEPREFIX=$scratch/wine wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

export WINEPREFIX=$scratch/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

echo "Setting up a Wine prefix in $WINEPREFIX"
wineboot -i >/dev/null 2>&1
# Without a window manager, managed windows cost about 2 s each.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
# A crash must fail the test, not wait for someone to close a dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
# Programs started while the display-less set-up is still winding down get a small
# desktop on which window creation fails.
wineserver -w

# 2560x1440: the window at 168 DPI is 2240x1260, and Windows (so Wine) limits a window to
# about the size of the screen, which a 1920x1080 screen would make it.
xvfb-run -a -s "-screen 0 2560x1440x24" bash -c '
  wineserver -p
  # The first program on the display starts Wine'"'"'s services, which keep the output
  # they inherit open: let that be this one, so the tests'"'"' output pipes can close.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  rc=0
  ctest --test-dir "$1" --output-on-failure --no-tests=error --timeout 300 || rc=$?
  wineserver -k || true
  exit $rc
' bash "$build"
