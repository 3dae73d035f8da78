#!/usr/bin/env bash
# Headless speed of the whole game, and the same against another build of the game.
#
#   bash bench/headless.sh [--runs N] [--frames N] [--base GIT_REF | --base-bin PATH] [BIN]
#
# BIN (default build/release/app/lassoland) plays the two recorded scripts of
# tests/fixtures/scripts (catch_and_sell: one catch and sale, then standing; drive_sell_loop:
# 34 cycles of driving, catching and selling) for --frames frames at 1/60 s. Reported per
# script: the median wall time of --runs runs, the factor against real time (frames / 60 / wall
# time), and, with valgrind, where one frame's instructions go (callgrind, 3,000 frames of the
# loop script: counts do not move with the load of the machine).
# With --base the reference is built from GIT_REF (a detached worktree in a temporary folder,
# release, only the binary; ccache when present) or taken from --base-bin; both builds then
# read the same resources (this tree's), the figures are given side by side with their ratio,
# and the --dump-prefs output of every script must be byte-identical between the two (exit 1
# when it is not).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
runs=5 frames=100000 base="" base_bin="" bin=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --base) base="$2"; shift 2 ;;
    --base-bin) base_bin="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) bin="$1"; shift ;;
  esac
done
bin="${bin:-build/release/app/lassoland}"
[ -x "$bin" ] || { echo "headless: no binary at $bin (build the release preset first)"; exit 2; }
scripts=(tests/fixtures/scripts/catch_and_sell.txt tests/fixtures/scripts/drive_sell_loop.txt)
tmp="$(mktemp -d)"
cleanup() {
  [ -n "$base" ] && ll_remove_reference "$tmp"
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ -n "$base" ]; then
  base_bin="$(ll_build_reference headless "$base" "$tmp")" || exit 2
fi

play() {  # BIN SCRIPT FRAMES [extra...]
  local b="$1" s="$2" n="$3"
  shift 3
  "$b" --resources resources --headless --frames "$n" --seed 5 --prefs :memory: --quiet --input "$s" "$@"
}

calc() { awk "BEGIN {print $1}"; }

median_wall() {  # BIN SCRIPT: median seconds of $runs runs
  local b="$1" s="$2" i t
  for ((i = 0; i < runs; ++i)); do
    t0=$(date +%s.%N)
    play "$b" "$s" "$frames" >/dev/null
    t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}'
  done | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}

# Instructions of one frame by stage (callgrind inclusive counts of the frame's parts).
split() {  # BIN LABEL
  local b="$1" label="$2"
  local out="$tmp/cg.$label"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$b" --resources resources --headless --frames 3000 \
    --seed 5 --prefs :memory: --quiet --input tests/fixtures/scripts/drive_sell_loop.txt >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null >"$out.txt"
  awk -v label="$label" '
    function grab(name, pat) { if ($0 ~ pat) { gsub(",", "", $1); if (!(name in v)) v[name] = $1 } }
    { grab("frame", "ll::RunFrame\\(");
      grab("physics", "PhysicsWorld::Impl::Step\\(");
      grab("updates", "ll::Scene::RunUpdate\\(");
      grab("lateupdate", "ll::Scene::RunLateUpdate\\(");
      grab("navigation", "NavWorld::Impl::Update\\(");
      grab("tweens", "TweenMgr::Update\\(|TweenMgr::Step\\(");
      grab("ui events", "InstallEventSystemStage");
      grab("trees", "TreeSwinger::Update\\(");
      grab("animators", "ll::Animator::Update\\(");
      grab("animals", "AnimalProxy::Update\\(");
      grab("ropes", "RopeProxy::Update\\(|RopeSim::Step\\(") }
    END { n = split("frame,physics,updates,trees,animators,animals,lateupdate,navigation,tweens,ropes,ui events", k, ",");
          for (i = 1; i <= n; ++i) if (k[i] in v) printf "%s\t%s\t%.0f\n", label, k[i], v[k[i]] / 3000 }' "$out.txt"
}

echo "frames $frames, $runs runs each, median wall time; factor = frames / 60 / wall time"
status=0
for s in "${scripts[@]}"; do
  name="$(basename "$s" .txt)"
  w="$(median_wall "$bin" "$s")"
  f="$(calc "$frames / 60 / $w")"
  if [ -n "$base_bin" ]; then
    wb="$(median_wall "$base_bin" "$s")"
    fb="$(calc "$frames / 60 / $wb")"
    printf "%-16s this %6.2f s  x%5.0f   reference %6.2f s  x%5.0f   speed-up %.2f\n" "$name" "$w" "$f" "$wb" "$fb" \
      "$(calc "$wb / $w")"
    play "$bin" "$s" "$frames" --dump-prefs >"$tmp/a.prefs"
    play "$base_bin" "$s" "$frames" --dump-prefs >"$tmp/b.prefs"
    if cmp -s "$tmp/a.prefs" "$tmp/b.prefs"; then
      echo "                 --dump-prefs byte-identical ($(wc -l <"$tmp/a.prefs") keys)"
    else
      echo "                 --dump-prefs DIFFER:"; diff "$tmp/b.prefs" "$tmp/a.prefs" | head -20; status=1
    fi
  else
    printf "%-16s %6.2f s  x%5.0f real time  (%.1f us a frame)\n" "$name" "$w" "$f" "$(calc "$w * 1000000 / $frames")"
  fi
done

if command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null; then
  echo
  echo "instructions a frame by part (callgrind, drive_sell_loop, 3,000 frames, start-up included in 'frame' only)"
  split "$bin" this >"$tmp/split.this"
  if [ -n "$base_bin" ]; then
    split "$base_bin" reference >"$tmp/split.ref"
    awk -F'\t' 'NR == FNR { r[$2] = $3; next }
      { printf "  %-12s reference %9d   this %9d   ratio %.2f\n", $2, r[$2], $3, (r[$2] > 0 ? $3 / r[$2] : 0) }' \
      "$tmp/split.ref" "$tmp/split.this"
  else
    awk -F'\t' '{printf "  %-12s %9d\n", $2, $3}' "$tmp/split.this"
  fi
fi
exit $status
