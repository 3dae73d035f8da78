#!/usr/bin/env bash
# Every file docs/recipes.md links to exists, and every test it names as a recipe's check
# exists: a recipe whose files moved or whose test was renamed fails here.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
doc="$repo/docs/recipes.md"
fail=0
while IFS= read -r path; do
  [ -e "$repo/$path" ] || { echo "FAIL docs/recipes.md links to $path, which does not exist"; fail=1; }
done < <(grep -o '](\.\./[^)#]*)' "$doc" | sed 's|](\.\./||; s|)$||' | sort -u)
# Test names: the long UpperCamel words in backticks (`EveryNamedClipIsShipped`).
while IFS= read -r name; do
  grep -rq "$name" "$repo/tests" --include=*.cpp || { echo "FAIL docs/recipes.md names the test $name, which does not exist"; fail=1; }
done < <(grep -o '`[A-Z][A-Za-z]\{19,\}`' "$doc" | tr -d '`' | sort -u)
[ "$fail" -eq 0 ] && echo "recipes_links_test: every link and named test exists"
exit "$fail"
