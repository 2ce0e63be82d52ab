#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, furrow.js, furrow.wasm,
# furrow.data with the packed assets, the web app manifest, the icons, the service worker and
# a .gz and .br beside each large file) with Debian's emscripten, offline.
#
#   scripts/web_deps.sh   # once: compiler, browser and the libraries' source packages
#   scripts/web.sh        # the page; serve build/web with any static server
#
# The C libraries (Bullet, SDL2, SQLite) are compiled once from their Debian source packages
# into ~/.cache/furrow/web-deps/prefix (or $FURROW_WEB_DEPS) and reused by every clone; the game is an ordinary CMake build in
# build/web-cmake, so new files under src/ are picked up as on the desktop.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${FURROW_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/furrow/web-deps}"
out="${FURROW_WEB_OUT:-$root/build/web}"
work="${FURROW_WEB_BUILD:-$root/build/web-cmake}"
jobs="${FURROW_WEB_JOBS:-$(nproc)}"
prefix="$deps/prefix"
src="$deps/src"

if ! command -v emcc >/dev/null 2>&1; then
  echo "web.sh: emcc not found; run scripts/web_deps.sh first" >&2
  exit 1
fi
for pkg in bullet libsdl2 sqlite3; do
  ls -d "$src/$pkg"-*/ >/dev/null 2>&1 || {
    echo "web.sh: the $pkg source package is missing under $src; run scripts/web_deps.sh" >&2
    exit 1
  }
done
# Debian's emscripten runs its JavaScript tools with Debian's node modules (acorn); a node
# from elsewhere does not look there by itself.
[ -d /usr/share/nodejs ] && export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
srcdir() { ls -d "$src/$1"-*/ | head -n1 | sed 's:/$::'; }
# Every library is built with the same flags as the game, so one change of flags rebuilds all.
libflags="-O2 -fexceptions"
stamp_of() { echo "$(emcc --version 2>/dev/null | sed -n 1p) $libflags $1"; }
fresh() { [ -f "$prefix/.$1.stamp" ] && [ "$(cat "$prefix/.$1.stamp")" = "$(stamp_of "$2")" ]; }
mark() { stamp_of "$2" >"$prefix/.$1.stamp"; }
mkdir -p "$prefix/lib" "$prefix/include"

# --- Bullet: only the three libraries the physics layer links.
bullet="$(srcdir bullet)"
if ! fresh bullet "$bullet"; then
  echo "web.sh: compiling Bullet from $(basename "$bullet")" >&2
  rm -rf "$deps/bullet-build"
  emcmake cmake -S "$bullet" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$libflags" -DCMAKE_C_FLAGS="$libflags" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF \
    >"$deps/bullet-configure.log" 2>&1 || { tail -30 "$deps/bullet-configure.log" >&2; exit 1; }
  cmake --build "$deps/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics \
    >"$deps/bullet-build.log" 2>&1 || { tail -30 "$deps/bullet-build.log" >&2; exit 1; }
  for l in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$deps/bullet-build" -name "lib$l.a" | head -n1)" "$prefix/lib/"
  done
  rm -rf "$prefix/include/bullet"
  mkdir -p "$prefix/include/bullet"
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  mark bullet "$bullet"
fi

# --- SDL2: video (WebGL 2), events, touch and Web Audio; no threads in the page.
sdl="$(srcdir libsdl2)"
if ! fresh sdl2 "$sdl"; then
  echo "web.sh: compiling SDL2 from $(basename "$sdl")" >&2
  rm -rf "$deps/sdl2-build"
  # The configure checks' results for this compiler, when recorded (see the file).
  checks=()
  recorded="$root/cmake/web-sdl2-checks.cmake"
  if grep -qxF "# emcc: $(emcc --version 2>/dev/null | sed -n 1p)" "$recorded" &&
    [ "$(basename "$sdl")" = "libsdl2-2.26.5+dfsg" ]; then
    checks=(-C "$recorded")
  fi
  emcmake cmake "${checks[@]}" -S "$sdl" -B "$deps/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$libflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_TESTS=OFF \
    >"$deps/sdl2-configure.log" 2>&1 || { tail -30 "$deps/sdl2-configure.log" >&2; exit 1; }
  cmake --build "$deps/sdl2-build" -j "$jobs" >"$deps/sdl2-build.log" 2>&1 &&
    cmake --install "$deps/sdl2-build" >>"$deps/sdl2-build.log" 2>&1 ||
    { tail -30 "$deps/sdl2-build.log" >&2; exit 1; }
  mark sdl2 "$sdl"
fi

# --- SQLite: the amalgamation made from the source package, one translation unit.
sqlite="$(srcdir sqlite3)"
if ! fresh sqlite "$sqlite"; then
  echo "web.sh: compiling SQLite from $(basename "$sqlite")" >&2
  rm -rf "$deps/sqlite-build"
  mkdir -p "$deps/sqlite-build"
  (cd "$deps/sqlite-build" && "$sqlite/configure" --disable-tcl >configure.log 2>&1 &&
    make sqlite3.c >make.log 2>&1) || { tail -30 "$deps/sqlite-build/make.log" >&2; exit 1; }
  # Exclusive locking keeps the write-ahead log's index in memory: the page has one
  # connection and no shared memory between processes.
  emcc $libflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c "$deps/sqlite-build/sqlite3.c" -o "$deps/sqlite-build/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite-build/sqlite3.o"
  cp "$deps/sqlite-build/sqlite3.h" "$deps/sqlite-build/sqlite3ext.h" "$prefix/include/"
  mark sqlite "$sqlite"
fi
[ "${1:-}" = "--deps-only" ] && exit 0

# --- The game. Configured once; after that ninja re-runs CMake itself when a list changes.
# A fresh tree has no build/ yet: the configure log goes beside the build folder.
mkdir -p "$(dirname "$work")" "$out"
if [ ! -f "$work/build.ninja" ] || ! grep -q "FURROW_WEB_OUT:PATH=$out\$" "$work/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFURROW_WEB_PREFIX="$prefix" -DFURROW_WEB_OUT="$out" -DFURROW_TESTS=OFF -DFURROW_BENCH=OFF \
    -DFURROW_UNITY=ON >"$work.configure.log" 2>&1 || { cat "$work.configure.log" >&2; exit 1; }
fi
cmake --build "$work" -j "$jobs"
echo "web.sh: the page is in $out (serve it, e.g. python3 -m http.server -d $out)"
