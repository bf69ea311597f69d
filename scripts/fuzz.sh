#!/usr/bin/env bash
# Builds the local cloud service's fuzzers with clang (the "fuzz" preset) and runs each
# for a bounded time, starting from the seeds in fuzz/corpus/.
#
#   scripts/fuzz.sh [seconds per fuzzer]     (default 20)
#
# Exits non-zero when a fuzzer finds a crash; the input is left in build/fuzz/findings/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=$root/build/fuzz

cmake --preset fuzz -S "$root"
cmake --build --preset fuzz
mkdir -p "$build/findings"
status=0
for name in http-request json service-request commit; do
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  seeds=$root/fuzz/corpus/${name%%-*}
  echo "== fuzz-$name for ${seconds}s"
  "$build/bin/fuzz-$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name-" "$corpus" "$seeds" 2>&1 | tail -n 12 || status=1
done
exit $status
