// Frames per second of the browser build during an endless run, in headless Chromium as the
// phone of the browser test (412 × 915 at ratio 2.625), at several canvas pixel ratios, on
// this machine's processor and with it slowed down as a phone's would be (README, "The
// browser build").
//
//   scripts/test-web.sh --no-build >/dev/null   # once: chromium, playwright-core
//   node bench/web_fps.mjs [--ratios 1,1.5,2,2.625,0] [--seeds 3,7,11] [--slowdown 1,4] [--seconds 6]
//                          [--present texture|surface|gpu] [--stretch heavy|opening] [--settle S]
//                          [--web DIR] [--gpu-compositing]
//
// --gpu-compositing: Chromium composites the page with SwiftShader as its GPU, as a phone's
// browser composites on its GPU (headless Chromium composites on the processor otherwise, and
// reads a WebGL canvas back every frame for it).
//
// --stretch heavy (the default): the heaviest stretch of an endless run. The page opened with
// ?measure=heavy&seed=S&pixelRatio=R flies a run 20 000 frames ahead undrawn with the steady
// player of bench_endless_full (every hazard live, three saw routines, the score in the
// hundreds, about 500 live objects) on a store kept in memory, then keeps flying it; the
// processor is slowed once that run shows, and after the settling time the frames and the
// game's work per frame are counted over the window. --stretch opening: a fresh player, the
// consent answer and the menu's Arcade button tapped, the run's first seconds (about 180
// objects). Ratio 0 is the page's own choice (the screen's ratio, stepped down where frames
// do not fit), given 20 s to settle (--settle).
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
} from '../tests/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const list = (s) => s.split(',').map(Number);
const ratios = list(option('--ratios', '1,1.5,2,2.625,0'));
const seeds = list(option('--seeds', '3,7,11'));
const slowdowns = list(option('--slowdown', '1,4'));
const seconds = Number(option('--seconds', '6'));
const present = option('--present', '');
const stretch = option('--stretch', 'heavy');
const settle = Number(option('--settle', '20'));
if (!['heavy', 'opening'].includes(stretch)) throw new Error(`--stretch heavy|opening, not ${stretch}`);
const webDir = path.resolve(option('--web', path.join(root, 'build', 'web')));

const server = await serve(webDir);
const origin = `http://127.0.0.1:${server.address().port}/`;
const gpuCompositing = process.argv.includes('--gpu-compositing')
  ? ['--use-gl=angle', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--enable-gpu-compositing', '--enable-gpu-rasterization']
  : [];
const browser = await chromium.launch({ executablePath: findChromium(), args: [...chromiumArgs, ...gpuCompositing] });


// From the first frame of a fresh player to a running endless run.
async function reachRun(page) {
  const s = await until(page, 'the consent question', (st) => st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer'), 60000);
  if (s.scene.name === 'Consent') await tapObject(page, 'ConsentAnswer', 'ConsentAnswer', 60000);
  await until(page, 'the menu', (st) => st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade'), 60000);
  for (let attempt = 1; ; attempt++) {
    await tapObject(page, 'Arcade', 'Arcade', 60000);
    try {
      await until(page, 'the menu to go', (st) => st.scene.name !== 'Menu', 8000);
      break;
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
  await until(page, 'the endless run', (st) => st.scene.name === 'Endless' && !!objectTagged(st, 'Player'), 60000);
}

// ratio 0: the page's own choice, given `settle` seconds to step down where it must.
async function measure(ratio, seed, slowdown) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const slow = () => (slowdown > 1 ? cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown }) : null);
  const query = `?seed=${seed}` + (stretch === 'heavy' ? '&measure=heavy' : '') + (ratio > 0 ? `&pixelRatio=${ratio}` : '') + (present ? `&present=${present}` : '');
  if (stretch === 'opening') await slow();
  await page.goto(origin + query);
  if (stretch === 'heavy') {
    // The run flown ahead shows with its first frame; the processor is slowed from then on.
    await page.waitForFunction(() => window.updraftStats && window.updraftStats.firstFrameMs > 0, null, { timeout: 180000 });
    await until(page, 'the heavy run', (st) => st.scene.name === 'Endless' && !!objectTagged(st, 'Player'), 60000);
    await slow();
  } else {
    await waitForFirstFrame(page);
    await reachRun(page);
  }
  await page.waitForTimeout(ratio > 0 ? 2000 : settle * 1000);
  if (ratio > 0) await page.evaluate(() => Module.updraftFrameWork());
  const f0 = await frames(page);
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const f1 = await frames(page);
  const elapsed = (Date.now() - t0) / 1000;
  // The page reads the work window itself when it chooses: measured from the frame count then.
  const work = ratio > 0 ? await page.evaluate(() => Module.updraftFrameWork()) : { mean_ms: NaN, max_ms: NaN };
  const chosen = await page.evaluate(() => window.updraftStats.pixelRatio);
  const shown = await page.evaluate(() => window.updraftStats.present);
  const s = await state(page);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  await context.close();
  return { chosen, shown, score: Number(s.shared['Score.score'] || 0), fps: (f1 - f0) / elapsed, mean: work.mean_ms, max: work.max_ms, objects: s.objects.length, canvas, burst: s.shared['LoseScript.lose'] === true };
}

const rows = [];
for (const slowdown of slowdowns) {
  for (const ratio of ratios) {
    const runs = [];
    for (const seed of seeds) runs.push(await measure(ratio, seed, slowdown));
    const avg = (k) => runs.reduce((a, r) => a + r[k], 0) / runs.length;
    const row = {
      slowdown,
      ratio: ratio > 0 ? ratio : `page's choice: ${[...new Set(runs.map((r) => r.chosen))].join(', ')}`,
      canvas: [...new Set(runs.map((r) => r.canvas.join(' × ')))].join(', '),
      fps: Math.round(avg('fps') * 10) / 10,
      minFps: Math.round(Math.min(...runs.map((r) => r.fps)) * 10) / 10,
      maxFps: Math.round(Math.max(...runs.map((r) => r.fps)) * 10) / 10,
      minMs: Math.round(Math.min(...runs.map((r) => r.mean)) * 10) / 10,
      maxMeanMs: Math.round(Math.max(...runs.map((r) => r.mean)) * 10) / 10,
      meanMs: Math.round(avg('mean') * 10) / 10,
      maxMs: Math.round(Math.max(...runs.map((r) => r.max)) * 10) / 10,
      objects: Math.round(avg('objects')),
      score: Math.round(avg('score')),
      present: [...new Set(runs.map((r) => r.shown))].join(', '),
      bursts: runs.filter((r) => r.burst).length,
    };
    rows.push(row);
    console.log(JSON.stringify(row));
  }
}
await browser.close();
server.close();

console.log(`\n${stretch === 'heavy' ? 'the heavy stretch of a run' : 'the opening of a run'}, seeds ${seeds.join(', ')}, ${seconds} s each`);
console.log('| processor | pixel ratio | canvas | present | fps (mean; runs from, to) | work per frame (mean; runs from, to; longest) | objects, score |');
console.log('|---|---|---|---|---|---|---|');
for (const r of rows)
  console.log(
    `| ${r.slowdown === 1 ? 'this machine' : `${r.slowdown}× slower`} | ${r.ratio} | ${r.canvas} | ${r.present} | ${r.fps}; ${r.minFps}–${r.maxFps} | ${Number.isNaN(r.meanMs) ? '—' : `${r.meanMs} ms; ${r.minMs}–${r.maxMeanMs} ms; ${r.maxMs} ms`} | ${r.objects}, ${r.score} |`
  );
fs.writeFileSync(path.join(webDir, 'bench-fps.json'), JSON.stringify(rows, null, 2) + '\n');
