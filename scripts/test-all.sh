#!/usr/bin/env bash
# Installs what is missing, checks that the sources are formatted, builds everything and
# runs every test: the Linux build's tests headless and in real windows under Xvfb, with
# a private credential store for the keychain tests, then the Windows host's tests under
# Wine, then the local cloud service's fuzzers for a short while.
#
#   scripts/test-all.sh
#
# Exits non-zero when a file is not formatted, a build fails or any test fails. Safe to
# re-run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

# The layout of .clang-format; scripts/check-format.sh --fix applies it.
status=0
"$root/scripts/check-format.sh" || status=$?

build=$root/build/dev
cmake --preset dev -S "$root"
cmake --build --preset dev

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/runtime"

# Each test run gets its own home, D-Bus session and unlocked keyring, so the
# credential-store tests never touch the user's own.
# -noreset: otherwise the server resets whenever its last client leaves, and a test
# program connecting during that reset is dropped ("could not connect to display").
env HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
  xvfb-run -a -s "-noreset -screen 0 1920x1080x24" \
  dbus-run-session -- bash -c '
    mkdir -p "$HOME"
    echo -n corvalind-tests | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$(nproc)"
  ' bash "$build" || status=$?

"$root/scripts/test-windows.sh" || status=$?
# The local service's request handling under the fuzzers, for a bounded time.
"$root/scripts/fuzz.sh" 20 || status=$?
exit $status
