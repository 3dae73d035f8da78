#!/usr/bin/env bash
# Kill test: plays N scripted games on one store (each drives into the first area, catches,
# drives back and sells), kills each with SIGKILL at a random moment (every other one during
# the sale: unloading and coins in flight), restarts on the same store and checks after every
# kill, on the store exactly as the killed game left it:
#   - it opens (no damaged file) and no value went backwards (sold counts, caught animals,
#     balances, experience, grade);
#   - money: the Gold, Fur and Diamond of every animal caught equal balance + cargo value +
#     in-flight ledger (the script buys nothing and the bonus levels stay 0);
#   - experience: the EXP of every animal caught equals the experience of the grade reached;
#   - the cage: its units match its animals (none: 0 units; n animals: n <= units <= their
#     ranks) and its cargo value is their value.
# The kill comes from a thread of the game itself (LL_KILLTEST_AT=FRAME:MICROSECONDS, see
# app/KillTestHook.h), so it lands at a chosen frame, anywhere inside it.
# usage: tools/killtest.sh N [path/to/lassoland]     (CI: N = 30, about 20 s on 2 cores)
#        KILLTEST_SALES_ONLY=1 tools/killtest.sh 200  (every kill during a sale)
#        KILLTEST_KEEP_GOING=1 ...                    (count faulty stores instead of stopping)
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:?usage: killtest.sh N [binary]}"
bin="${2:-build/release/app/lassoland}"
script="tests/fixtures/scripts/catch_and_sell.txt"
table="resources/refdata/animal.txt"
frames=2450              # the script's game: the coins of the sale have landed by ~2390
sale_from=2200 sale_to=2390
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/prefs.db"
RANDOM=$$

kills=0 sales=0 clean=0 faulty=0
for ((i = 1; i <= n; i++)); do
  if [ "${KILLTEST_SALES_ONLY:-0}" = 1 ] || [ $((i % 2)) -eq 1 ]; then
    frame=$((sale_from + RANDOM % (sale_to - sale_from)))
    sales=$((sales + 1))
  else
    frame=$((RANDOM % frames))
  fi
  micros=$((RANDOM % 400))
  set +e
  # (in a subshell whose stderr is dropped: the shell's own "Killed" line)
  (LL_KILLTEST_AT="$frame:$micros" "$bin" --headless --frames "$frames" --seed "$i" --prefs "$store" \
    --input "$script" --quiet >/dev/null 2>>"$work/game.log"; exit $?) 2>/dev/null
  status=$?
  set -e
  if [ "$status" -eq 137 ]; then
    kills=$((kills + 1))
  elif [ "$status" -eq 0 ]; then
    clean=$((clean + 1))  # the kill came after the last frame
  else
    echo "killtest: game $i (kill at frame $frame +${micros} us) exited with status $status"
    tail -5 "$work/game.log"
    exit 1
  fi
  # The store as the killed game left it (no frame runs: nothing repairs or pays yet).
  if ! "$bin" --headless --frames 0 --prefs "$store" --dump-prefs --quiet >"$work/dump.txt" 2>"$work/dump.err"; then
    echo "killtest: the store does not open after game $i"
    cat "$work/dump.err"
    exit 1
  fi
  if grep -q "damaged" "$work/dump.err"; then
    echo "killtest: the store was damaged by the kill of game $i"
    cat "$work/dump.err"
    exit 1
  fi
  set +e
  python3 - "$table" "$work/dump.txt" "$work/last.txt" "game $i, kill at frame $frame +${micros} us" <<'EOF'
import sys
table_path, dump_path, last_path, what = sys.argv[1:5]

rows = {}
with open(table_path) as f:
    lines = [l.rstrip("\n").split("\t") for l in f if l.strip()]
head = next(i for i, l in enumerate(lines) if l and l[0] == "Id")
cols = lines[head]
for l in lines[head + 1:]:
    r = dict(zip(cols, l))
    rows[r["AnimalType"]] = {k: int(r[k]) for k in ("Rank", "Gold", "Fur", "Diamond", "EXP")}

def ints(path):
    out = {}
    try:
        with open(path) as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) == 3 and parts[1] == "int":
                    out[parts[0]] = int(parts[2])
    except FileNotFoundError:
        pass
    return out

now, last = ints(dump_path), ints(last_path)
get = lambda d, k: d.get(k, 0)
faults = []

caged = {s: get(now, s + "_OffsetCount") for s in rows}
caught = {s: get(now, s + "_Count") + caged[s] for s in rows}
for cur, key in (("Gold", "Gold"), ("Fur", "Fur"), ("Diamond", "Diamond")):
    worth = sum(caught[s] * rows[s][cur] for s in rows)
    held = get(now, key) + get(now, "Offset" + key) + get(now, "InFlight" + key)
    if worth != held:
        faults.append(f"{cur}: the animals caught are worth {worth}, balance + cargo + in flight hold {held}"
                      f" ({get(now, key)} + {get(now, 'Offset' + key)} + {get(now, 'InFlight' + key)})")
    cargo = sum(caged[s] * rows[s][cur] for s in rows)
    if get(now, "Offset" + key) != cargo:
        faults.append(f"Offset{key} is {get(now, 'Offset' + key)}, the animals in the cage are worth {cargo}")
exp = sum(caught[s] * rows[s]["EXP"] for s in rows)
grade = now.get("Grade", 1)
earned = 50 * grade * (grade - 1) + get(now, "Exp")
if exp != earned:
    faults.append(f"experience: the animals caught give {exp}, grade {grade} with {get(now, 'Exp')} holds {earned}")
animals = sum(caged.values())
units = get(now, "CurCapacity")
ranks = sum(caged[s] * rows[s]["Rank"] for s in rows)
if animals == 0 and units != 0:
    faults.append(f"the cage holds no animal but CurCapacity is {units}")
if animals > 0 and not (animals <= units <= ranks):
    faults.append(f"the cage holds {animals} animals of {ranks} units, CurCapacity is {units}")
if last:
    watched = ["Gold", "Fur", "Diamond", "Grade"] + [s + "_Count" for s in rows]
    for k in watched:
        if get(now, k) < get(last, k):
            faults.append(f"{k} went back from {get(last, k)} to {get(now, k)}")
    lc = {s: get(last, s + "_Count") + get(last, s + "_OffsetCount") for s in rows}
    for s in rows:
        if caught[s] < lc[s]:
            faults.append(f"{s}: caught went back from {lc[s]} to {caught[s]}")
    lg = last.get("Grade", 1)
    if earned < 50 * lg * (lg - 1) + get(last, "Exp"):
        faults.append("experience went backwards")
if faults:
    print(f"killtest: {what}:")
    for x in faults:
        print("  " + x)
    sys.exit(1)
EOF
  checked=$?
  set -e
  if [ "$checked" -ne 0 ]; then
    faulty=$((faulty + 1))
    [ "${KILLTEST_KEEP_GOING:-0}" = 1 ] || exit 1
  fi
  cp "$work/dump.txt" "$work/last.txt"
done
if [ "$faulty" -gt 0 ]; then
  echo "killtest: $faulty of $n stores lost money or were torn"
  exit 1
fi
gold="$(awk -F'\t' '$1 == "Gold" { print $3 }' "$work/last.txt")"
echo "killtest: $n games, $kills killed ($sales aimed at a sale), $clean ended before their kill; every store whole and consistent; ${gold:-0} Gold earned, none lost"
