#!/usr/bin/env bash
# The browser build's figures (after bash tools/web.sh --build --node; tests/web/run.sh installs
# puppeteer-core):
#   - the bytes the page serves with gzip (wasm + data + js; the data holds the resources, the
#     music among them, and the two fonts cut to the game's characters);
#   - the first frame after navigation to a cold cache on 127.0.0.1, median of 5;
#   - frame times at 390 x 844, DPR 2, SwiftShader on 4 cores, and the store's bytes into
#     IndexedDB per minute of play;
#   - drive_sell_loop.txt headless: node against native (median of 3 each), and whether the
#     two --dump-prefs are byte-identical;
#   - durability: KILLS (default 30) SIGKILLs of Chromium, each within 1 s after a sale.
#
#   bash bench/web.sh [--kills N] [--skip-kills]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=30
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift ;;
    --skip-kills) kills=0 ;;
    *) echo "usage: bench/web.sh [--kills N] [--skip-kills]"; exit 2 ;;
  esac
  shift
done
[ -f build/web/lassoland.wasm ] && [ -f build/web-node/lassoland.js ] || { echo "web bench: run bash tools/web.sh --build --node"; exit 2; }
[ -x build/release/app/lassoland ] || { echo "web bench: build the release preset first"; exit 2; }
[ -d build/web-tools/node_modules/puppeteer-core ] ||
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix build/web-tools --no-audit --no-fund --silent puppeteer-core@25

total=0
for f in lassoland.wasm lassoland.data lassoland.js; do
  raw="$(stat -c %s "build/web/$f")"
  gz="$(gzip -9 -c "build/web/$f" | wc -c)"
  total=$((total + gz))
  printf 'served %-15s %9d bytes, %9d with gzip\n' "$f" "$raw" "$gz"
done
printf 'served with gzip: %d bytes (%.2f MB)\n' "$total" "$(echo "$total / 1000000" | bc -l)"
ogg="$(find resources/Sound -name '*.ogg' -printf '%s %p\n' 2>/dev/null | head -3)"
[ -n "$ogg" ] && echo "music in the data: $ogg"

node bench/web_bench.mjs first
node bench/web_bench.mjs frames

script=tests/fixtures/scripts/drive_sell_loop.txt
args=(--headless --frames 100000 --seed 5 --prefs :memory: --quiet --dump-prefs --input "$script")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
time_of() {  # median wall time of 3 runs, in seconds; the last run's dump in $2
  local out="$1"; shift
  local times=()
  for _ in 1 2 3; do
    local t0 t1
    t0="$(date +%s.%N)"
    "$@" >"$out"
    t1="$(date +%s.%N)"
    times+=("$(echo "$t1 - $t0" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 2p
}
tn="$(time_of "$tmp/native.txt" build/release/app/lassoland --resources resources "${args[@]}")"
tw="$(time_of "$tmp/node.txt" node --no-experimental-fetch build/web-node/lassoland.js --resources resources "${args[@]}")"
printf 'drive_sell_loop, 100000 frames headless: native %.2f s, node %.2f s, node/native %.2f\n' "$tn" "$tw" \
  "$(echo "$tw / $tn" | bc -l)"
if cmp -s <(grep -v ORB_ANALYTICS_USER_IDENTIFIER "$tmp/native.txt") <(grep -v ORB_ANALYTICS_USER_IDENTIFIER "$tmp/node.txt"); then
  echo "--dump-prefs: byte-identical (but the random analytics user id); the runs part for a while in between (docs/architecture.md, The browser build)"
else
  echo "--dump-prefs: differs in $(diff <(grep -v ORB_ANALYTICS "$tmp/native.txt") <(grep -v ORB_ANALYTICS "$tmp/node.txt") | grep -c '^<') of $(wc -l <"$tmp/native.txt") lines (docs/architecture.md, The browser build, says why)"
fi

[ "$kills" -gt 0 ] && node bench/web_bench.mjs kills "$kills"
exit 0
