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
# Frame: --frames frames (default 600) of the catch-and-sell script at 750x1334 and render
# scale 1, frame time median and p99 (the game's own --stats), quiet and with 4 busy background
# loops of this script's own (stopped after; pinned to the same cores with --cores).
# Shadows: the same frames with soft shadows against hard ones and against none (LL_SHADOWS),
# runs in turn (--runs of each), the medians of the runs' medians and p99s and their ratios.
# --cores LIST pins everything (game, loops) to those cores (taskset), e.g. 0,1 or 0-3.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
runs=7 frames=600 bin="" cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) bin="$1"; shift ;;
  esac
done
bin="${bin:-build/release/app/lassoland}"
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")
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
ll_private_xvfb

first_ms() {  # extra args: one start, prints the first-frame milliseconds
  "${pin[@]}" "$bin" --resources resources --frames 1 --seed 5 --prefs :memory: --quiet --stats "$@" 2>/dev/null |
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

scale=()
"$bin" --help 2>/dev/null | grep -q -- --render-scale && scale=(--render-scale 1)
frame_run() {  # prints "median p99" of one run's frame times; LL_SHADOWS from the caller
  LL_STATS_NO_SPLIT=1 "${pin[@]}" "$bin" --resources resources --frames "$frames" --seed 5 --prefs :memory: --quiet \
    --stats --screen 750x1334 "${scale[@]}" --input tests/fixtures/scripts/catch_and_sell.txt 2>/dev/null >"$tmp/stats"
  sed -n 's/^frame: median \([0-9.]*\) ms, p99 \([0-9.]*\) ms.*/\1 \2/p' "$tmp/stats"
}
frame_stats() {  # label
  LL_STATS_NO_SPLIT=1 "${pin[@]}" "$bin" --resources resources --frames "$frames" --seed 5 --prefs :memory: --quiet \
    --stats --screen 750x1334 "${scale[@]}" --input tests/fixtures/scripts/catch_and_sell.txt 2>/dev/null >"$tmp/stats"
  local f
  f="$(grep '^frame:' "$tmp/stats" | sed 's/frame: //')"
  echo "$1: frame $f"
  grep -E '^  (scene draw|ui draw|swap|last frame|render scale):' "$tmp/stats" | sed 's/^/    /'
}
busy_on() {
  for i in 1 2 3 4; do "${pin[@]}" bash -c 'while :; do :; done' & busy+=($!); done
}
busy_off() {
  for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
  busy=()
}
echo "load: $(uptime | sed 's/.*load average/load average/')${cores:+, pinned to cores $cores}"
frame_stats "quiet"
busy_on
frame_stats "4 busy loops"
busy_off

# Soft shadows against hard ones and none, runs in turn.
for ((i = 0; i < runs; ++i)); do
  for s in soft hard off; do LL_SHADOWS=$s frame_run >>"$tmp/shadow.$s"; done
done
med_col() { awk -v c="$2" '{print $c}' "$1" | median; }
for s in soft hard off; do
  printf "shadows %-4s frame median %s ms, p99 %s ms (medians of %d runs)\n" "$s" "$(med_col "$tmp/shadow.$s" 1)" \
    "$(med_col "$tmp/shadow.$s" 2)" "$runs"
done
awk -v s="$(med_col "$tmp/shadow.soft" 1)" -v h="$(med_col "$tmp/shadow.hard" 1)" -v o="$(med_col "$tmp/shadow.off" 1)" \
  'BEGIN {printf "soft over hard %.3f, hard over off %.3f\n", s / h, h / o}'
