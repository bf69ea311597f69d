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

# The tests run in a home, D-Bus session and unlocked keyring of their own, so the
# credential-store tests never touch the user's own.
# -noreset: otherwise the server resets whenever its last client leaves, and a test
# program connecting during that reset is dropped ("could not connect to display").
xvfb-run -a -s "-noreset -screen 0 1920x1080x24" \
  "$root/scripts/private-keyring.sh" --own-home \
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" || status=$?

"$root/scripts/test-windows.sh" || status=$?
# The local service's request handling under the fuzzers, for a bounded time.
"$root/scripts/fuzz.sh" 20 || status=$?
exit $status
