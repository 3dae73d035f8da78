#!/usr/bin/env bash
# clang-tidy (.clang-tidy) on the lines a change touches, so that CI stays fast on two cores:
# the change is HEAD against its merge base with main, or on main itself the last landing
# (LL_TIDY_BASE=REV overrides). Needs the compile commands of a configured build
# (build/release by default, or the folder given as $1). Any finding fails the check.
# Cost: about 5-10 s per touched source file, on two cores in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
[ -f "$build/compile_commands.json" ] || { echo "check_tidy: no $build/compile_commands.json; configure first"; exit 1; }
tidy_diff="$(command -v clang-tidy-diff-14.py || command -v clang-tidy-diff || true)"
[ -n "$tidy_diff" ] || { echo "check_tidy: clang-tidy-diff not found (package clang-tidy)"; exit 1; }
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_tidy: not a git checkout; nothing to compare"
  exit 0
fi
base="${LL_TIDY_BASE:-}"
if [ -z "$base" ]; then
  for ref in origin/main main; do
    if git rev-parse -q --verify "$ref" >/dev/null; then
      base="$(git merge-base HEAD "$ref")"
      break
    fi
  done
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    # On main itself: the last landing, from the main it started on. A landing fast-forwards
    # main to a branch. When its tip is a merge, the parent that was main is the second one
    # where the branch merged main ("Merge branch 'main' into x"), the first one where a branch
    # was merged into main (git then names no destination: "Merge branch 'x'", or a pull
    # request); the other parent's side is older work on main that the landing did not write.
    # A landing of plain commits: its last commit.
    if git rev-parse -q --verify 'HEAD^2' >/dev/null; then
      parent=2
      case "$(git log -1 --format=%s HEAD)" in
        "Merge branch 'main'"* | "Merge main "* | "Merge remote-tracking branch 'origin/main'"*) ;;
        *" into main") parent=1 ;;
        *" into "*) ;;
        "Merge branch "* | "Merge remote-tracking branch "* | "Merge pull request "*) parent=1 ;;
      esac
      base="$(git rev-parse "HEAD^$parent")"
    else
      base="$(git rev-parse -q --verify 'HEAD~1' || true)"
    fi
  fi
fi
[ -n "$base" ] || { echo "check_tidy: no base revision; nothing to check"; exit 0; }
changed="$(git diff --name-only --diff-filter=AM "$base" -- '*.cpp' '*.h' | grep -v '^tests/fuzz/' || true)"
if [ -z "$changed" ]; then
  echo "check_tidy: no C++ lines changed since $(git rev-parse --short "$base")"
  exit 0
fi
jobs="$(nproc 2>/dev/null || echo 2)"
# shellcheck disable=SC2086
out="$(git diff -U0 "$base" -- $changed | python3 "$tidy_diff" -p1 -path "$build" -j "$jobs" -quiet \
  -extra-arg=-Wno-unknown-warning-option 2>&1 || true)"
findings="$(printf '%s\n' "$out" | grep -E '(warning|error): ' || true)"
if [ -n "$findings" ]; then
  printf '%s\n' "$out"
  echo "check_tidy: findings on the lines changed since $(git rev-parse --short "$base") (see .clang-tidy)"
  exit 1
fi
echo "check_tidy: $(printf '%s\n' "$changed" | wc -l) changed files clean since $(git rev-parse --short "$base")"
