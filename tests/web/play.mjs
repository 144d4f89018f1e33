// Plays the browser build (build/web/) in headless Chromium as a phone: 412 × 915 CSS pixels
// at pixel ratio 2.625, touch only. Run by scripts/test-web.sh; writes a screenshot of each
// step and the measured figures to build/web/test-shots/.
//
//   node tests/web/play.mjs [--web DIR] [--shots DIR] [--chromium PATH] [--pixel-ratio R]
//
// Steps: the page loads without console errors and shows a first frame; a returning player's
// coins are there; the consent answer and the menu by taps, the menu's video paying coins; an
// endless run from the menu; the tool follows a touch drag and the first touch starts the
// sound; the frame rate during the run; the browser's Back and Escape reach the game as its
// Back key without leaving the page; a reload and a closed tab keep every saved key, the coin
// balance and the consent answer among them.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  chromium,
  chromiumArgs,
  findChromium,
  frames,
  objectNamed,
  objectTagged,
  option,
  phone,
  serve,
  state,
  tapObject,
  toPage,
  until,
  waitForFirstFrame,
} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');

const webDir = path.resolve(option('--web', path.join(root, 'build', 'web')));
const shotsDir = path.resolve(option('--shots', path.join(webDir, 'test-shots')));
const pixelRatioParam = option('--pixel-ratio', '');

// ---- Checks and reporting -------------------------------------------------------------------
const failures = [];
const figures = {};
let stepNo = 0;
let pageForShots = null; // the main page, for a picture when a step fails

function check(ok, what) {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function shot(page, name) {
  const file = path.join(shotsDir, `${String(stepNo).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

async function step(name, fn) {
  stepNo++;
  console.log(`step ${stepNo}: ${name}`);
  try {
    await fn();
  } catch (e) {
    check(false, `${name}: ${e.message.split('\n')[0]}`);
    if (pageForShots) await shot(pageForShots, 'failed').catch(() => {});
    if (e.lastState) {
      const st = e.lastState;
      console.log(`    last state: scene ${st.scene.name}, frame ${st.frame}, shared ${JSON.stringify(st.shared).slice(0, 400)}`);
    }
  }
}

// The timed gift's clock counts real time and is written again at every start-up and pause:
// those keys must be there, their values move on.
const CLOCK_KEYS = new Set(['LastSession', 'timer', 'hours', 'minutes', 'seconds', 'giftTimeAway']);

// Keys of `before` that `after` lost or changed (the clock's only when lost).
function keptDiffers(before, after) {
  return Object.keys(before).filter((k) => (CLOCK_KEYS.has(k) ? !(k in after) : JSON.stringify(after[k]) !== JSON.stringify(before[k])));
}

// The saved keys, once the page has copied every write to IndexedDB.
async function settledPrefs(page) {
  await page.waitForFunction(() => Module.updraftPersistIdle(), null, { timeout: 10000 });
  return (await state(page)).prefs;
}

// One finger through the DevTools protocol: down, moves, up (Playwright only taps).
async function drag(cdp, page, from, to, moves = 16) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
  for (let i = 1; i <= moves; i++) {
    const x = from.x + ((to.x - from.x) * i) / moves;
    const y = from.y + ((to.y - from.y) * i) / moves;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    await page.waitForTimeout(20);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// ---- A returning player's store -------------------------------------------------------------
// The saved-settings file of a player with coins, made as the desktop game makes it (SQLite in
// WAL mode, our one table), put where the page keeps its folder in IndexedDB.
const SEEDED_COINS = 37;

function seededStore() {
  const file = path.join(shotsDir, 'seed-prefs.db');
  fs.rmSync(file, { force: true });
  const py = [
    'import sqlite3, sys',
    'db = sqlite3.connect(sys.argv[1])',
    "db.execute('PRAGMA journal_mode=WAL')",
    "db.execute('CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID')",
    "db.execute(\"INSERT INTO prefs VALUES ('intCristals', 0, ?)\", (int(sys.argv[2]),))",
    'db.commit()',
    'db.close()',
  ].join('\n');
  execFileSync('python3', ['-c', py, file, String(SEEDED_COINS)]);
  const bytes = fs.readFileSync(file);
  fs.rmSync(file, { force: true });
  return [...bytes];
}

async function seedIndexedDB(page, origin, bytes) {
  await page.goto(origin + 'blank');
  await page.evaluate(
    (data) =>
      new Promise((resolve, reject) => {
        // The layout the page's file system keeps: one object store of files keyed by path.
        const req = indexedDB.open('/persist', 21);
        req.onupgradeneeded = () => {
          const store = req.result.createObjectStore('FILE_DATA');
          store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        req.onerror = () => reject(req.error);
        req.onsuccess = () => {
          const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
          tx.objectStore('FILE_DATA').put(
            { timestamp: new Date(Date.now() - 60000), mode: 0o100644, contents: new Uint8Array(data) },
            '/persist/prefs.db'
          );
          tx.oncomplete = () => {
            req.result.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    bytes
  );
}

// Paths IndexedDB keeps for the page's folder, each with the first bytes of its file.
function indexedDBFiles(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const req = indexedDB.open('/persist');
        req.onerror = () => reject(req.error);
        req.onsuccess = () => {
          const out = {};
          const tx = req.result.transaction(['FILE_DATA'], 'readonly');
          tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
            const c = e.target.result;
            if (!c) return;
            out[c.key] = c.value.contents ? [...c.value.contents.slice(0, 100)] : null;
            c.continue();
          };
          tx.oncomplete = () => {
            req.result.close();
            resolve(out);
          };
        };
      })
  );
}

// ---- The way from the first frame to an endless run -----------------------------------------
// Taps an interface element or a world object where the game draws it, once it holds still
// and has its size (buttons come in growing from nothing around their centre).

// The first launch asks the consent question; its answer (a tap) leads to the menu, as does
// every later launch. Returns the state once the menu is up.
async function reachMenu(page) {
  let s = await until(page, 'the consent question or the menu', (st) => (st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer')) || (st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade')), 20000);
  if (s.scene.name === 'Consent') {
    await shot(page, 'consent');
    await tapObject(page, 'ConsentAnswer', 'the consent answer');
    s = await until(page, 'the menu', (st) => st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade'), 20000);
  }
  // After the first run the menu shows its control-scheme hint once; its button closes it.
  await page.waitForTimeout(300);
  s = await state(page);
  if (objectNamed(s, 'TutorOk')) {
    await shot(page, 'control-hint');
    await tapObject(page, 'TutorOk', 'the hint\'s button');
    s = await until(page, 'the hint to close', (st) => !objectNamed(st, 'TutorOk'), 5000);
  }
  return s;
}

// From wherever the game is (the first frame, the menu, a run left by Back) to a running
// endless run: the menu's Arcade button, through the preloader.
async function reachEndlessRun(page, label = '') {
  const s = await until(page, 'a scene with a way on', (st) => ['Consent', 'Menu', 'Endless'].includes(st.scene.name), 20000);
  if (s.scene.name !== 'Endless' || !objectTagged(s, 'Player')) {
    await reachMenu(page);
    // A tap while a panel is still closing does not reach the button: tap again, as a
    // player would.
    for (let attempt = 1; ; attempt++) {
      await tapObject(page, 'Arcade', 'the Arcade button');
      try {
        await until(page, 'the menu to go', (st) => st.scene.name !== 'Menu', 4000);
        break;
      } catch (e) {
        if (attempt === 3) throw e;
        const st = e.lastState;
        const a = st && objectNamed(st, 'Arcade');
        console.log(`    (${label} the Arcade button again: still ${st && st.scene.name}, the button at ${a ? `${Math.round(a.sx)}, ${Math.round(a.sy)}, ${Math.round(a.sw)} × ${Math.round(a.sh)}` : 'gone'})`);
      }
    }
  }
  const run = await until(page, 'the endless run', (st) => st.scene.name === 'Endless' && !!objectTagged(st, 'Player'), 20000);
  await shot(page, 'endless-run');
  return run;
}

// ---- The test -------------------------------------------------------------------------------
async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  for (const f of fs.readdirSync(shotsDir)) if (f.endsWith('.png')) fs.rmSync(path.join(shotsDir, f));
  for (const f of ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data'])
    if (!fs.existsSync(path.join(webDir, f))) throw new Error(`${path.join(webDir, f)} is missing: run scripts/build-web.sh`);

  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  // A seeded run, so the burst the reload step waits for comes within a minute or so.
  const pageUrl = origin + `?seed=7` + (pixelRatioParam ? `&pixelRatio=${pixelRatioParam}` : '');
  const executablePath = findChromium(option('--chromium', ''));
  const browser = await chromium.launch({ executablePath, args: chromiumArgs });
  console.log(`chromium ${browser.version()} (${executablePath}); page ${pageUrl}`);
  const context = await browser.newContext(phone);

  const problems = [];
  const watch = (page) => {
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console: ${m.text()}`);
      else if (process.env.UPDRAFT_WEB_VERBOSE) console.log(`    [${m.type()}] ${m.text()}`);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => {
      // Chromium sometimes reports a finished download read through a stream as aborted.
      const why = r.failure() ? r.failure().errorText : '';
      if (why === 'net::ERR_ABORTED') {
        if (process.env.UPDRAFT_WEB_VERBOSE) console.log(`    (note: ${r.url()} reported aborted at step ${stepNo})`);
      }
      else problems.push(`request failed at step ${stepNo}: ${r.url()} (${why})`);
    });
    page.on('response', (r) => {
      if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });
  };

  let page = await context.newPage();
  watch(page);
  pageForShots = page;
  let before;

  await step('a returning player: the saved-settings file of the desktop game, in IndexedDB', async () => {
    await seedIndexedDB(page, origin, seededStore());
    check(true, `seeded ${SEEDED_COINS} coins`);
  });

  await step('on a slow line the loading bar fills while the game downloads', async () => {
    // A context of its own: a fresh player, and no other tab of the game.
    const slowContext = await browser.newContext({ ...phone, locale: 'ru-RU' });
    const slow = await slowContext.newPage();
    watch(slow);
    const cdp = await slowContext.newCDPSession(slow);
    await cdp.send('Network.enable');
    // About 1 MB/s: the uncompressed page takes a few seconds.
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 60, downloadThroughput: 1024 * 1024, uploadThroughput: 256 * 1024 });
    await slow.goto(pageUrl);
    const bar = () => slow.evaluate(() => [parseFloat(document.getElementById('fill').style.width) || 0, document.getElementById('status').textContent]);
    await slow.waitForFunction(() => parseFloat(document.getElementById('fill').style.width) > 5, null, { timeout: 20000 });
    const [a, textA] = await bar();
    await shot(slow, 'loading');
    await slow.waitForTimeout(700);
    const [b] = await bar();
    console.log(`    bar at ${a}% ("${textA}"), then ${b}%`);
    check(b > a, 'the bar moves on');
    await waitForFirstFrame(slow);
    check(true, 'the game starts after the slow download');
    const ru = await state(slow);
    check(ru.device.language === 'ru-RU', `a Russian browser: the game hears ${ru.device.language}`);
    await slowContext.close();
  });

  await step('where frames do not fit the budget the canvas steps down its pixel ratio, keeps the step, and gives it back once they are light', async () => {
    // The page decides from the game's own report of its work per frame: here the report a
    // slow phone would give, then a fast one's, so the check does not hang on this machine's
    // speed (bench/web_fps.mjs measures the real thing).
    const slowContext = await browser.newContext(phone);
    const slow = await slowContext.newPage();
    watch(slow);
    const report = (ms) =>
      slow.evaluate((m) => {
        Module.updraftFrameWork = () => ({ ticks: 120, mean_ms: m, max_ms: m * 1.5 });
      }, ms);
    await slow.goto(origin + '?seed=7');
    const first = await waitForFirstFrame(slow);
    await report(20);
    await slow.waitForFunction((r) => window.updraftStats.pixelRatio < r, first.pixelRatio, { timeout: 20000 });
    const after = await slow.evaluate(() => window.updraftStats.pixelRatio);
    const canvasNow = await slow.evaluate(() => document.getElementById('canvas').width);
    console.log(`    20 ms a frame: ratio ${first.pixelRatio} -> ${after}, canvas ${canvasNow} pixels wide`);
    check(after < first.pixelRatio && canvasNow === Math.round(412 * after), 'the canvas has fewer pixels');
    await shot(slow, 'stepped-down');
    await slow.reload();
    const again = await waitForFirstFrame(slow);
    check(again.pixelRatio <= after, `the next visit starts at ratio ${again.pixelRatio}`);
    await report(2);
    await slow.waitForFunction((r) => window.updraftStats.pixelRatio > r, again.pixelRatio, { timeout: 40000 });
    check(true, `2 ms a frame for 20 s gives the step back: ratio ${await slow.evaluate(() => window.updraftStats.pixelRatio)}`);
    await slowContext.close();
  });

  await step('the page loads and draws its first frame', async () => {
    await page.goto(pageUrl);
    const stats = await waitForFirstFrame(page);
    figures.downloadMs = Math.round(stats.loadedMs);
    figures.firstFrameMs = Math.round(stats.firstFrameMs);
    figures.pixelRatio = stats.pixelRatio;
    figures.canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    check(stats.webgl, 'WebGL is there (SwiftShader)');
    check(figures.canvas[0] > 412 && figures.canvas[1] > 915, `canvas ${figures.canvas.join(' × ')} at ratio ${stats.pixelRatio}`);
    console.log(`    downloads ${figures.downloadMs} ms, first frame ${figures.firstFrameMs} ms after navigation`);
    await shot(page, 'first-frame');
  });

  await step('the coins saved before are there; the game hears the page\'s language', async () => {
    const s = await state(page);
    check(s.device.language === (await page.evaluate(() => navigator.language)), `device language ${s.device.language}`);
    check(s.prefs.intCristals === SEEDED_COINS, `balance ${s.prefs.intCristals}, saved ${SEEDED_COINS}`);
  });

  await step('the consent answer and the menu are reached by taps', async () => {
    const s = await reachMenu(page);
    check(s.prefs.result_gdpr === 1, 'the answer is saved');
    const shown = objectNamed(s, 'CoinsText');
    check(s.shared['MoneyScript.intCristals'] === SEEDED_COINS && shown && shown.text === String(SEEDED_COINS), `the menu shows the saved balance (${shown && shown.text})`);
    await shot(page, 'menu');
  });

  await step("the menu's video pays 12 coins, shown at once", async () => {
    // A video is ready a moment after start; the button asks for it, the video plays to its end.
    await until(page, 'a video to be ready', (st) => st.objects.some((o) => o.name === 'GetCoins'), 10000);
    await page.waitForTimeout(2500);
    await tapObject(page, 'GetCoins', 'the get-coins button');
    const paid = await until(page, 'the video to pay', (st) => st.prefs.intCristals === SEEDED_COINS + 12, 20000);
    const shown = objectNamed(paid, 'CoinsText');
    check(true, `balance ${paid.prefs.intCristals}`);
    await until(page, 'the coin display', (st) => objectNamed(st, 'CoinsText') && objectNamed(st, 'CoinsText').text === String(SEEDED_COINS + 12), 5000);
    check(true, `the coin display reads ${SEEDED_COINS + 12} (was ${shown && shown.text})`);
    await shot(page, 'coins-from-video');
  });

  let run;
  await step('an endless run starts from the menu', async () => {
    run = await reachEndlessRun(page);
    check(!!objectTagged(run, 'Propeller'), 'the tool is on screen');
  });

  await step('frames per second during the run', async () => {
    const f0 = await frames(page);
    const t0 = Date.now();
    let cost = 0;
    let samples = 0;
    while (Date.now() - t0 < 5000) {
      await page.waitForTimeout(250);
      cost += await page.evaluate(() => Module._updraft_last_frame_ms());
      samples++;
    }
    const f1 = await frames(page);
    figures.fps = Math.round(((f1 - f0) * 1000 * 10) / (Date.now() - t0)) / 10;
    figures.frameMs = Math.round((cost / samples) * 10) / 10;
    figures.runPixelRatio = await page.evaluate(() => window.updraftStats.pixelRatio);
    const s = await state(page);
    figures.objects = s.objects.length;
    console.log(`    ${figures.fps} frames per second, ${figures.frameMs} ms of work per frame, ${s.objects.length} objects, pixel ratio ${figures.runPixelRatio}`);
    check(f1 > f0, 'frames keep coming');
    await shot(page, 'run');
    // In CSS pixels too: the size of the README's picture.
    await page.screenshot({ path: path.join(shotsDir, 'run-small.png'), scale: 'css' });
  });

  await step('the tool follows a touch drag; the first touch starts the sound', async () => {
    const audioBefore = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const cdp = await context.newCDPSession(page);
    const tool0 = objectTagged(await state(page), 'Propeller');
    const start = await toPage(page, tool0.sx, tool0.sy + 150);
    await drag(cdp, page, start, { x: start.x + 110, y: start.y });
    const tool1 = objectTagged(await state(page), 'Propeller');
    await shot(page, 'dragged-right');
    await drag(cdp, page, { x: start.x + 110, y: start.y }, { x: start.x - 60, y: start.y });
    const tool2 = objectTagged(await state(page), 'Propeller');
    await shot(page, 'dragged-left');
    console.log(`    tool x ${tool0.x.toFixed(2)} -> ${tool1.x.toFixed(2)} -> ${tool2.x.toFixed(2)} (world units)`);
    check(tool1.x > tool0.x + 1, 'a drag to the right moves the tool right');
    check(tool2.x < tool1.x - 1, 'a drag to the left moves it back left');
    const audioAfter = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    console.log(`    audio context: ${audioBefore} before the first touch, ${audioAfter} after`);
    check(audioAfter === 'running', 'sound runs after the first touch');
  });

  await step('turned sideways the canvas is a portrait column; turned back it fills the screen', async () => {
    const size = () => page.evaluate(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect(); return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left }; });
    await page.setViewportSize({ width: 915, height: 412 });
    await page.waitForTimeout(400);
    const wide = await size();
    const f0 = await frames(page);
    await page.waitForTimeout(300);
    console.log(`    sideways: canvas ${wide.w} × ${wide.h} pixels, ${wide.cssW} × ${wide.cssH} on the page at x ${wide.left}`);
    check(wide.h > wide.w && Math.abs(wide.cssW / wide.cssH - 412 / 915) < 0.01, 'a column shaped as the upright screen');
    check(Math.abs(wide.left + wide.cssW / 2 - 915 / 2) < 1, 'in the middle');
    check((await frames(page)) > f0, 'the game goes on');
    const p = objectTagged(await state(page), 'Propeller');
    check(!!p && p.sx > 0 && p.sx < wide.w, 'the tool is on the new canvas');
    await shot(page, 'sideways');
    await page.setViewportSize({ width: 412, height: 915 });
    await page.waitForTimeout(400);
    const tall = await size();
    const ratio = await page.evaluate(() => window.updraftStats.pixelRatio);
    check(tall.cssW === 412 && tall.cssH === 915 && tall.w === Math.round(412 * ratio), `upright again: ${tall.w} × ${tall.h} at ratio ${ratio}`);
  });

  await step('the run ends; every saved key is copied to IndexedDB', async () => {
    await until(page, 'the burst', (st) => st.shared['LoseScript.lose'] === true, 150000);
    check((await page.evaluate(() => Module.updraftBuzzes.length)) > 0, 'the burst asks the phone for a short vibration');
    await page.waitForTimeout(3000);
    before = await settledPrefs(page);
    console.log(`    saved: ${JSON.stringify(before)}`);
    check(before.maxScore > 0, `the best score is saved (${before.maxScore})`);
    check(before.intCristals >= SEEDED_COINS, `the coin balance is saved (${before.intCristals})`);
    // Between commits the store's file is alone and complete: that is what IndexedDB holds.
    const kept = await indexedDBFiles(page);
    check(JSON.stringify(Object.keys(kept)) === JSON.stringify(['/persist/prefs.db']), `IndexedDB holds ${Object.keys(kept).join(', ')}`);
    const header = kept['/persist/prefs.db'] || [];
    check(header[18] === 1 && header[19] === 1, 'the desktop file now has a rollback journal (no WAL)');
    await shot(page, 'run-over');
  });

  await step('a reload keeps every saved key, the coin balance and the consent answer', async () => {
    await page.reload();
    await waitForFirstFrame(page);
    const s = await state(page);
    const lost = keptDiffers(before, s.prefs);
    check(lost.length === 0, `the saved keys are the same${lost.length ? ` (not: ${lost.join(', ')})` : ''}`);
    check(s.prefs.intCristals === before.intCristals && s.prefs.result_gdpr === 1, `${s.prefs.intCristals} coins, the consent answered`);
    const menu = await reachMenu(page);
    check(menu.scene.name === 'Menu' && menu.shared['MoneyScript.intCristals'] === before.intCristals, 'straight to the menu, the balance on show');
    const shown = await page.evaluate(() => Module.updraftScenesShown);
    const firstMenu = shown.find((x) => x.name === 'Menu');
    figures.firstMenuFrameMs = firstMenu ? firstMenu.ms : null;
    console.log(`    scenes: ${shown.map((x) => `${x.name} at ${x.ms} ms`).join(', ')} after navigation`);
    await shot(page, 'after-reload');
  });

  await step('a page that hides copies its folder to IndexedDB at once', async () => {
    const count = () => page.evaluate(() => Module.updraftPersistCount);
    const before = await count();
    // As the browser does when the player switches away: the page is hidden, then shown.
    const setVisibility = (v) =>
      page.evaluate((state) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      }, v);
    await setVisibility('hidden');
    await page.waitForFunction((n) => Module.updraftPersistCount > n && Module.updraftPersistIdle(), before, { timeout: 5000 });
    check(true, `copied on hiding (${before} -> ${await count()} copies)`);
    await setVisibility('visible');
    const f0 = await frames(page);
    await page.waitForTimeout(500);
    check((await frames(page)) > f0, 'shown again, the game goes on');
  });

  await step("the browser's Back and Escape are the game's Back key; the page stays", async () => {
    const url = page.url();
    // A player has touched the game before pressing Back: browsers skip history entries a
    // page adds before its first gesture, so the page adds its own entry at the first touch.
    const run2 = await reachEndlessRun(page, 'from the menu:');
    const tool = objectTagged(run2, 'Propeller');
    const at = await toPage(page, tool.sx, tool.sy + 150);
    await page.touchscreen.tap(at.x, at.y);
    for (const how of ['Back gesture', 'Escape']) {
      const score0 = (await state(page)).shared['Score.score'];
      if (how === 'Escape') await page.keyboard.press('Escape');
      else await page.evaluate(() => history.back());
      // Back in a run goes to the menu's way: the preloader, then the start-up scene.
      const s = await until(page, `the run to leave after ${how}`, (st) => st.scene.name !== 'Endless' || st.shared['Score.score'] < score0 || !objectTagged(st, 'Player'), 8000);
      check(true, `${how}: the game left the run (scene ${s.scene.name})`);
      check(page.url() === url, `${how}: still on the page`);
      await reachEndlessRun(page, `after ${how}:`);
    }
  });

  await step('a second tab offers to move the game there; the first saves, stops and says so', async () => {
    const second = await context.newPage();
    watch(second);
    await second.goto(pageUrl);
    await second.waitForFunction(() => document.getElementById('cover').classList.contains('problem'), null, { timeout: 20000 });
    const offer = await second.evaluate(() => document.getElementById('message').textContent);
    check(/another tab/.test(offer), `the second tab says: ${offer}`);
    check((await frames(page)) > 0 && !(await page.evaluate(() => document.getElementById('cover').classList.contains('problem'))), 'the first tab plays on');
    await shot(second, 'second-tab');
    await second.click('#message button');
    await waitForFirstFrame(second);
    const moved = await page.evaluate(() => document.getElementById('cover').classList.contains('problem') && document.getElementById('message').textContent);
    check(/another tab/.test(moved || ''), `the first tab says: ${moved}`);
    const f = await frames(page);
    await page.waitForTimeout(500);
    check((await frames(page)) === f, 'the first tab runs no more frames');
    await shot(page, 'moved-away');
    const kept = await settledPrefs(second);
    check(kept.intCristals === before.intCristals && kept.maxScore >= before.maxScore, `the second tab has the progress (${kept.intCristals} coins, best ${kept.maxScore})`);
    await page.close();
    page = second;
    pageForShots = page;
  });

  await step('a closed tab keeps them too', async () => {
    before = await settledPrefs(page);  // the runs since the reload wrote some more
    await page.close();
    page = await context.newPage();
    watch(page);
    pageForShots = page;
    await page.goto(pageUrl);
    await waitForFirstFrame(page);
    const s = await state(page);
    const lost = keptDiffers(before, s.prefs);
    check(lost.length === 0, `the saved keys are the same in a new tab${lost.length ? ` (not: ${lost.join(', ')})` : ''}`);
    await shot(page, 'new-tab');
  });

  await step('level 1 opens from the level files packed into the page', async () => {
    await reachMenu(page);
    await tapObject(page, 'Levels', 'the Levels button');
    await tapObject(page, 'LevelBut0', 'the first level');
    const s = await until(page, 'level 1', (st) => st.scene.name === 'Levels' && !!objectTagged(st, 'Player'), 20000);
    const stars = s.objects.filter((o) => /^Star/.test(o.name)).length;
    check(stars >= 3, `the level scene is up with its stars (${stars} star objects, ${s.objects.length} in all)`);
    await shot(page, 'level-1');
    await page.keyboard.press('Escape'); // the level's Back goes to the menu
    await reachMenu(page);
  });

  await step("the menu's Exit ends the game: the page thanks the player and gives Back to the browser", async () => {
    await reachMenu(page);
    await tapObject(page, 'Exit', 'the Exit button');
    await page.waitForFunction(() => document.getElementById('cover').classList.contains('problem'), null, { timeout: 10000 });
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    check(/Thanks for playing/.test(text), `the page says: ${text}`);
    const f = await frames(page);
    await page.waitForTimeout(400);
    check((await frames(page)) === f, 'no more frames');
    // The page's own history entry is gone: the next Back is the browser's again.
    await page.waitForFunction(() => !(history.state && history.state.updraftBack), null, { timeout: 3000 });
    check(true, 'its history entry is gone');
    await page.waitForFunction(() => Module.updraftPersistIdle(), null, { timeout: 5000 });
    const kept = await indexedDBFiles(page);
    check(!!kept['/persist/prefs.db'], 'the store is in IndexedDB');
    await shot(page, 'ended');
    await page.click('#message button');
    await waitForFirstFrame(page);
    const again = await reachMenu(page);
    check(again.scene.name === 'Menu' && again.prefs.intCristals === before.intCristals, `"Play again" starts over with the progress (${again.prefs.intCristals} coins)`);
  });

  check(problems.length === 0, `no console errors (${problems.length ? problems.join(' | ') : 'none'})`);
  await browser.close();

  // Browsers that lack what the page needs: each gets its own launch with the feature off.
  const without = async (flag, name, fn) => {
    const b = await chromium.launch({ executablePath, args: [...chromiumArgs, flag] });
    const c = await b.newContext(phone);
    const p = await c.newPage();
    try {
      await step(name, () => fn(p));
    } finally {
      await b.close();
    }
  };
  await without('--disable-webgl', 'without WebGL the game still draws, and the page says why it may be slow', async (p) => {
    await p.goto(pageUrl);
    const stats = await waitForFirstFrame(p);
    check(!stats.webgl, 'the page sees no WebGL');
    const f0 = await p.evaluate(() => Module._updraft_frames());
    await p.waitForTimeout(1000);
    check((await p.evaluate(() => Module._updraft_frames())) > f0, 'frames keep coming');
    const note = await p.evaluate(() => getComputedStyle(document.getElementById('note')).display !== 'none' && document.getElementById('note').textContent);
    check(!!note, `the page says: ${note}`);
    await shot(p, 'without-webgl');
  });
  await without('--no-first-run', 'without WebAssembly the page says the game cannot run here', async (p) => {
    // As a browser that has none: gone before the page's own script runs.
    await p.addInitScript(() => {
      delete window.WebAssembly;
    });
    await p.goto(pageUrl);
    await p.waitForFunction(() => document.getElementById('cover').classList.contains('problem'), null, { timeout: 10000 });
    const text = await p.evaluate(() => document.getElementById('message').textContent);
    check(/WebAssembly/.test(text), `the page says: ${text}`);
    await shot(p, 'without-webassembly');
  });

  fs.writeFileSync(path.join(shotsDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  server.close();
  if (failures.length) {
    console.log(`\n${failures.length} check(s) failed:\n  ${failures.join('\n  ')}`);
    process.exit(1);
  }
  console.log(`\nall checks passed; figures in ${path.join(shotsDir, 'figures.json')}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
