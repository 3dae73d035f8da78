// The browser build's figures in headless Chromium with SwiftShader (bench/web.sh runs it):
//   first   first frame after navigation to a cold cache, median of 5 (390 x 844 at 3x);
//   frames  frame time at 390 x 844, DPR 2, Chromium on 4 cores: median and p99 of the
//           intervals between frames, and the bytes the store copied into IndexedDB per minute
//           of play (a drive that catches and sells, the journal in memory);
//   kills   N kills of the Chromium process (SIGKILL), each within 1 s after a sale landed;
//           each time the store that comes back is checked: torn (not a state the game
//           committed) and sales lost (a sale older than 1 s before the kill missing).
//
//   node bench/web_bench.mjs first|frames|kills [N [WORKERS]]   (kills: 30 over 3 profiles at once)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromiumArgs, chromiumPath, int, parseScript, playTouches, puppeteer, repo, Run, serve, untilExit,
         waitFrames } from '../tests/web/harness.mjs';

const site = process.env.LL_WEB_ROOT || path.join(repo, 'build/web');  // another copy of the page: LL_WEB_ROOT
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

function profileDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'lassoland-bench-'));
}
async function launch(profile, extra = {}) {
  return puppeteer.launch({ executablePath: extra.executablePath || chromiumPath(), headless: true,
                            args: chromiumArgs(), userDataDir: profile });
}
function phoneAt(dpr) {
  return { viewport: { width: 390, height: 844, deviceScaleFactor: dpr, isMobile: true, hasTouch: true },
           userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' };
}

async function firstFrame(base) {
  const times = [];
  const parts = [];
  for (let i = 0; i < 5; ++i) {
    const profile = profileDir();
    const browser = await launch(profile);
    const page = await browser.newPage();
    await page.emulate(phoneAt(3));
    await page.goto(base + 'index.html?seed=5');
    await waitFrames(page, 1, 120000);
    times.push(await page.evaluate(() => window.llFirstFrameMs));
    parts.push(await page.evaluate(() => window.llMarks));
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log('first frame after navigation, cold cache: median ' + median(times).toFixed(0) + ' ms (runs: ' +
              times.map((t) => t.toFixed(0)).join(', ') + ')');
  const m = (k) => median(parts.map((p) => p[k])).toFixed(0);
  console.log('  of which: files loaded and module compiled ' + m('loaded') + ' ms, runtime ready ' + m('runtime') +
              ' ms, first frame drawn ' + m('first') + ' ms (medians)');
}

// Frame intervals of a scripted drive at DPR 2 on 4 cores, and the store's bytes per minute.
async function frameTimes(base) {
  const wrapper = path.join(os.tmpdir(), 'lassoland-chromium-4cores');
  fs.writeFileSync(wrapper, '#!/bin/sh\nexec taskset -c 0-3 ' + chromiumPath() + ' "$@"\n', { mode: 0o755 });
  const profile = profileDir();
  const browser = await launch(profile, { executablePath: wrapper });
  const page = await browser.newPage();
  await page.emulate(phoneAt(2));
  const client = await page.createCDPSession();
  const script = parseScript(fs.readFileSync(path.join(repo, 'tests/fixtures/scripts/catch_and_sell_short.txt'), 'utf8'));
  const frames = script[script.length - 1].last + 300;
  new Run(page);
  await page.goto(base + 'index.html?seed=5&dt=0.0166667&frames=' + frames);
  await waitFrames(page, 1, 120000);
  await page.evaluate(() => {
    window.llIntervals = [];
    let last = performance.now();
    const tick = () => {
      const now = performance.now();
      window.llIntervals.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    window.llStoreStart = { t: performance.now(), bytes: LLStore.stats.bytesWritten, copies: LLStore.stats.copies };
  });
  await playTouches(page, client, script, phoneAt(2).viewport);
  const r = await page.evaluate(() => ({
    intervals: window.llIntervals.slice(30),
    minutes: (performance.now() - window.llStoreStart.t) / 60000,
    bytes: LLStore.stats.bytesWritten - window.llStoreStart.bytes,
    copies: LLStore.stats.copies - window.llStoreStart.copies,
  }));
  await untilExit(page, 600000);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  console.log('frame time at 390x844 DPR 2, 4 cores: median ' + median(r.intervals).toFixed(1) + ' ms, p99 ' +
              pct(r.intervals, 0.99).toFixed(1) + ' ms over ' + r.intervals.length + ' frames');
  // Per minute of game time (frames at 1/60 s), so a slow software renderer does not thin it.
  const gameMinutes = frames / 3600;
  console.log('store into IndexedDB (memory journal, changed 16 KB chunks): ' + (r.bytes / 1024).toFixed(0) + ' KB in ' +
              r.copies + ' copies over ' + gameMinutes.toFixed(1) + ' min of play: ' +
              (r.bytes / 1024 / gameMinutes).toFixed(0) + ' KB per minute');
}

// The state a recovered store must be one of: the money (balance and the in-flight ledger,
// which the next start pays out) and the sold counts.
function signature(prefs) {
  const money = int(prefs, 'Gold') + int(prefs, 'InFlightGold');
  const sold = int(prefs, 'Rabbit_Count') + int(prefs, 'Fox_Count') + int(prefs, 'Cat_Count');
  return { money, sold, key: money + '/' + sold };
}
function parseDump(text) {
  const m = new Map();
  for (const line of text.split('\n')) {
    const f = line.split('\t');
    if (f.length === 3) m.set(f[0], f[2]);
  }
  return m;
}

// One worker's kills on a profile of its own. The drive runs at 1/30 s a frame (the script's
// frames halved) so that a sale comes twice as soon in software rendering.
async function killWorker(base, worker, n, results) {
  const script = parseScript(fs.readFileSync(path.join(repo, 'tests/fixtures/scripts/catch_and_sell_short.txt'), 'utf8'))
    .map((e) => ({ ...e, first: Math.round(e.first / 2), last: Math.round(e.last / 2) }));
  const profile = profileDir();
  for (let k = 0; k < n; ++k) {
    const browser = await launch(profile);
    const page = await browser.newPage();
    await page.emulate(phoneAt(1));
    const client = await page.createCDPSession();
    await page.goto(base + 'index.html?seed=' + (worker * 100 + k + 1) + '&dt=0.0333333');
    await waitFrames(page, 1, 120000);
    // Every committed state, as the game holds it after the frame that committed it.
    await page.evaluate(() => {
      window.llStates = [];
      const copy = window.Module.llStoreCommitted;
      window.Module.llStoreCommitted = () => {
        window.llStates.push({ t: Date.now(), dump: window.Module.ccall('ll_page_prefs_dump', 'string', [], []) });
        copy();
      };
    });
    const states = [];
    let saleAt = 0;
    let soldBefore = -1;
    const killAfter = Math.random() * 900;
    const started = Date.now();
    const playing = playTouches(page, client, script, phoneAt(1).viewport).catch(() => {});
    for (;;) {
      await new Promise((r) => setTimeout(r, 20));
      let fresh;
      try {
        fresh = await page.evaluate(() => window.llStates.splice(0));
      } catch (e) {
        break;
      }
      for (const s of fresh) {
        const sig = signature(parseDump(s.dump));
        if (soldBefore >= 0 && sig.sold > soldBefore && !saleAt) saleAt = s.t;
        soldBefore = sig.sold;
        states.push({ t: s.t, ...sig });
      }
      if (saleAt && Date.now() >= saleAt + killAfter) break;
      // No sale in 3 min: killed anyway (counted apart). After some sales on one profile the
      // grade's windows take the screen and the short drive no longer reaches the sell site.
      if (!saleAt && Date.now() - started > 180000) break;
    }
    const killedAt = Date.now();
    process.kill(browser.process().pid, 'SIGKILL');
    await playing;
    await new Promise((r) => setTimeout(r, 300));
    // The next visit on the same profile: what came back.
    const again = await launch(profile);
    const p2 = await again.newPage();
    await p2.emulate(phoneAt(1));
    const run = new Run(p2);
    await p2.goto(base + 'index.html?seed=99&frames=5&dump-prefs');
    await untilExit(p2, 120000);
    await again.close();
    const back = signature(run.prefs());
    const known = new Set(states.map((s) => s.key));
    const torn = states.length > 0 && !known.has(back.key);
    const old = states.filter((s) => s.t <= killedAt - 1000);
    const mustHave = old.length ? old[old.length - 1].sold : 0;
    const lost = back.sold < mustHave;
    results.push({ torn, lost, sale: saleAt > 0 });
    console.log('kill ' + worker + '.' + (k + 1) + ': ' + (saleAt ? killedAt - saleAt + ' ms after a sale' : 'no sale') +
                '; back: ' + back.money + ' money, ' + back.sold + ' sold' + (torn ? ' TORN' : '') +
                (lost ? ' LOST (had ' + mustHave + ' sold 1 s before)' : ''));
  }
  fs.rmSync(profile, { recursive: true, force: true });
}

async function kills(base, n, workers) {
  const results = [];
  const each = Math.ceil(n / workers);
  await Promise.all([...Array(workers).keys()].map((w) => killWorker(base, w + 1, Math.min(each, n - w * each), results)));
  const count = (f) => results.filter(f).length;
  console.log('durability: ' + results.length + ' kills of Chromium (' + count((r) => r.sale) +
              ' within 1 s after a sale): ' + count((r) => r.torn) + ' torn stores, ' + count((r) => r.lost) +
              ' with a sale older than 1 s lost');
}

const server = await serve(site);
const base = 'http://127.0.0.1:' + server.address().port + '/';
const what = process.argv[2];
try {
  if (what === 'first') await firstFrame(base);
  else if (what === 'frames') await frameTimes(base);
  else if (what === 'kills') await kills(base, parseInt(process.argv[3] || '30', 10), parseInt(process.argv[4] || '3', 10));
  else throw new Error('usage: web_bench.mjs first|frames|kills [N]');
} finally {
  server.close();
}
