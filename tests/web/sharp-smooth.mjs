// The browser build's frames in headless Chromium as the phone of play.mjs (412 × 915 at pixel
// ratio 2.625): sharp (the canvas at the screen's own ratio, stepping down where frames do not
// fit and back up once they are light again, within a visit and across launches) and smooth
// (a steady climb moves the balloon as far every frame for the frame's time, whatever the
// beat of physics steps against the screen's refresh). Run by scripts/test-web.sh.
//
//   node tests/web/sharp-smooth.mjs [--web DIR] [--chromium PATH]   (play.mjs's other options are ignored)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  chromium,
  chromiumArgs,
  findChromium,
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

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const webDir = path.resolve(option('--web', path.join(root, 'build', 'web')));

const failures = [];
function check(ok, what) {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}
async function step(name, fn) {
  console.log(`step: ${name}`);
  try {
    await fn();
  } catch (e) {
    check(false, `${name}: ${e.message.split('\n')[0]}`);
  }
}

const ratioOf = (page) => page.evaluate(() => window.updraftStats.pixelRatio);
const canvasWidth = (page) => page.evaluate(() => document.getElementById('canvas').width);
// The page decides from the game's report of its work per frame: here the report of a slow or
// a fast phone, so the checks do not hang on this machine's speed.
const report = (page, ms) =>
  page.evaluate((m) => {
    Module.updraftFrameWork = () => ({ ticks: 120, mean_ms: m, max_ms: m * 1.5 });
  }, ms);
const ratioBelow = (page, r, ms) => page.waitForFunction((x) => window.updraftStats.pixelRatio < x, r, { timeout: ms });
const ratioAt = (page, r, ms) => page.waitForFunction((x) => window.updraftStats.pixelRatio === x, r, { timeout: ms });


async function main() {
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: findChromium(option('--chromium', '')), args: chromiumArgs });

  await step('the canvas takes the screen\'s own ratio, and a step down for a slow processor comes back once frames are light, in the visit and at the next launch', async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + '?seed=7');
    const first = await waitForFirstFrame(page);
    check(first.pixelRatio === phone.deviceScaleFactor && (await canvasWidth(page)) === Math.round(412 * phone.deviceScaleFactor), `first visit at the screen's ratio ${first.pixelRatio}`);
    await report(page, 20);
    await ratioBelow(page, first.pixelRatio, 20000);
    const down = await ratioOf(page);
    check(down < first.pixelRatio && (await canvasWidth(page)) === Math.round(412 * down), `20 ms a frame: down to ${down}`);
    // 4 ms at the lower ratio is light: the canvas climbs back to the screen's ratio.
    await report(page, 4);
    await ratioAt(page, phone.deviceScaleFactor, 60000);
    check((await canvasWidth(page)) === Math.round(412 * phone.deviceScaleFactor), 'light frames give the step back in the same visit, up to the screen\'s ratio');
    // A slowdown that lasts to the end of the visit: the next launch starts from that step
    // and climbs back from it once its frames are light.
    await report(page, 20);
    await ratioBelow(page, phone.deviceScaleFactor, 20000);
    const left = await ratioOf(page);
    await page.reload();
    const again = await waitForFirstFrame(page);
    check(again.pixelRatio === left, `the next launch starts at the step it left on (${again.pixelRatio})`);
    await report(page, 4);
    await ratioAt(page, phone.deviceScaleFactor, 60000);
    check(true, 'and climbs back to the screen\'s ratio');
    // A frame near the budget at the lower ratio would not fit at the higher: it stays down.
    await report(page, 20);
    await ratioBelow(page, phone.deviceScaleFactor, 20000);
    const held = await ratioOf(page);
    await report(page, 9);
    await page.waitForTimeout(14000);
    check((await ratioOf(page)) === held, `9 ms a frame at ratio ${held} stays there: the next step up would not fit`);
    await context.close();
  });

  await step('a steady climb moves the balloon as far every frame for the frame\'s time', async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + '?seed=3&pixelRatio=1');
    await waitForFirstFrame(page);
    let s = await until(page, 'the consent question or the menu', (st) => (st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer')) || (st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade')), 20000);
    if (s.scene.name === 'Consent') await tapObject(page, 'ConsentAnswer');
    await until(page, 'the menu', (st) => st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade'), 20000);
    await tapObject(page, 'Arcade');
    await until(page, 'the endless run', (st) => st.scene.name === 'Endless' && !!objectTagged(st, 'Player'), 20000);
    await page.waitForTimeout(1500);
    // The balloon's drawn height and the game's clock at each animation frame, read after the
    // game's own frame (the state names its frame, so a repeat is skipped).
    const samples = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const out = [];
          const read = () => {
            const st = Module.updraftState();
            const b = st.objects.find((o) => o.tag === 'Player');
            if (b && (!out.length || out[out.length - 1].frame !== st.frame)) out.push({ frame: st.frame, time: st.time, y: b.y });
            if (out.length < 60) requestAnimationFrame(() => setTimeout(read, 0));
            else resolve(out);
          };
          read();
        })
    );
    const speeds = [];
    for (let i = 1; i < samples.length; i++) {
      const a = samples[i - 1], b = samples[i];
      if (b.frame === a.frame + 1 && b.time > a.time) speeds.push((b.y - a.y) / (b.time - a.time));
    }
    const mean = speeds.reduce((x, v) => x + v, 0) / Math.max(1, speeds.length);
    const spread = (Math.max(...speeds) - Math.min(...speeds)) / mean;
    console.log(`    ${speeds.length} frame pairs: ${mean.toFixed(3)} units a second, spread ${(spread * 100).toFixed(1)} %`);
    check(speeds.length >= 30 && mean > 1, 'the balloon climbs, frame after frame');
    check(spread <= 0.05, `its speed from frame to frame varies by ${(spread * 100).toFixed(1)} % (at most 5 %)`);
    await context.close();
  });

  await step('the page shows the game\'s frames as drawn, pixel for pixel, on the menu and in a run', async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + '?seed=5');
    const first = await waitForFirstFrame(page);
    // The page's canvas against the game's own frame at a grid of points, in one task (no frame
    // runs between the reads). Only the 2D canvas can be read back; a WebGL one shows the same
    // texture on a machine with a GPU.
    const compare = () =>
      page.evaluate(() => {
        const c = document.getElementById('canvas');
        const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let points = 0, differ = 0, colours = new Set();
        for (let gy = 0; gy < 96; gy++)
          for (let gx = 0; gx < 48; gx++) {
            const x = Math.floor(((gx + 0.5) * c.width) / 48), y = Math.floor(((gy + 0.5) * c.height) / 96);
            const i = (y * c.width + x) * 4;
            const shown = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
            const drawn = Module._updraft_frame_pixel(x, y) >>> 0;
            points++;
            colours.add(drawn);
            if (shown !== drawn) differ++;
          }
        return { points, differ, colours: colours.size };
      });
    if (first.present !== 'surface') {
      check(true, `frames go to a WebGL texture here (${first.present}): not read back`);
    } else {
      await until(page, 'the consent question', (st) => st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer'), 20000);
      await tapObject(page, 'ConsentAnswer');
      await until(page, 'the menu', (st) => st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade'), 20000);
      await page.waitForTimeout(1500);
      const menu = await compare();
      check(menu.differ === 0 && menu.colours > 20, `the menu: ${menu.differ} of ${menu.points} points differ (${menu.colours} colours)`);
      await tapObject(page, 'Arcade');
      await until(page, 'the endless run', (st) => st.scene.name === 'Endless' && !!objectTagged(st, 'Player'), 20000);
      await page.waitForTimeout(2000);
      const run = await compare();
      check(run.differ === 0 && run.colours > 20, `a run: ${run.differ} of ${run.points} points differ (${run.colours} colours)`);
    }
    await context.close();
  });

  await browser.close();
  server.close();
  if (failures.length) {
    console.log(`\n${failures.length} check(s) failed:\n  ${failures.join('\n  ')}`);
    process.exit(1);
  }
  console.log('\nall sharpness and smoothness checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
