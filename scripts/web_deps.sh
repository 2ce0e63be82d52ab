#!/usr/bin/env bash
# Installs what the browser build needs, from Debian only: the emscripten compiler, Chromium
# for the browser test, and the source packages of the C libraries we compile for the web
# (Bullet, SDL2, SQLite). Nothing is downloaded outside apt. Safe to run again: it only acts
# on what is missing. Sources land in build/web-deps/src (or $FURROW_WEB_DEPS/src).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${FURROW_WEB_DEPS:-$root/build/web-deps}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

packages=(emscripten chromium dpkg-dev tcl xz-utils python3 ca-certificates)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# A deb-src entry for the suite the machine already uses, so `apt-get source` finds the
# exact versions the desktop build links against.
src_list=/etc/apt/sources.list.d/furrow-web-src.sources
updated=0
if [ ! -f "$src_list" ]; then
  . /etc/os-release
  suite="${VERSION_CODENAME:-bookworm}"
  $sudo tee "$src_list" >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  $sudo apt-get update -qq >/dev/null
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  [ $updated -eq 1 ] || $sudo apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$deps/src"
cd "$deps/src"
for pkg in bullet libsdl2 sqlite3; do
  if ! ls -d "$deps/src/$pkg"-*/ >/dev/null 2>&1; then
    echo "Fetching the $pkg source package" >&2
    apt-get source -qq --only-source "$pkg" >/dev/null 2>&1 || apt-get source --only-source "$pkg"
  fi
done
