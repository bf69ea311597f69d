#!/bin/sh
# Runs a command with a credential store of its own: a private D-Bus session with an
# unlocked gnome-keyring, HOME and XDG_RUNTIME_DIR in fresh temporary folders that are
# removed afterwards. Exits with the command's exit code.
#
#   scripts/test-keychain.sh ctest --test-dir build/dev -L keychain
#   scripts/test-keychain.sh build/dev/tests/native_keychain_tests --gtest_filter=...
set -eu
if [ $# -eq 0 ]; then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi
for tool in dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

home=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$home" "$runtime"
trap 'rm -rf "$home" "$runtime"' EXIT INT TERM

status=0
# No display: nothing may try to start another bus or show an unlock prompt.
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$runtime" \
  dbus-run-session -- sh -c '
    # The keyring password only unlocks this throw-away keyring.
    printf %s corvalind-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || exit 3
    exec "$@"' keychain-session "$@" || status=$?
exit $status
