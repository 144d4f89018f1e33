// The browser build as a phone's app, in headless Chromium as a phone (run by scripts/test-web.sh
// after play.mjs): the compressed files, installable (with the page's own install offer),
// playable offline (the screen kept on while a run plays), a new build taking over whole at the
// next launch with the saved progress kept, the page without a service worker (full screen at
// the first touch), and the first frame on a slow phone line in both languages. Screenshots and figures.json go to
// build/web/test-shots/app/.
//
//   node tests/web/app.mjs [--web DIR] [--shots DIR] [--chromium PATH]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, chromiumArgs, findChromium, objectNamed, objectTagged, option, phone, serve, state, tapObject, toPage, until, waitForFirstFrame } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');

const webDir = path.resolve(option('--web', path.join(root, 'build', 'web')));
const shotsDir = path.resolve(option('--shots', path.join(webDir, 'test-shots', 'app')));

// ---- Checks and reporting -------------------------------------------------------------------
const failures = [];
const figures = {};
let stepNo = 0;

function check(ok, what) {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(shotsDir, `${String(stepNo).padStart(2, '0')}-${name}.png`) });
}

async function step(name, fn) {
  stepNo++;
  console.log(`step ${stepNo}: ${name}`);
  try {
    await fn();
  } catch (e) {
    check(false, `${name}: ${e.message.split('\n')[0]}`);
  }
}

// ---- The game's way, from the first frame ---------------------------------------------------

async function toMenu(page) {
  const s = await until(page, 'the consent question or the menu', (st) => (st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer')) || (st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade')), 20000);
  if (s.scene.name === 'Consent') await tapObject(page, 'ConsentAnswer', 'ConsentAnswer', 20000);
  await until(page, 'the menu', (st) => st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade'), 20000);
  await page.waitForTimeout(300);
  if (objectNamed(await state(page), 'TutorOk')) {
    await tapObject(page, 'TutorOk', 'TutorOk', 20000);
    await until(page, 'the hint to close', (st) => !objectNamed(st, 'TutorOk'), 5000);
  }
}

// Taps `button` (again, when a closing panel swallowed the tap) until the scene `want` plays.
async function open(page, button, want, ready) {
  for (let attempt = 1; ; attempt++) {
    await tapObject(page, button, button, 20000);
    try {
      return await until(page, `${want} to start`, (st) => st.scene.name === want && ready(st), attempt === 3 ? 20000 : 8000);
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
}

const toEndlessRun = async (page) => {
  await toMenu(page);
  return open(page, 'Arcade', 'Endless', (st) => !!objectTagged(st, 'Player'));
};

const toLevel1 = async (page) => {
  await toMenu(page);
  await tapObject(page, 'Levels', 'Levels', 20000);
  return open(page, 'LevelBut0', 'Levels', (st) => !!objectTagged(st, 'Player'));
};

// ---- The page's service worker and its caches ------------------------------------------------
// Polls `test` (run in the page, may be async) until it gives something truthy.
async function untilInPage(page, what, test, arg, ms = 60000) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await page.evaluate(test, arg);
    if (got) return got;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(200);
  }
}

// The worker's builds, { current, next }, once it has one (its first fetch of a build done).
const workerBuilds = (page) =>
  untilInPage(page, 'the service worker to hold a build', async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return null;
    const b = await new Promise((resolve) => {
      const ch = new MessageChannel();
      ch.port1.onmessage = (e) => resolve(e.data);
      reg.active.postMessage('builds', [ch.port2]);
    });
    return b.current ? b : null;
  });

const cacheNames = (page) => page.evaluate(() => caches.keys().then((k) => k.sort()));
const cachesOf = (build) => JSON.stringify(['updraft-build-' + build, 'updraft-meta']);

const builtVersion = (dir) => JSON.parse(fs.readFileSync(path.join(dir, 'build.json'), 'utf8')).build;

// Through a reload the page may reload itself again (a build taking over): waits for the
// first frame of whichever page ends up playing.
async function firstFrameAfterReload(page) {
  const end = Date.now() + 60000;
  for (;;) {
    try {
      return await waitForFirstFrame(page);
    } catch (e) {
      if (Date.now() > end || !/context|navigat|Target/.test(e.message)) throw e;
      await page.waitForTimeout(200);
    }
  }
}

async function settledPrefs(page) {
  await page.waitForFunction(() => Module.updraftPersistIdle(), null, { timeout: 10000 });
  return (await state(page)).prefs;
}

// The timed gift's clock is written again at every start: those keys are only to be kept.
const CLOCK_KEYS = new Set(['LastSession', 'timer', 'hours', 'minutes', 'seconds']);
const lostKeys = (before, after) => Object.keys(before).filter((k) => (CLOCK_KEYS.has(k) ? !(k in after) : JSON.stringify(after[k]) !== JSON.stringify(before[k])));

// A request of our own with Accept-Encoding `accept`: the status, the headers and the body size.
function get(url, accept) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: accept ? { 'Accept-Encoding': accept } : {} }, (res) => {
      let n = 0;
      res.on('data', (d) => (n += d.length));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes: n }));
    }).on('error', reject);
  });
}

// ---- The test -------------------------------------------------------------------------------
async function main() {
  fs.rmSync(shotsDir, { recursive: true, force: true });
  fs.mkdirSync(shotsDir, { recursive: true });
  for (const f of ['index.html', 'sw.js', 'manifest.webmanifest', 'build.json', 'icons/icon-512.png'])
    if (!fs.existsSync(path.join(webDir, f))) throw new Error(`${path.join(webDir, f)} is missing: run scripts/build-web.sh`);
  const buildA = builtVersion(webDir);

  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const pageUrl = origin + '?seed=7';
  const executablePath = findChromium(option('--chromium', ''));
  const browser = await chromium.launch({ executablePath, args: chromiumArgs });
  console.log(`chromium ${browser.version()}; page ${pageUrl}; build ${buildA}`);

  const problems = [];
  const watch = (page, offline = false) => {
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`step ${stepNo}: console: ${m.text()}`);
    });
    page.on('pageerror', (e) => problems.push(`step ${stepNo}: page error: ${e.stack}`));
    page.on('response', (r) => {
      if (r.status() >= 400) problems.push(`step ${stepNo}: HTTP ${r.status()}: ${r.url()}`);
    });
  };

  await step('the server sends each file compressed where the browser takes it, typed as itself', async () => {
    const cases = [
      ['updraft.wasm', 'gzip, deflate, br', 'br', 'application/wasm'],
      ['updraft.wasm', 'gzip', 'gzip', 'application/wasm'],
      ['updraft.data', 'br;q=0, gzip', 'gzip', 'application/octet-stream'],
      ['updraft.js', '', undefined, 'text/javascript'],
      ['', 'br', 'br', 'text/html; charset=utf-8'],
      ['manifest.webmanifest', 'br', 'br', 'application/manifest+json'],
      ['icons/icon-192.png', 'br, gzip', undefined, 'image/png'],
    ];
    for (const [file, accept, encoding, type] of cases) {
      const r = await get(origin + file, accept);
      check(r.status === 200 && r.headers['content-encoding'] === encoding && r.headers['content-type'] === type, `/${file} for "${accept}": ${r.headers['content-encoding'] || 'as is'}, ${r.headers['content-type']}, ${r.bytes} bytes`);
    }
    const sizes = {};
    for (const f of ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data']) {
      const b = (ext) => (fs.existsSync(path.join(webDir, f + ext)) ? fs.statSync(path.join(webDir, f + ext)).size : 0);
      sizes[f] = { raw: b(''), gzip: b('.gz'), brotli: b('.br') };
    }
    figures.sizes = sizes;
    const sum = (k) => Object.values(sizes).reduce((a, s) => a + s[k], 0);
    console.log(`    download: ${sum('raw')} bytes raw, ${sum('gzip')} gzip, ${sum('brotli')} brotli`);
    check(sizes['updraft.data'].raw < 200000, `the data pack holds the cut font and the levels only (${sizes['updraft.data'].raw} bytes)`);
  });

  // One player's browser profile from here to the update, on disk as a phone's is (Chromium
  // installs nothing from an incognito one): the worker and the saved progress stay in it.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-app-'));
  const context = await chromium.launchPersistentContext(path.join(scratch, 'profile'), { ...phone, executablePath, args: chromiumArgs });
  let page = context.pages()[0] || (await context.newPage());
  watch(page);

  await step('the page is installable: manifest, icons and service worker as Chromium wants them', async () => {
    await page.goto(pageUrl);
    await waitForFirstFrame(page);
    check((await workerBuilds(page)).current === buildA, 'the service worker holds this build');
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `no installability errors${installabilityErrors.length ? `: ${JSON.stringify(installabilityErrors)}` : ''}`);
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    const m = JSON.parse(data || '{}');
    check(errors.length === 0 && /manifest\.webmanifest$/.test(url), `the manifest parses (${errors.length} errors)`);
    check(m.display === 'fullscreen' && m.orientation === 'portrait' && m.short_name === 'Updraft', `display ${m.display}, ${m.orientation}, "${m.short_name}"`);
    const icons = (m.icons || []).map((i) => `${i.sizes} ${i.purpose || 'any'}`);
    check(['192x192 any', '512x512 any', '512x512 maskable'].every((i) => icons.includes(i)), `icons: ${icons.join(', ')}`);
    for (const i of m.icons || []) {
      const png = fs.readFileSync(path.join(webDir, i.src));
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      check(`${w}x${h}` === i.sizes, `${i.src} is ${w} × ${h}`);
    }
    check(JSON.stringify(await cacheNames(page)) === cachesOf(buildA), `one build's cache, this one (${(await cacheNames(page)).join(', ')})`);
    await toMenu(page);
    // The browser's offer to install (here as Chromium would send it) becomes the page's button.
    await page.evaluate(() => {
      const offer = new Event('beforeinstallprompt', { cancelable: true });
      offer.prompt = () => {
        window.installAsked = true;
        return Promise.resolve();
      };
      window.dispatchEvent(offer);
    });
    const button = page.locator('#install .yes');
    check(await button.isVisible(), `the page offers: "${await page.locator('#install').innerText()}"`);
    await shot(page, 'install-offer');
    await button.tap();
    check((await page.evaluate(() => window.installAsked === true)) && !(await button.isVisible()), 'its button asks the browser to install, then goes');
    // Offered again, it keeps out of the way of a run.
    await page.evaluate(() => window.dispatchEvent(Object.assign(new Event('beforeinstallprompt'), { prompt: () => Promise.resolve() })));
    await toEndlessRun(page);
    await untilInPage(page, 'the run to start', () => Module.updraftScreen.wanted, null, 10000);
    check(!(await button.isVisible()), 'no offer over a run');
    await page.keyboard.press('Escape');
    await until(page, 'the menu', (st) => st.scene.name === 'Menu', 20000);
    check(await button.isVisible(), 'the offer is back on the menu');
    await page.locator('#install .later').tap();
    check(!(await button.isVisible()), 'closed, it goes');
  });

  await step('offline after one visit: the game starts, an endless run and a level play', async () => {
    await context.setOffline(true);
    await page.reload();
    const stats = await waitForFirstFrame(page);
    check(true, `first frame offline after ${Math.round(stats.firstFrameMs)} ms`);
    const files = stats.builds;
    check(['updraft.wasm', 'updraft.data', 'updraft.js'].every((f) => files[f] === buildA), `every file from the cache of build ${buildA} (${JSON.stringify(files)})`);
    const run = await toEndlessRun(page);
    check(!!objectTagged(run, 'Propeller'), 'an endless run, its tool on screen');
    await shot(page, 'offline-run');
    // The screen stays on while the run plays, not while it is paused nor in the menu.
    const asked = await untilInPage(page, 'the run to keep the screen on', () => Module.updraftScreen.wanted && Module.updraftScreen);
    check(true, `the run keeps the screen on (the wake lock ${asked.held ? 'held' : `not granted here: ${asked.refused || 'no answer yet'}`})`);
    await tapObject(page, 'Pause', 'Pause', 20000);
    await untilInPage(page, 'the pause to let the screen sleep', () => !Module.updraftScreen.wanted, null, 10000);
    await tapObject(page, 'Continue', 'Continue', 20000);
    await untilInPage(page, 'the run to keep the screen on again', () => Module.updraftScreen.wanted, null, 10000);
    check(true, 'paused the screen may sleep; playing again it stays on');
    // Sent away (the page hidden, as the browser does) the game pauses and its sound is held.
    const setVisibility = (v) =>
      page.evaluate((state) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      }, v);
    const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    await untilInPage(page, 'the sound to start (the taps so far)', () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running', null, 10000);
    await setVisibility('hidden');
    await untilInPage(page, 'the sound to be held', () => Module.SDL2.audioContext.state === 'suspended', null, 5000);
    check(true, 'hidden, the sound is held');
    await setVisibility('visible');
    await untilInPage(page, 'the sound to come back', () => Module.SDL2.audioContext.state === 'running', null, 5000);
    check(true, `shown again, the sound comes back (${await sound()})`);
    await page.keyboard.press('Escape');
    await until(page, 'the menu', (st) => st.scene.name === 'Menu', 20000);
    check(!(await page.evaluate(() => Module.updraftScreen.wanted || Module.updraftScreen.held)), 'the menu lets the screen sleep');
    const level = await toLevel1(page);
    check(level.objects.some((o) => /^Star/.test(o.name)), 'level 1 with its stars');
    await shot(page, 'offline-level');
    await page.keyboard.press('Escape');
    await toMenu(page);
    await context.setOffline(false);
  });

  await step('a new build takes over whole at the next launch, and every saved key stays', async () => {
    const before = await settledPrefs(page);
    check(before.result_gdpr === 1, `progress saved before the update (${Object.keys(before).length} keys)`);
    // Build B: build A's files with a mark in the page, stamped as a build of its own.
    const dirB = path.join(scratch, 'build-b');
    fs.cpSync(webDir, dirB, { recursive: true, filter: (src) => src !== path.join(webDir, 'test-shots') });
    const htmlB = path.join(dirB, 'index.html');
    fs.writeFileSync(htmlB, fs.readFileSync(htmlB, 'utf8').replace('</head>', '<meta name="updraft-test-build" content="B">\n</head>'));
    const pageOfB = () => page.evaluate(() => !!document.querySelector('meta[name="updraft-test-build"]'));
    execFileSync('python3', [path.join(root, 'scripts', 'web-files.py'), 'stamp', dirB], { stdio: 'pipe' });
    const buildB = builtVersion(dirB);
    check(buildB !== buildA, `build B is ${buildB}`);
    server.setRoot(dirB);
    try {

    // The first launch after it plays build A whole and fetches build B in the background.
    await page.reload();
    let stats = await firstFrameAfterReload(page);
    check(Object.values(stats.builds).every((b) => b === buildA) && !(await pageOfB()), 'the first launch still plays build A, every file of it');
    await untilInPage(page, 'build B to wait', async (b) => {
      const reg = await navigator.serviceWorker.getRegistration();
      const got = await new Promise((resolve) => {
        const ch = new MessageChannel();
        ch.port1.onmessage = (e) => resolve(e.data);
        reg.active.postMessage('builds', [ch.port2]);
      });
      return got.next === b;
    }, buildB);
    check(true, 'build B is fetched, checked and waits for the next launch');

    // The next launch: build B, every file from its cache, the old cache gone.
    await page.reload();
    stats = await firstFrameAfterReload(page);
    check(Object.values(stats.builds).length === 3 && Object.values(stats.builds).every((b) => b === buildB) && (await pageOfB()), `the next launch plays build B, every file of it (${JSON.stringify(stats.builds)})`);
    check((await workerBuilds(page)).current === buildB, `the service worker's current build is ${buildB}`);
    check(JSON.stringify(await cacheNames(page)) === cachesOf(buildB), `build A's cache is gone (${(await cacheNames(page)).join(', ')})`);
    await toMenu(page);
    const after = await settledPrefs(page);
    const lost = lostKeys(before, after);
    check(lost.length === 0, `every saved key survived the update${lost.length ? ` (not: ${lost.join(', ')})` : ''}`);
    await shot(page, 'after-update');
    } finally {
      server.setRoot(webDir);
    }
  });
  await context.close();
  fs.rmSync(scratch, { recursive: true, force: true });

  await step('without a service worker (a plain-http address) the page still plays', async () => {
    const c = await browser.newContext(phone);
    const p = await c.newPage();
    watch(p);
    await p.addInitScript(() => {
      delete Navigator.prototype.serviceWorker;
    });
    await p.goto(pageUrl);
    await waitForFirstFrame(p);
    check(!(await p.evaluate(() => window.updraftApp.worker)), 'the page sees no service worker');
    const run = await toEndlessRun(p);
    check(!!objectTagged(run, 'Player'), 'an endless run plays');
    check(await p.evaluate(() => document.fullscreenElement === document.documentElement), 'the first touch took the page full screen');
    await c.close();
  });

  await step('a phone line (4 Mbit/s, 80 ms): the first launch and the next, from the cache', async () => {
    for (const locale of ['en-US', 'ru-RU']) {
      const c = await browser.newContext({ ...phone, locale });
      const p = await c.newPage();
      watch(p);
      const cdp = await c.newCDPSession(p);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 80, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
      await p.goto(pageUrl);
      const first = await waitForFirstFrame(p);
      await workerBuilds(p);
      await p.reload();
      const next = await waitForFirstFrame(p);
      const key = locale === 'en-US' ? '' : 'Ru';
      figures[`phoneLineFirstMs${key}`] = Math.round(first.firstFrameMs);
      figures[`phoneLineNextMs${key}`] = Math.round(next.firstFrameMs);
      console.log(`    ${locale}: first launch ${Math.round(first.firstFrameMs)} ms to the first frame, the next ${Math.round(next.firstFrameMs)} ms`);
      // Generous bounds: the machine is shared; the figures are what the README records.
      check(first.firstFrameMs < 15000 && next.firstFrameMs < 5000, `${locale}: both within bounds`);
      // Every text of both languages drawn from the cut font: the consent question and the menu.
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await until(p, 'the consent question', (st) => st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer'), 20000);
      await p.waitForTimeout(800);
      await shot(p, `consent-${locale}`);
      await toMenu(p);
      await p.waitForTimeout(800);
      await shot(p, `menu-${locale}`);
      await c.close();
    }
  });

  check(problems.length === 0, `no console errors (${problems.length ? problems.join(' | ') : 'none'})`);
  await browser.close();
  server.close();
  fs.writeFileSync(path.join(shotsDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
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
