#!/usr/bin/env bash
# The game's rendered frame against another build of the game, side by side in one run.
#
#   bash bench/frame_compare.sh [--base GIT_REF | --base-bin PATH] [--runs N] [--frames N]
#                               [--cores LIST] [--busy] [--scale S|auto] [--keep DIR] [BIN]
#
# BIN (default build/release/app/lassoland) and the reference play the catch-and-sell script
# in a 750x1334 window (under a private Xvfb with software GL unless DISPLAY is set) for
# --frames frames (default 600), --runs times each (default 5), in turn (this, reference, this,
# ...), so that the machine's other work falls on both alike. Each run's frame median and p99
# (the game's --stats, without the per-part waits) are collected; printed are the medians of
# the runs' figures, side by side with their ratio, and the load of the machine. --cores pins
# both games (and the busy loops) to those cores (taskset, e.g. 0,1); --busy runs the
# comparison a second time with four busy loops on the same cores. This build runs at render
# scale --scale (default 1; auto for the adaptive one: the scale it settled at is printed);
# a reference without the option draws whole.
# With --base the reference is built from GIT_REF (a detached worktree in a temporary folder,
# release, only the binary; ccache when present); --keep DIR keeps that binary in DIR for the
# next run (--base-bin DIR/lassoland). Both builds read this tree's resources.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
runs=5 frames=600 base="" base_bin="" bin="" cores="" busy=0 scale=1 keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --base) base="$2"; shift 2 ;;
    --base-bin) base_bin="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --busy) busy=1; shift ;;
    --scale) scale="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) bin="$1"; shift ;;
  esac
done
bin="${bin:-build/release/app/lassoland}"
[ -x "$bin" ] || { echo "frame_compare: no binary at $bin (build the release preset first)"; exit 2; }
[ -n "$base" ] || [ -n "$base_bin" ] || { echo "frame_compare: give --base GIT_REF or --base-bin PATH"; exit 2; }
tmp="$(mktemp -d)"
xvfb=""
loops=()
cleanup() {
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$base" ] && ll_remove_reference "$tmp"
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ -n "$base" ]; then
  base_bin="$(ll_build_reference frame_compare "$base" "$tmp")" || exit 2
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$base_bin" "$keep/lassoland" && echo "kept $keep/lassoland"; fi
fi

ll_private_xvfb
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

play() {  # BIN OUT [extra...]: one run's --stats into OUT
  local b="$1" out="$2"
  shift 2
  LL_STATS_NO_SPLIT=1 "${pin[@]}" "$b" --resources resources --frames "$frames" --seed 5 --prefs :memory: --quiet \
    --stats --screen 750x1334 --input tests/fixtures/scripts/catch_and_sell.txt "$@" 2>/dev/null >"$out"
}
figures() {  # STATS: "median p99"
  sed -n 's/^frame: median \([0-9.]*\) ms, p99 \([0-9.]*\) ms.*/\1 \2/p' "$1"
}
median() { sort -n | awk '{a[NR]=$1} END {if (NR) printf "%.2f", a[int((NR+1)/2)]; else printf "nan"}'; }
this_scale=(--render-scale "$scale")
base_scale=()
"$base_bin" --help 2>/dev/null | grep -q -- --render-scale && base_scale=(--render-scale 1)

compare() {  # LABEL
  : >"$tmp/this" && : >"$tmp/ref" && : >"$tmp/scales"
  local i
  for ((i = 0; i < runs; ++i)); do
    play "$bin" "$tmp/s" "${this_scale[@]}"
    figures "$tmp/s" >>"$tmp/this"
    sed -n 's/^  render scale: \([0-9.]*\).*/\1/p' "$tmp/s" >>"$tmp/scales"
    grep -E '^  last frame:' "$tmp/s" | sed 's/^  last frame: //' >"$tmp/counts.this" || true
    play "$base_bin" "$tmp/s" "${base_scale[@]}"
    figures "$tmp/s" >>"$tmp/ref"
    grep -E '^  last frame:' "$tmp/s" | sed 's/^  last frame: //' >"$tmp/counts.ref" || true
  done
  local tm tp rm rp
  tm="$(awk '{print $1}' "$tmp/this" | median)"
  tp="$(awk '{print $2}' "$tmp/this" | median)"
  rm="$(awk '{print $1}' "$tmp/ref" | median)"
  rp="$(awk '{print $2}' "$tmp/ref" | median)"
  echo "$1 (load $(cut -d' ' -f1-3 /proc/loadavg)):"
  printf "  this       frame median %7s ms  p99 %7s ms   scale %s (runs: %s)\n" "$tm" "$tp" "$scale" \
    "$(tr '\n' ' ' <"$tmp/scales" | sed 's/ $//')"
  printf "  reference  frame median %7s ms  p99 %7s ms\n" "$rm" "$rp"
  awk -v a="$tm" -v b="$rm" -v c="$tp" -v d="$rp" \
    'BEGIN {printf "  this / reference: median %.3f, p99 %.3f\n", a / b, c / d}'
  echo "  last frame, this: $(cat "$tmp/counts.this" 2>/dev/null)"
  echo "  last frame, reference: $(cat "$tmp/counts.ref" 2>/dev/null)"
}

echo "$runs runs of $frames frames each, in turn${cores:+, pinned to cores $cores}; medians of the runs"
compare "quiet"
if [ "$busy" = 1 ]; then
  for i in 1 2 3 4; do "${pin[@]}" bash -c 'while :; do :; done' & loops+=($!); done
  compare "four busy loops"
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null || true; done
  loops=()
fi
