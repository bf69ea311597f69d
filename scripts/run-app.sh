#!/usr/bin/env bash
# Installs what is missing, builds the app and starts it on the local cloud service,
# which keeps its accounts and profiles between runs. Verification links appear in
# this terminal. Without a graphical session, run it under Xvfb:
#
#   scripts/run-app.sh
#   xvfb-run -a scripts/run-app.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

cmake --preset release -S "$root"
cmake --build --preset release
bin=$root/build/release/bin

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run-app.sh: Corvalind opens a window and needs a graphical session (or run it under xvfb-run)." >&2
  exit 1
fi

port=${CORVALIND_LOCAL_PORT:-9099}
"$bin/corvalind-localcloud" --port "$port" &
cloud=$!
trap 'kill "$cloud" 2>/dev/null || true; wait "$cloud" 2>/dev/null || true' EXIT

# Wait until the service answers (it prints its address first).
for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    break
  fi
  if ! kill -0 "$cloud" 2>/dev/null; then
    echo "run-app.sh: the local cloud service did not start (is port $port taken?)" >&2
    exit 1
  fi
  sleep 0.1
done

app=(env FIREBASE_AUTH_EMULATOR_HOST="127.0.0.1:$port" FIRESTORE_EMULATOR_HOST="127.0.0.1:$port" "$bin/corvalind" "$@")

# On a display nobody sees (xvfb-run's) or without a session bus, the credential store
# would wait for a bus to be started for it, or ask for a new keyring's password in a
# window nobody can answer. The app then gets a private session bus with an unlocked
# keyring of its own, as the tests do; it is thrown away afterwards, so the signed-in
# reader is kept for this run only. Accounts and profiles stay in the local service.
private_session=no
case "${XAUTHORITY:-}" in */xvfb-run.*/Xauthority) private_session=yes ;; esac
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
  private_session=yes
fi
if [ "$private_session" = no ]; then
  "${app[@]}"
  exit
fi

echo "run-app.sh: a private session bus and keyring for this run (the signed-in reader is not kept after it)." >&2
session=$(mktemp -d)
chmod 700 "$session"
mkdir -m 0700 "$session/runtime" "$session/data"
trap 'kill "$cloud" 2>/dev/null || true; wait "$cloud" 2>/dev/null || true; rm -rf "$session"' EXIT
status=0
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$session/runtime" \
  dbus-run-session -- bash -c '
    # The keyring lives in the throw-away folder, under a password nobody needs again.
    head -c 24 /dev/urandom | base64 | tr -d "\n" |
      XDG_DATA_HOME="$1" gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 ||
      echo "run-app.sh: the private keyring did not start; the reader is kept for this run only." >&2
    shift
    exec "$@"' run-app "$session/data" "${app[@]}" || status=$?
exit $status
