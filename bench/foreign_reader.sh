#!/usr/bin/env bash
# A foreign reader on the preference store during a bot game: another process opens the store
# file and holds a read transaction (BEGIN; SELECT * FROM prefs), as a player poking at the
# file with a database browser would. It must never stall a frame or a save.
#
#   bash bench/foreign_reader.sh [--hold SECONDS] [--frames N] [BIN]
#
# Three headless bot games of --frames frames (default 1,500,000, about 45 s) on a fresh store
# each, with --stats:
#   none    no reader;
#   hold    one reader holds its transaction for --hold seconds (default 40), from the first
#           second of the game on;
#   pulse   a reader holds for 0.2 s every 20 ms over the same span.
# Reported per game: the update median / p99 / max (ms), the exit status, the log's largest
# size while the reader held (KB) and its size 1 s after the reader let go (KB).
# Goals: max update <= 100 ms and p99 within 2 ms of `none`; the log < 1 MB 1 s after release;
# exit status 0 (no save failed).
set -euo pipefail
cd "$(dirname "$0")/.."
hold=40 frames=1500000 bin=""
while [ $# -gt 0 ]; do
  case "$1" in
    --hold) hold="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) bin="$1"; shift ;;
  esac
done
bin="${bin:-build/release/app/lassoland}"
[ -x "$bin" ] || { echo "foreign_reader: no binary at $bin (build the release preset first)"; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The reader: waits for the game's table, holds, lets go, then watches the log for a second.
reader() {  # MODE DB OUT
  python3 - "$1" "$2" "$hold" >"$3" <<'EOF'
import os, sqlite3, sys, time
mode, db, hold = sys.argv[1], sys.argv[2], float(sys.argv[3])
wal = db + "-wal"
def wal_kb():
    try:
        return os.path.getsize(wal) / 1024.0
    except OSError:
        return 0.0
deadline = time.time() + 30
con = None
while time.time() < deadline:
    try:
        con = sqlite3.connect(db, isolation_level=None, timeout=0)
        con.execute("SELECT count(*) FROM prefs").fetchall()
        break
    except sqlite3.Error:
        if con: con.close()
        con = None
        time.sleep(0.05)
if con is None:
    print("reader: no store appeared"); sys.exit(1)
largest = 0.0
end = time.time() + hold
while time.time() < end:
    con.execute("BEGIN")
    con.execute("SELECT * FROM prefs").fetchall()
    span = hold if mode == "hold" else 0.2
    until = min(end, time.time() + span)
    while time.time() < until:
        largest = max(largest, wal_kb())
        time.sleep(0.01)
    con.execute("COMMIT")
    if mode == "pulse":
        time.sleep(0.02)
con.close()
time.sleep(1.0)
print("largest_wal_kb %.0f after_release_kb %.0f" % (largest, wal_kb()))
EOF
}

run() {  # NAME
  local name="$1" dir="$tmp/$1" rpid="" status=0
  mkdir -p "$dir"
  if [ "$name" != none ]; then
    reader "$name" "$dir/prefs.db" "$dir/reader.txt" &
    rpid=$!
  fi
  set +e
  "$bin" --headless --bot --frames "$frames" --dt 0.0166667 --seed 1 --bot-seed 1 --prefs "$dir/prefs.db" \
    --stats --quiet >"$dir/stats.txt" 2>"$dir/stderr.txt"
  status=$?
  set -e
  [ -n "$rpid" ] && wait "$rpid"
  local upd wal=""
  upd="$(grep '^update:' "$dir/stats.txt" || echo 'update: (none)')"
  [ -f "$dir/reader.txt" ] && wal="$(cat "$dir/reader.txt")"
  printf '%-6s exit %d  %s  %s\n' "$name" "$status" "$upd" "$wal"
  if grep -q "busy" "$dir/stderr.txt"; then grep -m3 "busy" "$dir/stderr.txt" | sed 's/^/       /'; fi
}

echo "bot game of $frames frames; reader holds $hold s"
run none
run hold
run pulse
