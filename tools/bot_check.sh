#!/usr/bin/env bash
# A short bot game, headless (four simulated minutes, about a second of wall time): fails unless
# the bot caught, sold and bought something, and unless the input script it recorded replays
# (the command on the recording's last line) to the same store, byte for byte in --dump-prefs.
# Run by tools/test.sh, so by CI; about two seconds in all.
set -euo pipefail
bin="${1:?usage: bot_check.sh path/to/lassoland}"
out="$(mktemp)"
log="$(mktemp)"
rec="$(mktemp)"
again="$(mktemp)"
trap 'rm -f "$out" "$log" "$rec" "$again"' EXIT
"$bin" --headless --bot --bot-seed 1 --seed 7 --frames 14400 --prefs :memory: --quiet --dump-prefs \
  --bot-log "$log" --record "$rec" >"$out" || { echo "bot_check: the game exited with status $?"; exit 1; }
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
# The replay: the recording's last line is the command, run here on the game binary given.
replay=$(tail -n 1 "$rec" | sed -n 's/^# replay: lassoland //p')
[ -n "$replay" ] || { echo "bot_check: the recording has no replay line"; exit 1; }
# shellcheck disable=SC2086
"$bin" $replay --prefs :memory: --quiet --dump-prefs >"$again" || { echo "bot_check: the replay exited with status $?"; exit 1; }
cmp -s "$out" "$again" || { echo "bot_check: the replay ended on another store:"; diff "$out" "$again" | head; exit 1; }
echo "bot_check: the recorded run replays to the same store"
