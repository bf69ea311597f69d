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

# On xvfb-run's display, or without a session bus, the app gets a keyring of its own for
# this run: the desktop's store would wait for a bus, or prompt where nobody sees it.
# Accounts and profiles stay in the local service.
"$root/scripts/private-keyring.sh" --when-needed \
  env FIREBASE_AUTH_EMULATOR_HOST="127.0.0.1:$port" FIRESTORE_EMULATOR_HOST="127.0.0.1:$port" "$bin/corvalind" "$@"
