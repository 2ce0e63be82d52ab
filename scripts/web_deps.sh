#!/usr/bin/env bash
# Installs what the browser build needs, from Debian only: the emscripten compiler, Chromium
# for the browser test, and the source packages of the C libraries we compile for the web
# (Bullet, SDL2, SQLite), and gzip and brotli for the precompressed files. Nothing is
# downloaded outside apt. Safe to run again: it only acts on what is missing. Sources land in
# ~/.cache/furrow/web-deps/src (or $FURROW_WEB_DEPS/src), where scripts/web.sh and the browser
# test both look, so every clone on the machine shares one download.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${FURROW_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/furrow/web-deps}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Another apt (an unattended upgrade, a second worktree's install) may hold the package
# lock: wait for it rather than fail at once. apt waits for dpkg's lock by itself with
# DPkg::Lock::Timeout, but `apt-get update` gives up on the lists' lock at once, so a refusal
# for a lock is tried again until the same time is up. Output is shown only on a failure.
lock_wait="${FURROW_APT_LOCK_WAIT:-600}"
apt_get() {
  local waited=0 out
  while :; do
    if out=$(DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>&1); then
      return 0
    fi
    if grep -q "Could not get lock" <<<"$out" && [ "$waited" -lt "$lock_wait" ]; then
      [ "$waited" -eq 0 ] && echo "web_deps.sh: another package manager is running; waiting for it" >&2
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    printf '%s\n' "$out" >&2
    return 1
  done
}

packages=(emscripten chromium dpkg-dev tcl xz-utils python3 ca-certificates gzip brotli)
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
  apt_get update -qq
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  [ $updated -eq 1 ] || apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$deps/src"
cd "$deps/src"
for pkg in bullet libsdl2 sqlite3; do
  if ! ls -d "$deps/src/$pkg"-*/ >/dev/null 2>&1; then
    echo "Fetching the $pkg source package" >&2
    apt-get source -qq --only-source "$pkg" >/dev/null 2>&1 || apt-get source --only-source "$pkg"
  fi
done
