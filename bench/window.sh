#!/usr/bin/env bash
# The game in a window: cold start and rendered frame times, under a private Xvfb (software GL)
# unless DISPLAY is set.
#
#   bash bench/window.sh [--runs N] [--frames N] [BIN]
#
# Start: the time from the start of the process to the end of frame 0 ("first frame" of
# --stats; in a window that is the first picture on screen, world and HUD), median of --runs
# starts, windowed (Mesa's shader cache warm, then a fresh empty cache each run) against the
# same binary with --headless in the same run.
# Frame: --frames frames (default 600) of the catch-and-sell script at 750x1334, frame time
# median and p99 (the game's own --stats), quiet and with 4 busy background loops of this
# script's own (stopped after).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=7 frames=600 bin=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) bin="$1"; shift ;;
  esac
done
bin="${bin:-build/release/app/lassoland}"
[ -x "$bin" ] || { echo "window: no binary at $bin (build the release preset first)"; exit 2; }
tmp="$(mktemp -d)"
xvfb=""
busy=()
cleanup() {
  for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1600x24 >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    sleep 1
    break
  done
fi

first_ms() {  # extra args: one start, prints the first-frame milliseconds
  "$bin" --resources resources --frames 1 --seed 5 --prefs :memory: --quiet --stats "$@" 2>/dev/null |
    sed -n 's/^first frame: \([0-9.]*\) ms.*/\1/p'
}
median() { sort -n | awk '{a[NR]=$1} END {if (NR) printf "%.1f", a[int((NR+1)/2)]; else printf "n/a"}'; }

first_ms >/dev/null  # fills the shader cache
warm="$(for ((i = 0; i < runs; ++i)); do first_ms; done | median)"
cold="$(for ((i = 0; i < runs; ++i)); do
  d="$tmp/cache$i"; mkdir -p "$d"; MESA_SHADER_CACHE_DIR="$d" first_ms; done | median)"
headless="$(for ((i = 0; i < runs; ++i)); do first_ms --headless; done | median)"
echo "first frame after start, median of $runs: window $warm ms (shader cache warm), $cold ms (cold)," \
  "headless $headless ms; window / headless $(awk -v a="$warm" -v b="$headless" 'BEGIN {printf "%.1f", a / b}')"

frame_stats() {  # label
  "$bin" --resources resources --frames "$frames" --seed 5 --prefs :memory: --quiet --stats --screen 750x1334 \
    --input tests/fixtures/scripts/catch_and_sell.txt 2>/dev/null >"$tmp/stats"
  local f
  f="$(grep '^frame:' "$tmp/stats" | sed 's/frame: //')"
  echo "$1: frame $f"
  grep -E '^  (scene draw|ui draw|swap):' "$tmp/stats" | sed 's/^/    /'
}
LL_STATS_NO_SPLIT=1 frame_stats "quiet"
for i in 1 2 3 4; do (while :; do :; done) & busy+=($!); done
LL_STATS_NO_SPLIT=1 frame_stats "4 busy loops"
for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
busy=()
