// The page in Debian's Chromium, headless with SwiftShader, as a phone (390 x 844 CSS pixels,
// device pixel ratio 3, touch): the first frame, a touch drive that catches and sells, a
// reload that keeps the store, a second visit with the network off, and storage that refuses
// the store.
//
//   node tests/web/browser_test.mjs [--shot PATH]
//
// Serves build/web (tools/web.sh --build) on 127.0.0.1 itself. Prints one line per check and
// exits 1 at the first that fails. puppeteer-core comes from build/web-tools (tests/web/run.sh).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromiumArgs, chromiumPath, int, phone, playTouches, parseScript, puppeteer, repo, Run, serve, untilExit,
         waitFrames } from './harness.mjs';
import { decodePng } from './png.mjs';

const shotArg = process.argv.indexOf('--shot');
const shotPath = shotArg > 0 ? process.argv[shotArg + 1] : path.join(repo, 'build/web-test/web-phone.png');
const siteRoot = process.env.LL_WEB_ROOT || path.join(repo, 'build/web');  // another copy of the page: LL_WEB_ROOT

function fail(what) {
  if (Run.last) console.error(Run.last.lines.slice(-25).map((l) => '  | ' + l).join('\n'));
  console.error('browser test: FAILED: ' + what);
  process.exit(1);
}
function pass(what) {
  console.log('browser test: ok: ' + what);
}

async function main() {
  if (!fs.existsSync(path.join(siteRoot, 'lassoland.wasm'))) fail('no build/web (run bash tools/web.sh --build)');
  const server = await serve(siteRoot);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lassoland-chromium-'));
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs(),
                                           userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.emulate(phone);
    const client = await page.createCDPSession();
    // 1. The first frame, at the device pixel ratio, and the picture of it.
    let run = new Run(page);
    await page.goto(base + 'index.html?seed=5', { waitUntil: 'load' });
    await waitFrames(page, 1, 120000);
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    if (size[0] !== 1170 || size[1] !== 2532) fail('the canvas is ' + size.join('x') + ' pixels, not 1170x2532 (390x844 at 3x)');
    await waitFrames(page, 30, 120000);
    const loadingShown = await page.evaluate(() => !document.getElementById('loading').hidden);
    if (loadingShown) fail('the loading screen still covers the game after 30 frames');
    const png = await page.screenshot({ type: 'png' });
    const img = decodePng(png);
    const colours = new Set();
    for (let i = 0; i < img.data.length; i += 4 * 97) colours.add((img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2]);
    if (colours.size < 50) fail('the first frames show only ' + colours.size + ' colours: nothing drawn');
    fs.mkdirSync(path.dirname(shotPath), { recursive: true });
    fs.writeFileSync(shotPath, png);
    if (run.errors.length) fail('error lines: ' + run.errors.join(' | '));
    pass('first frame at 1170x2532 pixels, ' + colours.size + ' colours (picture in ' + path.relative(repo, shotPath) + ')');

    // 2. Touch drives the truck north, it catches, drives back and sells. A fixed time step
    // and touches paced by the page's frames make the run repeat the native one closely.
    const script = parseScript(fs.readFileSync(path.join(repo, 'tests/fixtures/scripts/catch_and_sell_short.txt'), 'utf8'));
    const frames = script[script.length - 1].last + 300;
    run = new Run(page);
    await page.goto(base + 'index.html?seed=5&dt=0.0166667&frames=' + frames + '&dump-prefs&dump-tree', { waitUntil: 'load' });
    await waitFrames(page, 1, 120000);
    const t0 = Date.now();
    await playTouches(page, client, script, phone.viewport);
    const status = await untilExit(page, 600000);
    if (status !== 0) fail('the scripted run ended with status ' + status + ': ' + run.errors.join(' | '));
    const pos = run.playerPos();
    if (!pos) fail('no Player line in the tree dump');
    const moved = Math.hypot(pos[0], pos[1]);
    if (moved < 3) fail('the truck stands at ' + pos.join(',') + ' after the touch drive');
    const sold = run.prefs();
    const soldCount = int(sold, 'Rabbit_Count') + int(sold, 'Fox_Count') + int(sold, 'Cat_Count');
    const gold = int(sold, 'Gold');
    if (soldCount < 1 || gold < 1) fail('the touch drive sold ' + soldCount + ' animals for ' + gold + ' Gold');
    if (run.errors.length) fail('error lines: ' + run.errors.join(' | '));
    pass('touch drive: the truck moved ' + moved.toFixed(1) + ' m, sold ' + soldCount + ' for ' + gold + ' Gold (' +
         ((Date.now() - t0) / 1000).toFixed(0) + ' s)');
    const games = int(sold, 'OrbBundle_GameCount');

    // 3. A reload continues the game: one game more, the sale's Gold still there.
    run = new Run(page);
    await page.goto(base + 'index.html?seed=5&frames=20&dump-prefs', { waitUntil: 'load' });
    if ((await untilExit(page, 120000)) !== 0) fail('the reload ended with an error: ' + run.errors.join(' | '));
    const again = run.prefs();
    if (int(again, 'OrbBundle_GameCount') !== games + 1)
      fail('OrbBundle_GameCount went from ' + games + ' to ' + int(again, 'OrbBundle_GameCount') + ' over a reload');
    if (int(again, 'Gold') < gold) fail('Gold went from ' + gold + ' to ' + int(again, 'Gold') + ' over a reload');
    pass('reload: OrbBundle_GameCount ' + games + ' -> ' + (games + 1) + ', Gold ' + gold + ' kept');

    // 4. With the network off, the offline copy starts the game.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.setOfflineMode(true);
    run = new Run(page);
    await page.goto(base + 'index.html?seed=5&frames=20&dump-prefs', { waitUntil: 'load' });
    if ((await untilExit(page, 120000)) !== 0) fail('the offline load ended with an error: ' + run.errors.join(' | '));
    if (int(run.prefs(), 'OrbBundle_GameCount') !== games + 2) fail('the offline load did not continue the store');
    await page.setOfflineMode(false);
    pass('offline: the second visit started from the offline copy');

    // 5. Storage that refuses the store: full (every write refused for quota) and closed
    // (private mode: no database at all). The save warning shows and the game plays on to the
    // end of its frames.
    const refusals = [
      ['full', /storage for this page is full/, () => {
        IDBObjectStore.prototype.put = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      }],
      ['closed', /refuses storage/, () => {
        IDBFactory.prototype.open = function () {
          throw new DOMException('The user denied permission to access the database.', 'SecurityError');
        };
      }],
    ];
    for (const [name, reason, refuse] of refusals) {
      const other = await browser.newPage();
      await other.emulate(phone);
      await other.evaluateOnNewDocument(refuse);
      run = new Run(other);
      await other.goto(base + 'index.html?seed=5&frames=240&dump-tree', { waitUntil: 'load' });
      if ((await untilExit(other, 180000)) !== 0) fail('the game did not play on with its storage ' + name);
      const warning = run.lines.find((l) => l.startsWith('SaveWarning/strip/txtWarning\t'));
      if (!warning || !/\tactive\t/.test(warning) || !/Progress cannot be saved: .*Retrying\./.test(warning) ||
          !reason.test(warning))
        fail('no save warning with the storage ' + name + ': ' + warning);
      await other.close();
      pass('storage ' + name + ': ' + /text="([^"]*)"/.exec(warning)[1]);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => fail(e.stack || String(e)));
