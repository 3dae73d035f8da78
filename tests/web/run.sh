#!/usr/bin/env bash
# The browser build's tests, after `bash tools/web.sh --build --node`:
#   1. the module holds no return_call instruction (a browser without wasm tail calls refuses
#      it), read with binaryen's wasm-dis;
#   2. the node program plays every tests/fixtures/scripts/catch_and_sell*.txt headless with
#      the native command line, and catches and sells;
#   3. the page in Debian's Chromium, headless with SwiftShader, as a touch phone
#      (tests/web/browser_test.mjs: first frame, touch drive and sale, reload, offline).
# puppeteer-core comes from npm into build/web-tools (no browser download: Debian's is used).
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/web/lassoland.wasm ] && [ -f build/web-node/lassoland.js ] ||
  { echo "web tests: run bash tools/web.sh --build --node first"; exit 2; }

calls="$(wasm-dis build/web/lassoland.wasm | grep -c 'return_call' || true)"
if [ "$calls" != "0" ]; then
  echo "web tests: FAILED: the page's module holds $calls return_call instructions"
  exit 1
fi
echo "web tests: ok: no return_call in the module"

for script in tests/fixtures/scripts/catch_and_sell*.txt; do
  out="$(node --no-experimental-fetch build/web-node/lassoland.js --headless --frames 2800 --seed 5 \
    --prefs :memory: --quiet --dump-prefs --input "$script" 2>&1)" ||
    { echo "$out" | tail -20; echo "web tests: FAILED: the node program stopped on $script"; exit 1; }
  if printf '%s\n' "$out" | grep -q '^error:'; then
    printf '%s\n' "$out" | grep '^error:'
    echo "web tests: FAILED: error lines from the node program on $script"
    exit 1
  fi
  read -r sold gold < <(printf '%s\n' "$out" | awk -F'\t' '
    $1 ~ /^(Rabbit|Fox|Cat)_Count$/ { sold += $3 } $1 == "Gold" { gold = $3 }
    END { print sold + 0, gold + 0 }')
  if [ "$sold" -lt 1 ] || [ "$gold" -lt 1 ]; then
    echo "web tests: FAILED: the node program sold $sold animals for $gold Gold on $script"
    exit 1
  fi
  echo "web tests: ok: node plays $(basename "$script"): sold $sold for $gold Gold"
done

if [ ! -d build/web-tools/node_modules/puppeteer-core ]; then
  mkdir -p build/web-tools
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix build/web-tools --no-audit --no-fund --silent puppeteer-core@25
fi
node tests/web/browser_test.mjs "$@"
echo "web tests: all passed"
