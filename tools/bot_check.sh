#!/usr/bin/env bash
# A short bot game, headless (four simulated minutes, about a second of wall time): fails unless
# the bot caught, sold and bought something. Run by tools/test.sh, so by CI.
set -euo pipefail
bin="${1:?usage: bot_check.sh path/to/lassoland}"
out="$(mktemp)"
log="$(mktemp)"
trap 'rm -f "$out" "$log"' EXIT
"$bin" --headless --bot --bot-seed 1 --seed 7 --frames 14400 --prefs :memory: --quiet --dump-prefs \
  --bot-log "$log" >"$out" || { echo "bot_check: the game exited with status $?"; exit 1; }
# The bot's last row: catches and purchases; the store: animals sold, upgrade levels.
col() { head -n 1 "$log" | tr ',' '\n' | grep -nx "$1" | cut -d: -f1; }
last() { tail -n 1 "$log" | cut -d, -f"$(col "$1")"; }
sold=$(awk -F'\t' '$1 ~ /_Count$/ && $1 !~ /Offset/ {s += $3} END {print s + 0}' "$out")
levels=$(awk -F'\t' '$1 ~ /^(CatchPower|Capacity|MoveSpeed|CatchRange|Rope)$/ {s += $3 - 1} END {print s + 0}' "$out")
catches=$(last catches)
purchases=$(last purchases)
echo "bot_check: caught $catches, sold $sold animals, bought $purchases times ($levels upgrade levels)"
[ "$catches" -gt 0 ] && [ "$sold" -gt 0 ] && [ "$purchases" -gt 0 ] && [ "$levels" -gt 0 ] || {
  echo "bot_check: the bot did not catch, sell and buy"; exit 1; }
