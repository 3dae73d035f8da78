#!/usr/bin/env bash
# The generated resources are what their generators write today: a table or a builder changed
# without rerunning its generator (or a hand edit of a generated file) fails here. Each
# generator writes into a scratch folder; every file it writes must equal the committed one.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$repo/tools/gen_world.py" "$work" >/dev/null
python3 "$repo/tools/gen_windows.py" "$work" >/dev/null
python3 "$repo/tools/gen_sounds.py" "$work/Sound" >/dev/null
fail=0
count=0
while IFS= read -r f; do
  count=$((count + 1))
  if ! cmp -s "$work/$f" "$repo/resources/$f"; then
    echo "FAIL resources/$f differs from what its generator writes (rerun it)"
    fail=1
  fi
done < <(cd "$work" && find . -type f | sed 's|^\./||' | sort)
[ "$count" -gt 0 ] || { echo "FAIL the generators wrote nothing"; exit 1; }
[ "$fail" -eq 0 ] && echo "generated_resources_test: $count generated files match"
exit "$fail"
