#!/usr/bin/env bash
# clang-tidy (.clang-tidy) on the lines a change touches, so that CI stays fast on two cores.
# Usage: tools/check_tidy.sh [BUILD_DIR] [--base REV] [--print-base]
# The change is every commit between a base and HEAD, checked as the lines those commits
# left in HEAD (one diff base..HEAD, so a line that a later commit of the same landing fixed is
# judged as fixed, and a finding in any commit's surviving lines fails). The base is, first
# found wins:
#   1. --base REV, or LL_TIDY_BASE=REV (CI passes the main tip before the landing here);
#   2. on a branch: its merge base with origin/main or main;
#   3. on main itself (a clean clone, no base given): the start of the last landing, found on
#      the first-parent line from HEAD (see landing_base below).
# Needs the compile commands of a configured build (build/release by default). Any finding
# fails the check. --print-base prints the chosen base and the commits it covers, then exits.
# Cost: about 5-10 s per touched source file, on two cores in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
base="${LL_TIDY_BASE:-}"
print_base=0
while [ "$#" -gt 0 ]; do
  case "$1" in
    --base) base="${2:?check_tidy: --base needs a revision}"; shift 2 ;;
    --base=*) base="${1#--base=}"; shift ;;
    --print-base) print_base=1; shift ;;
    *) build="$1"; shift ;;
  esac
done
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_tidy: not a git checkout; nothing to compare"
  exit 0
fi

# The main tip a merge commit started from: the second parent where a branch merged main in
# ("Merge branch 'main' into x"), the first one where a branch was merged into main (git then
# names no destination: "Merge branch 'x'", or a pull request).
main_side_of_merge() {
  local parent=2
  case "$(git log -1 --format=%s "$1")" in
    "Merge branch 'main'"* | "Merge main "* | "Merge remote-tracking branch 'origin/main'"*) ;;
    *" into main") parent=1 ;;
    *" into "*) ;;
    "Merge branch "* | "Merge remote-tracking branch "* | "Merge pull request "*) parent=1 ;;
  esac
  git rev-parse "$1^$parent"
}

# On main without a given base. A landing fast-forwards main to a branch that merged main in
# before landing, so the landing's commits are the first-parent line from HEAD back to the
# newest merge, and the landing started from that merge's main side. Plain commits after
# that merge belong to the landing too (they were landed on top of it). Where main was
# not merged in (the branch was already up to date), this reaches back to an earlier landing
# of the same branch: a few more lines are checked, none are missed. Without any merge in
# reach: the last commit.
landing_base() {
  local rev
  for rev in $(git rev-list --first-parent --max-count=200 HEAD); do
    if git rev-parse -q --verify "$rev^2" >/dev/null; then
      main_side_of_merge "$rev"
      return
    fi
  done
  git rev-parse -q --verify 'HEAD~1' || true
}

if [ -n "$base" ]; then
  git rev-parse -q --verify "$base^{commit}" >/dev/null || {
    echo "check_tidy: base $base is not in this clone (fetch more history)"
    exit 1
  }
  base="$(git rev-parse "$base^{commit}")"
else
  for ref in origin/main main; do
    if git rev-parse -q --verify "$ref" >/dev/null; then
      base="$(git merge-base HEAD "$ref")"
      break
    fi
  done
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base="$(landing_base)"
  fi
fi
[ -n "$base" ] || { echo "check_tidy: no base revision; nothing to check"; exit 0; }
if [ "$print_base" -eq 1 ]; then
  git rev-parse "$base"
  git rev-list --reverse "$base..HEAD"
  exit 0
fi
[ -f "$build/compile_commands.json" ] || { echo "check_tidy: no $build/compile_commands.json; configure first"; exit 1; }
tidy_diff="$(command -v clang-tidy-diff-14.py || command -v clang-tidy-diff || true)"
[ -n "$tidy_diff" ] || { echo "check_tidy: clang-tidy-diff not found (package clang-tidy)"; exit 1; }
commits="$(git rev-list --count "$base..HEAD")"
changed="$(git diff --name-only --diff-filter=AM "$base" -- '*.cpp' '*.h' | grep -v '^tests/fuzz/' || true)"
# Sources that only the browser build compiles (app/BrowserPage.cpp) are not in this build's
# compile commands: left out.
changed="$(for f in $changed; do
  case "$f" in
    *.h) echo "$f" ;;
    *) if grep -qF "\"file\": \"$PWD/$f\"" "$build/compile_commands.json"; then echo "$f"; fi ;;
  esac
done)"
if [ -z "$changed" ]; then
  echo "check_tidy: no C++ lines changed in the $commits commits since $(git rev-parse --short "$base")"
  exit 0
fi
jobs="$(nproc 2>/dev/null || echo 2)"
# shellcheck disable=SC2086
out="$(git diff -U0 "$base" -- $changed | python3 "$tidy_diff" -p1 -path "$build" -j "$jobs" -quiet \
  -extra-arg=-Wno-unknown-warning-option 2>&1 || true)"
findings="$(printf '%s\n' "$out" | grep -E '(warning|error): ' || true)"
if [ -n "$findings" ]; then
  printf '%s\n' "$out"
  echo "check_tidy: findings on the lines the $commits commits since $(git rev-parse --short "$base") changed (see .clang-tidy)"
  exit 1
fi
echo "check_tidy: $(printf '%s\n' "$changed" | wc -l) changed files clean in the $commits commits since $(git rev-parse --short "$base")"
