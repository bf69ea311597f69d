#!/usr/bin/env bash
# Saves every screen in both languages as PNG files under docs/screenshots/: the pages'
# tests draw them, headless, on the fake clients (account normal and compact, both
# modes; verification with and without its notice; confirmation; interests Free and
# preview and the limit sheet; feed Free and preview; plan; settings Free and preview).
#
#   scripts/screenshots.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset dev -S "$root"
cmake --build --preset dev

out=$root/docs/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/runtime"
for test in "$root"/build/dev/tests/app_*_tests "$root"/build/dev/tests/interests_page_tests; do
  env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch" \
    CORVALIND_SCREENSHOT_DIR="$out" "$test" --gtest_brief=1 >/dev/null
done
ls "$out"
