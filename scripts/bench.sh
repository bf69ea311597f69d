#!/usr/bin/env bash
# Builds the optimised app and the benchmarks and runs them in a display, D-Bus session
# and keyring of their own, as the tests do. Prints each figure with its comparison.
#
#   scripts/bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset bench -S "$root"
cmake --build --preset bench

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/runtime"
# -noreset: a benchmark's program must not connect while the server resets after the last.
env HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
  xvfb-run -a -s "-noreset -screen 0 1920x1080x24" \
  dbus-run-session -- bash -c '
    mkdir -p "$HOME"
    echo -n corvalind-bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    cmake --build --preset bench --target bench
  '
