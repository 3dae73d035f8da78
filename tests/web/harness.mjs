// What the browser test and the browser benchmark share: a static server for build/web, the
// Chromium to drive, the game's console lines, and input scripts played as touches.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const puppeteer = createRequire(path.join(repo, 'build/web-tools/'))('puppeteer-core');

// ---- a static server for build/web ----
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
};
export function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(root, rel);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'cache-control': 'no-cache' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) {
      // next
    }
  }
  throw new Error('no chromium on PATH (tools/web.sh installs it)');
}

// ---- the game's console lines of one run ----
export class Run {
  constructor(page) {
    Run.last = this;
    this.lines = [];
    this.errors = [];
    page.on('console', (m) => {
      const t = m.text();
      this.lines.push(t);
      if (/^error:/.test(t)) this.errors.push(t);
    });
    page.on('pageerror', (e) => this.errors.push('page error: ' + e.message));
  }
  prefs() {
    const m = new Map();
    for (const l of this.lines) {
      const f = l.split('\t');
      if (f.length === 3 && /^(int|float|text)$/.test(f[1])) m.set(f[0], f[2]);
    }
    return m;
  }
  playerPos() {
    for (const l of this.lines) {
      const m = /^Player\tactive\tpos=(-?[\d.]+),(-?[\d.]+)/.exec(l);
      if (m) return [parseFloat(m[1]), parseFloat(m[2])];
    }
    return null;
  }
}

export const int = (prefs, key) => parseInt(prefs.get(key) || '0', 10);

export async function waitFrames(page, n, timeoutMs) {
  await page.waitForFunction((k) => (window.llFrames || 0) >= k, { timeout: timeoutMs, polling: 50 }, n);
}

// A recorded input script (750 x 1334 pixels, origin bottom-left) as touches on the phone,
// each event at its frame: the page's frame counter paces it.
export function parseScript(text) {
  const events = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const f = line.split(/\s+/);
    const [a, b] = f[0].split('-').map(Number);
    events.push({ first: a, last: b === undefined ? a : b, kind: f[1], x: Number(f[2]), y: Number(f[3]) });
  }
  return events;
}
export async function playTouches(page, client, events, css) {
  const at = (e) => ({ x: (e.x / 750) * css.width, y: css.height - (e.y / 1334) * css.height });
  let down = false;
  for (const e of events) {
    await waitFrames(page, e.first, 600000);
    if (e.kind === 'down') {
      await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(e)] });
      down = true;
    } else if (e.kind === 'drag') {
      // Held there for the range: a move at its start, then the finger stays.
      await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(e)] });
      await waitFrames(page, e.last, 600000);
    } else if (e.kind === 'up') {
      await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      down = false;
    }
  }
  if (down) await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function untilExit(page, timeoutMs) {
  await page.waitForFunction(() => window.llExited !== undefined, { timeout: timeoutMs, polling: 100 });
  return page.evaluate(() => window.llExited);
}

export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
};


// Chromium's switches for WebGL2 in software, headless.
export function chromiumArgs() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  return args;
}
