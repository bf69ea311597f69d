#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/deps/*.txt that are missing, and fetches
# the npm packages of scripts/deps/npm.txt into .deps/npm/ for the build.
# Safe to re-run: it only installs what is not there yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

fetch_npm_packages() {
  local dest=$root/.deps/npm
  mkdir -p "$dest"
  local spec name version
  for spec in $(sed 's/#.*//' "$here/deps/npm.txt"); do
    name=${spec%@*}
    version=${spec##*@}
    [ -f "$dest/${name//\//-}-$version.tgz" ] && continue
    if ! command -v npm >/dev/null; then
      echo "Installing: npm"
      $sudo apt-get update
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y npm
    fi
    echo "Fetching: $spec"
    (cd "$dest" && npm pack --silent "$spec" >/dev/null)
  done
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
mapfile -t wanted < <(ls "$here"/deps/*.txt | grep -v '/npm.txt$' | xargs cat | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
fetch_npm_packages
