#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own with an unlocked gnome-keyring, so that the
# credential store neither waits for a bus to be started for it nor asks, in a window
# nobody may see, for a new keyring's password. The session's runtime folder and the
# keyring live in a temporary folder that is removed afterwards; the keyring's password is
# random and never needed again. Exits with the command's exit code.
#
#   scripts/private-keyring.sh [options] command [arguments...]
#
#   --own-home     HOME in the temporary folder too, so nothing touches the user's files
#   --no-display   without DISPLAY and WAYLAND_DISPLAY, so nothing can show a prompt
#   --when-needed  only on xvfb-run's display or where no session bus is reachable;
#                  elsewhere the command runs as it is, with the desktop's own store
#   --required     exits 3 when the keyring does not start (else says so and runs the command)
set -euo pipefail

usage="usage: $0 [--own-home] [--no-display] [--when-needed] [--required] command [arguments...]"
own_home=no no_display=no when_needed=no required=no
while [ $# -gt 0 ]; do
  case "$1" in
    --own-home) own_home=yes ;;
    --no-display) no_display=yes ;;
    --when-needed) when_needed=yes ;;
    --required) required=yes ;;
    --) shift; break ;;
    -*) echo "$0: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
if [ $# -eq 0 ]; then
  echo "$usage" >&2
  exit 2
fi

if [ "$when_needed" = yes ]; then
  needed=no
  case "${XAUTHORITY:-}" in */xvfb-run.*/Xauthority) needed=yes ;; esac
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
    needed=yes
  fi
  if [ "$needed" = no ]; then
    exec "$@"
  fi
  echo "private-keyring.sh: no desktop credential store to use here; this run gets a keyring of its own, removed when it ends." >&2
fi

for tool in dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

scratch=$(mktemp -d)
# The keyring may still be writing its files for a moment after the session ends: try for
# a while, and never let the clean-up change the command's exit code.
remove_scratch() {
  for _ in $(seq 1 50); do
    rm -rf "$scratch" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "private-keyring.sh: could not remove $scratch" >&2
}
trap remove_scratch EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -m 0700 "$scratch/runtime" "$scratch/keyring" "$scratch/home"

unset_vars=(-u DBUS_SESSION_BUS_ADDRESS)
if [ "$no_display" = yes ]; then
  unset_vars+=(-u DISPLAY -u WAYLAND_DISPLAY)
fi
set_vars=(XDG_RUNTIME_DIR="$scratch/runtime")
if [ "$own_home" = yes ]; then
  set_vars+=(HOME="$scratch/home")
fi

status=0
env "${unset_vars[@]}" "${set_vars[@]}" dbus-run-session -- bash -c '
    keyring=$1 required=$2
    shift 2
    if ! head -c 24 /dev/urandom | base64 | tr -d "\n" |
      XDG_DATA_HOME="$keyring" gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
      echo "private-keyring.sh: the keyring did not start; this run has no credential store." >&2
      if [ "$required" = yes ]; then
        exit 3
      fi
    fi
    exec "$@"' private-keyring "$scratch/keyring" "$required" "$@" || status=$?
exit $status
