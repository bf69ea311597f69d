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

# -noreset: a benchmark's program must not connect while the server resets after the last.
xvfb-run -a -s "-noreset -screen 0 1920x1080x24" \
  "$root/scripts/private-keyring.sh" --own-home \
  cmake --build --preset bench --target bench
