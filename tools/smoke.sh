#!/usr/bin/env bash
# A headless run of the whole game that fails on any error line it did not expect.
set -euo pipefail
bin="${1:?usage: smoke.sh path/to/lassoland}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$bin" --headless --frames 600 --seed 7 --prefs :memory: --render-scale 1 2>"$log" >/dev/null || {
  echo "smoke: the game exited with status $?"; cat "$log"; exit 1; }
if grep -E '^error: ' "$log" | grep -v -F -f tools/smoke-expected-errors.txt >/dev/null; then
  echo "smoke: unexpected error lines:"
  grep -E '^error: ' "$log" | grep -v -F -f tools/smoke-expected-errors.txt
  exit 1
fi
echo "smoke: ok ($(wc -l <"$log") log lines)"
