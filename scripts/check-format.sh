#!/usr/bin/env bash
# Checks that the project's C++ sources and headers are laid out as .clang-format says;
# shows each place that is not and exits non-zero. With --fix, formats them in place.
#
#   scripts/check-format.sh [--fix]
#
# Only the project's own files: those git tracks (outside a checkout, the tree without
# build folders and .deps), never generated ones.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The layout is that of this major version; another may place a few tokens differently.
formatter=clang-format
if command -v clang-format-14 >/dev/null; then
  formatter=clang-format-14
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
else
  mapfile -t files < <(find . \( -path ./build -o -path './build-*' -o -path ./.deps \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
fi

if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" -i --style=file
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" --dry-run --Werror --style=file; then
  echo "Not formatted (above); scripts/check-format.sh --fix formats them." >&2
  exit 1
fi
