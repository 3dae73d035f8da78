#!/usr/bin/env bash
# Format check: every C++ file of the repository in the committed clang-format style
# (.clang-format). Prints each file that differs and how to fix it; exit status 1 then.
# Cost: a few seconds for the whole tree.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.h' '*.cpp' '*.hpp')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) -print)
fi
jobs="$(nproc 2>/dev/null || echo 2)"
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$jobs" clang-format --dry-run --Werror 2>&1 |
  grep -oE '^[^: ]+\.(h|cpp|hpp):[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ "${#bad[@]}" -gt 0 ]; then
  printf 'check_format: not in the committed style: %s\n' "${bad[@]}"
  echo "check_format: run  clang-format -i ${bad[*]}"
  exit 1
fi
echo "check_format: ${#files[@]} files in the committed style"
