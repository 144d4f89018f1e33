// Replays in the browser, played as a phone: a link carrying a replay recorded headless plays
// it to the same score and burst, faster with the watching bar's speed button; its "Share"
// makes a link carrying the same replay; a damaged link says so and plays nothing.
// With --runner, a run flown in the page, watched from its loss card and shared, plays
// headless to the same end too.
// Usage: node tests/web/replay.mjs REPLAY_FILE [--chromium PATH] [--runner PATH]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, chromiumArgs, findChromium, objectNamed, option, phone, serve, state, toPage, until, waitForFirstFrame } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(here, '../../build/web');
const shotsDir = path.join(webDir, 'test-shots');
const replayFile = process.argv[2];
const chromiumAt = option('--chromium', '');
const runner = option('--runner', '');

const problems = [];
function check(ok, what) {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) problems.push(what);
}

async function tap(page, name) {
  const s = await until(page, name, (st) => {
    const o = objectNamed(st, name);
    return o && o.sw > 0;
  });
  const o = objectNamed(s, name);
  const at = await toPage(page, o.sx, o.sy);
  await page.touchscreen.tap(at.x, at.y);
}

async function toMenu(page) {
  const s = await until(page, 'the consent question or the menu', (st) => (st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer')) || (st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade')), 20000);
  if (s.scene.name === 'Consent') {
    await page.waitForTimeout(600);
    await tap(page, 'ConsentAnswer');
  }
}

async function main() {
  const bytes = fs.readFileSync(replayFile);
  const fragment = bytes.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: findChromium(chromiumAt), args: chromiumArgs });
  fs.mkdirSync(shotsDir, { recursive: true });

  // A shared link: the replay plays once the menu is reached, the link leaves the address.
  {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + '#replay=' + fragment);
    await waitForFirstFrame(page);
    check(!(await page.evaluate(() => location.hash)), 'the fragment is taken out of the address');
    await toMenu(page);
    await until(page, 'the replay', (st) => st.scene.name === 'Endless' && !!objectNamed(st, 'ReplayTitle'), 20000);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shotsDir, 'replay-watching.png') });
    await tap(page, 'ReplaySpeed');
    await page.waitForTimeout(200);
    await tap(page, 'ReplaySpeed');
    const s = await until(page, 'the replay to end', (st) => {
      const e = objectNamed(st, 'ReplayEnd');
      return e && e.text;
    }, 60000);
    await page.screenshot({ path: path.join(shotsDir, 'replay-end.png') });
    check(objectNamed(s, 'ReplaySpeedText').text === '4×', 'the speed button went to 4×');
    check(objectNamed(s, 'ReplayEnd').text === 'Replay over', `it played out as it was flown (${objectNamed(s, 'ReplayEnd').text})`);
    await tap(page, 'ReplayShare');
    // The tap reaches the game at its next frame, which may be a while on a loaded machine.
    let shared = '';
    for (const end = Date.now() + 10000; !shared && Date.now() < end; await page.waitForTimeout(100))
      shared = await page.evaluate(() => Module.updraftLastShared || '');
    check(shared === origin + '#replay=' + fragment, 'Share makes a link carrying the same replay');
    await tap(page, 'ReplayLeave');
    await until(page, 'the menu', (st) => st.scene.name === 'Menu', 20000);
    check(true, 'leaving goes to the menu');
    await context.close();
  }

  // A damaged link: a message, the menu stays.
  {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + '#replay=' + fragment.slice(0, 40) + '!!');
    await waitForFirstFrame(page);
    await toMenu(page);
    await until(page, 'the menu', (st) => st.scene.name === 'Menu', 20000);
    await page.waitForTimeout(1500);
    const note = await page.evaluate(() => [...document.querySelectorAll('[role=status]')].map((e) => e.textContent).join(' '));
    await page.screenshot({ path: path.join(shotsDir, 'replay-bad-link.png') });
    check(note.includes('damaged'), `a damaged link says so (${note})`);
    check((await state(page)).scene.name === 'Menu', 'and plays nothing');
    await context.close();
  }
  // A run flown in the page, until it bursts; watched from the loss card, shared, and the
  // link's replay played headless.
  if (runner) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + '?seed=7');
    await waitForFirstFrame(page);
    await toMenu(page);
    await page.waitForTimeout(800);
    await tap(page, 'Arcade');
    const run = await until(page, 'the run', (st) => st.scene.name === 'Endless' && !!objectNamed(st, 'TouchArea'), 20000);
    const area = objectNamed(run, 'TouchArea');
    const at = await toPage(page, area.sx, area.sy * 1.5);
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    await touch('touchStart', at.x, at.y);
    for (let i = 0; i < 40; i++) {
      await touch('touchMove', at.x + 80 * Math.sin(i / 5), at.y - 20 * Math.cos(i / 7));
      await page.waitForTimeout(30);
    }
    await touch('touchEnd', at.x, at.y);
    await tap(page, 'WatchRun').catch(() => {});
    await until(page, 'the loss card or the run watched', (st) => !!objectNamed(st, 'WatchRun') || !!objectNamed(st, 'ReplayShare'), 90000);
    // A tap reaches the game at its next frame: the card may still show just after the one
    // above was taken. Its button is tapped until the run is watched.
    for (const end = Date.now() + 30000; ; ) {
      const st = await state(page);
      if (objectNamed(st, 'ReplayShare')) break;
      if (Date.now() > end) throw new Error('timed out waiting for the run watched');
      const w = objectNamed(st, 'WatchRun');
      if (w && w.sw > 0) {
        await page.waitForTimeout(600);
        if (objectNamed(await state(page), 'ReplayShare')) break;
        await tap(page, 'WatchRun');
      }
      await page.waitForTimeout(300);
    }
    await page.waitForTimeout(300);
    await tap(page, 'ReplayShare');
    await page.waitForTimeout(300);
    const url = await page.evaluate(() => Module.updraftLastShared || '');
    const text = url.slice(url.indexOf('#replay=') + 8);
    const file = path.join(os.tmpdir(), `updraft-page-run-${process.pid}.replay`);
    fs.writeFileSync(file, Buffer.from(text.replace(/-/g, '+').replace(/_/g, '/'), 'base64'));
    let out = '';
    try {
      out = execFileSync(runner, ['--headless', '--replay', file, '--data-dir', path.join(os.tmpdir(), `updraft-page-run-${process.pid}`)], { encoding: 'utf8' });
    } catch (e) {
      out = String(e.stdout || e);
    }
    fs.rmSync(file, { force: true });
    check(out.includes(': the same'), `a run flown in the page plays headless to the same end (${out.trim()})`);
    await context.close();
  }
  await browser.close();
  server.close();
  if (problems.length) {
    console.log(`${problems.length} problem(s)`);
    process.exit(1);
  }
  console.log('replays in the browser: all good');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
