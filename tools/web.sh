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
  local want=(emscripten binaryen chromium tcl dpkg-dev zip gzip python3 fonttools
              libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core cmake ninja-build)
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

# ---- the game --------------------------------------------------------------------------------
CM="$ROOT/build/web-cmake"
OUT="$ROOT/build/web"

# The two DejaVu faces cut down to the characters the game can show (Latin-1 and every other
# character its resources use): most of their glyphs would never be drawn.
subset_fonts() {
  local fonts="$CM/fonts" chars
  mkdir -p "$fonts"
  chars="$(python3 - "$ROOT/resources" <<'PY'
import os, sys
seen = set(range(0x20, 0x7f)) | set(range(0xa0, 0x100)) | {0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x20ac, 0x2191, 0x2193, 0x2190, 0x2192, 0x2605, 0x2713, 0x00d7}
for root, _, files in os.walk(sys.argv[1]):
    for f in files:
        if f.endswith(('.txt', '.json', '.csv')):
            try:
                seen |= {ord(c) for c in open(os.path.join(root, f), encoding='utf-8').read() if ord(c) >= 0x20}
            except (UnicodeDecodeError, OSError):
                pass
print(','.join('U+%04X' % c for c in sorted(seen)))
PY
)"
  local face
  for face in DejaVuSans DejaVuSans-Bold; do
    local src="/usr/share/fonts/truetype/dejavu/$face.ttf" dst="$fonts/$face.ttf"
    if [ ! -f "$dst" ] || [ "$src" -nt "$dst" ] || [ "$(cat "$dst.chars" 2>/dev/null)" != "$chars" ]; then
      pyftsubset "$src" --unicodes="$chars" --output-file="$dst" --layout-features='*' --no-hinting \
        --desubroutinize
      echo "$chars" >"$dst.chars"
    fi
  done
}

build_game() {
  subset_fonts
  if [ ! -f "$CM/build.ninja" ]; then
    cmake --preset web -DLL_WEB_FONTS="$CM/fonts" >/dev/null
  fi
  local targets=(lassoland)
  [ "$want_node" -eq 1 ] && targets+=(lassoland_node)
  log "building ${targets[*]}"
  cmake --build "$CM" -j "$jobs" --target "${targets[@]}"
  # No tail calls in the module: browsers without them refuse it.
  local tail
  tail="$(wasm-dis "$CM/page/lassoland.wasm" | grep -c 'return_call' || true)"
  if [ "$tail" != "0" ]; then
    echo "web: the module holds $tail return_call instructions (tail calls); browsers without them refuse it" >&2
    exit 1
  fi
}

assemble_page() {
  rm -rf "$OUT"
  mkdir -p "$OUT"
  cp "$ROOT"/web/index.html "$ROOT"/web/page.js "$ROOT"/web/store.js "$ROOT"/web/manifest.webmanifest "$OUT/"
  cp "$CM"/page/lassoland.js "$CM"/page/lassoland.wasm "$CM"/page/lassoland.data "$OUT/"
  python3 "$ROOT/tools/make_sprites.py" --icon "$OUT/icon-192.png" 192 >/dev/null
  python3 "$ROOT/tools/make_sprites.py" --icon "$OUT/icon-512.png" 512 >/dev/null
  python3 - "$OUT" <<'PY'
import hashlib, json, os, sys
out = sys.argv[1]
sizes = {n: os.path.getsize(os.path.join(out, n)) for n in ('lassoland.wasm', 'lassoland.data', 'lassoland.js')}
with open(os.path.join(out, 'build-info.js'), 'w') as f:
    f.write('self.LL_BUILD = ' + json.dumps({'files': sizes}) + ';\n')
# index.html loads build-info.js first.
idx = os.path.join(out, 'index.html')
html = open(idx).read().replace('<script src="store.js">', '<script src="build-info.js"></script>\n<script src="store.js">', 1)
open(idx, 'w').write(html)
PY
  python3 - "$OUT" "$ROOT/web/sw.js" <<'PY'
import hashlib, json, os, sys
out, template = sys.argv[1], sys.argv[2]
files = sorted(n for n in os.listdir(out) if n != 'sw.js' and not n.endswith('.zip'))
digest = hashlib.sha256()
for n in files:
    digest.update(n.encode() + b'\0' + open(os.path.join(out, n), 'rb').read())
listed = ['./'] + files
text = open(template).read().replace('@VERSION@', digest.hexdigest()[:16]).replace('@FILES@', json.dumps(listed))
open(os.path.join(out, 'sw.js'), 'w').write(text)
PY
}

build_deps
[ "$deps_only" -eq 1 ] && exit 0
build_game
assemble_page
log "page in build/web/ ($(du -sh "$OUT" | cut -f1))"
if [ "$want_node" -eq 1 ]; then
  mkdir -p "$ROOT/build/web-node"
  cp "$CM"/node/lassoland.js "$CM"/node/lassoland.wasm "$ROOT/build/web-node/"
  log "node program: node --no-experimental-fetch build/web-node/lassoland.js --headless ..."
fi
if [ "$want_zip" -eq 1 ]; then
  (cd "$OUT" && rm -f lassoland-web.zip && zip -qr lassoland-web.zip . -x lassoland-web.zip)
  log "zip for a static host: build/web/lassoland-web.zip"
fi
if [ "$serve" -eq 1 ]; then
  log "serving build/web on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$OUT" "$port"
fi
