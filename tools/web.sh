#!/usr/bin/env bash
# Builds Lassoland for the browser and serves it.
#
#   bash tools/web.sh            build build/web/ and serve it on 127.0.0.1 (the URL is printed)
#   bash tools/web.sh --build    build build/web/ only
#   bash tools/web.sh --zip      build, and write build/web/lassoland-web.zip for a static host
#   bash tools/web.sh --node     also build build/web-node/lassoland.js: the same game as a node
#                                program with the native command line
#                                (node --no-experimental-fetch build/web-node/lassoland.js --headless ...)
#   bash tools/web.sh --deps     install the tools and build the libraries only
# Options combine (--build --node builds both and serves nothing). `--port N` picks the port.
#
# It installs what it needs (emscripten, binaryen, chromium, node and npm, tcl for SQLite's
# amalgamation) with apt-get, enables Debian's source lists and builds SDL2, Bullet,
# Recast/Detour/DetourCrowd and SQLite from Debian's source packages into build/web-deps/
# (kept between runs; a library is rebuilt only when its package version or its recipe here
# changes). The game is one CMake configure with the emscripten toolchain (build/web-cmake),
# linked twice: for the page (build/web/) and for node (build/web-node/).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
serve=1
want_node=0
want_zip=0
deps_only=0
port="${LL_WEB_PORT:-8080}"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) serve=0 ;;
    --zip) want_zip=1; serve=0 ;;
    --node) want_node=1; serve=0 ;;
    --deps) deps_only=1; serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "web: unknown option $1 (see the top of tools/web.sh)" >&2; exit 2 ;;
  esac
  shift
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 6 ] && jobs=6
DEPS="$ROOT/build/web-deps"
PREFIX="$DEPS/prefix"
# Debian's emscripten runs its JavaScript tools with the system node and its packaged modules.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE_QUIET=1

log() { echo "web: $*"; }

# ---- tools ---------------------------------------------------------------------------------
install_tools() {
  local want=(emscripten binaryen chromium tcl dpkg-dev zip gzip python3
              libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core)
  command -v node >/dev/null || want+=(nodejs)
  command -v npm >/dev/null || want+=(npm)
  local missing=()
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    log "installing ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# Debian's source lists, for `apt-get source`; added once beside the binary lists.
enable_sources() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  log "enabling Debian's source lists"
  $SUDO tee /etc/apt/sources.list.d/lassoland-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update
}

# ---- libraries -----------------------------------------------------------------------------
# The version apt-get source would fetch (from the .dsc name it prints).
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null | sed -n "s/.* $1_\([^ ]*\)\.dsc .*/\1/p" | head -1
}

# fetch NAME: unpacks Debian's source of NAME into build/web-deps/src/NAME-VERSION (retried:
# the mirrors now and then answer 404 for a moment) and prints that folder.
fetch() {
  local name="$1" ver="$2" dir="$DEPS/src/$1-$2"
  if [ ! -d "$dir" ]; then
    mkdir -p "$DEPS/src/dl-$name"
    local try
    for try in 1 2 3; do
      if (cd "$DEPS/src/dl-$name" && apt-get source -qq "$name" >/dev/null 2>&1); then break; fi
      [ "$try" -eq 3 ] && { echo "web: apt-get source $name failed" >&2; exit 1; }
      sleep 3
    done
    local unpacked
    unpacked="$(find "$DEPS/src/dl-$name" -mindepth 1 -maxdepth 1 -type d | head -1)"
    mv "$unpacked" "$dir"
    rm -rf "$DEPS/src/dl-$name"
  fi
  echo "$dir"
}

# Each recipe's text goes into its stamp, so that changing a recipe rebuilds that library.
recipe_libsdl2() {
  emcmake cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF >/dev/null
  cmake --build "$2" -j "$jobs" >/dev/null
  cmake --install "$2" >/dev/null
}
recipe_bullet() {
  emcmake cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  find "$2" -name 'lib*.a' \( -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' \
    -o -name 'libLinearMath.a' \) -exec cp {} "$PREFIX/lib/" \;
  (cd "$1/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}
recipe_recastnavigation() {
  emcmake cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target Recast Detour DetourCrowd >/dev/null
  mkdir -p "$PREFIX/lib" "$PREFIX/include/recastnavigation"
  find "$2" \( -name 'libRecast.a' -o -name 'libDetour.a' -o -name 'libDetourCrowd.a' \) -exec cp {} "$PREFIX/lib/" \;
  cp "$1"/Recast/Include/*.h "$1"/Detour/Include/*.h "$1"/DetourCrowd/Include/*.h "$PREFIX/include/recastnavigation/"
}
recipe_sqlite3() {
  # The amalgamation is made on the host (it needs tclsh), then compiled with emcc.
  mkdir -p "$2"
  if [ ! -f "$2/sqlite3.c" ]; then
    (cd "$2" && "$1/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  fi
  emcc -O2 -c "$2/sqlite3.c" -o "$2/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_THREADSAFE=0
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$2/sqlite3.o"
  cp "$2/sqlite3.h" "$2/sqlite3ext.h" "$PREFIX/include/"
}

build_dep() {
  local name="$1" ver stamp want
  ver="$(source_version "$name")"
  [ -n "$ver" ] || { echo "web: no source package $name (are the deb-src lines there?)" >&2; exit 1; }
  stamp="$DEPS/stamps/$name"
  want="$ver $(declare -f "recipe_$name" | sha1sum | cut -c1-12)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return; fi
  log "building $name $ver (into build/web-deps, once)"
  local src t0=$SECONDS
  src="$(fetch "$name" "$ver")"
  rm -rf "$DEPS/build/$name"
  "recipe_$name" "$src" "$DEPS/build/$name"
  mkdir -p "$DEPS/stamps"
  echo "$want" >"$stamp"
  log "$name built in $((SECONDS - t0)) s"
}

# Header-only libraries come from the host's -dev packages, copied so that the web build never
# sees /usr/include (whose C library headers are the host's).
copy_headers() {
  mkdir -p "$PREFIX/include"
  local d
  for d in glm nlohmann stb; do
    if [ ! -d "$PREFIX/include/$d" ] || [ "/usr/include/$d" -nt "$PREFIX/include/$d" ]; then
      rm -rf "$PREFIX/include/$d"
      cp -r "/usr/include/$d" "$PREFIX/include/$d"
    fi
  done
}

build_deps() {
  install_tools
  enable_sources
  mkdir -p "$DEPS"
  # Quick ones first; SDL2's configure is the slow part (~2 min).
  build_dep recastnavigation
  build_dep sqlite3
  build_dep bullet
  build_dep libsdl2
  copy_headers
}

build_deps
[ "$deps_only" -eq 1 ] && exit 0
