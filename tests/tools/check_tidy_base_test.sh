#!/usr/bin/env bash
# The tidy gate's choice of base: which commits a landing is checked over. Builds small
# histories in a scratch repository with the gate's own script and compares the base and the
# commit list it reports against the landing each history made.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/check_tidy.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q -b main repo
cd repo
git config user.email t@example.invalid
git config user.name t
mkdir tools
cp "$script" tools/check_tidy.sh
commit() { echo "$1" >"$1.txt"; git add "$1.txt" tools; git commit -q -m "$1"; git rev-parse HEAD; }
fail=0
expect() {  # name, expected base, expected commits (space separated), then the gate's arguments
  local name="$1" want_base="$2" want_list="$3"
  shift 3
  local got
  got="$(bash tools/check_tidy.sh --print-base "$@" | tr '\n' ' ')"
  local want="$want_base $want_list"
  if [ "${got% }" != "${want% }" ]; then
    echo "FAIL $name: got [${got% }] want [${want% }]"
    fail=1
  fi
}

a1="$(commit a1)"
# A first landing of plain commits on a history without merges: its last commit.
a2="$(commit a2)"
expect "no merge in reach" "$a1" "$a2"

# A branch works while main moves, merges main in, adds two commits and lands (fast-forward).
git checkout -q -b feat "$a2"
b1="$(commit b1)"
git checkout -q main
a3="$(commit a3)"
git checkout -q feat
expect "on a branch: its merge base" "$a2" "$b1"
git merge -q --no-edit main
m="$(git rev-parse HEAD)"
b2="$(commit b2)"
b3="$(commit b3)"
git checkout -q main
git merge -q --ff-only feat
expect "landing of several commits after a merge" "$a3" "$b1 $m $b2 $b3"
expect "given base (argument)" "$m" "$b2 $b3" --base "$m"
LL_TIDY_BASE="$b2" expect "given base (environment)" "$b2" "$b3"

# A branch merged into main by a merge commit whose first parent is main.
git checkout -q -b other "$b3"
c1="$(commit c1)"
git checkout -q main
a4="$(commit a4)"
git merge -q --no-ff --no-edit other
mo="$(git rev-parse HEAD)"
expect "branch merged into main" "$a4" "$c1 $mo"

if bash tools/check_tidy.sh --print-base --base no-such-rev >/dev/null 2>&1; then
  echo "FAIL an unknown base passes"
  fail=1
fi
[ "$fail" -eq 0 ] && echo "check_tidy_base_test: all cases pass"
exit "$fail"
