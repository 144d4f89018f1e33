// Frames per second of the browser build during an endless run, in headless Chromium as the
// phone of the browser test (412 × 915 at ratio 2.625), at several canvas pixel ratios, on
// this machine's processor and with it slowed down as a phone's would be (README, "The
// browser build").
//
//   scripts/test-web.sh --no-build >/dev/null   # once: chromium, playwright-core
//   node bench/web_fps.mjs [--ratios 1,1.5,2,2.625,0] [--seeds 3,7,11] [--slowdown 1,4] [--seconds 6]
//                          [--present texture|surface|gpu] [--stretch heavy|opening] [--settle S]
//                          [--web DIR] [--gpu-compositing] [--profile DIR] [--trace DIR]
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
//
// --profile DIR: V8's sampling profiler runs over each counting window (a .cpuprofile per run
// in DIR, for DevTools) and the main thread's time is split into parts by where each sample
// lies (profile-parts below). Wasm functions have names only in a build linked with
// --profiling-funcs.
// --trace DIR: a Chromium trace over each counting window (open it in DevTools' Performance
// panel), and the renderer's main thread's time by trace event (its own time, nested events
// taken out), the heaviest first.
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
const profileDir = option('--profile', '');
if (profileDir) fs.mkdirSync(profileDir, { recursive: true });
const traceDir = option('--trace', '');
if (traceDir) fs.mkdirSync(traceDir, { recursive: true });
const traceCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'v8', 'blink', 'cc', 'gpu', 'viz'];

// Own time (ms) of the complete events on the renderer's main thread, by name.
function traceMainThread(trace) {
  const events = trace.traceEvents || trace;
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const own = {};
  const open = [];
  const mine = events
    .filter((e) => main && e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.dur !== undefined)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  let busy = 0;
  for (const e of mine) {
    while (open.length && open[open.length - 1].ts + open[open.length - 1].dur <= e.ts) open.pop();
    if (open.length) own[open[open.length - 1].name] -= e.dur / 1000;
    else busy += e.dur / 1000;
    own[e.name] = (own[e.name] || 0) + e.dur / 1000;
    open.push(e);
  }
  const first = mine.length ? mine[0].ts : 0;
  const last = mine.length ? Math.max(...mine.map((e) => e.ts + e.dur)) : 0;
  return { spanMs: (last - first) / 1000, busyMs: busy, own };
}

// The parts of the main thread, the first whose test holds for a sample's stack (its frames'
// names, leaf first) taking it.
const parts = [
  ['idle', (n) => n[0] === '(idle)'],
  ['GC', (n) => n[0] === '(garbage collector)'],
  ['browser (outside JS and wasm)', (n) => n[0] === '(program)'],
  ['putImageData (pre.js updraftPutRows)', (n) => n.some((f) => f === 'Module.updraftPutRows' || f === 'putImageData')],
  // page_row and show_on_page are inlined into Window::show.
  ['page byte order (window.cpp page_row)', (n) => /Window::show\(|page_row|show_on_page/.test(n[0])],
  ['sound (SDL audio callback)', (n) => n.some((f) => f.includes('onaudioprocess'))],
  ['physics (Box2D, eng::Physics)', (n) => n.some((f) => f.startsWith('b2') || f.startsWith('eng::Physics::'))],
  ['drawing (Presentation::draw_frame)', (n) => n.some((f) => f.includes('Presentation::draw_frame'))],
  ['game logic (the rest of the frame in wasm)', (n) => n.some((f) => f.includes('app::(anonymous namespace)::frame()'))],
  ['other wasm', (n) => n.some((f) => f.startsWith('$') || f.includes('::') || f.startsWith('wasm-function'))],
  ['page JS', () => true],
];

function profileParts(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const stackOf = new Map();
  const stack = (id) => {
    if (!stackOf.has(id)) {
      const names = [];
      for (let at = id; at !== undefined; at = parent.get(at)) names.push(byId.get(at).callFrame.functionName || '(anonymous)');
      stackOf.set(id, names);
    }
    return stackOf.get(id);
  };
  const us = Object.fromEntries(parts.map(([name]) => [name, 0]));
  profile.samples.forEach((id, i) => {
    const names = stack(id);
    const part = parts.find(([, test]) => test(names))[0];
    us[part] += profile.timeDeltas[i + 1] ?? 0;
  });
  return us;
}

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
  if (profileDir) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 250 });
    await cdp.send('Profiler.start');
  }
  if (traceDir) await browser.startTracing(page, { categories: traceCategories });
  const f0 = await frames(page);
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const f1 = await frames(page);
  let split = null;
  if (traceDir) {
    const buf = await browser.stopTracing();
    fs.writeFileSync(path.join(traceDir, `x${slowdown}-r${ratio}-s${seed}.json`), buf);
    const t = traceMainThread(JSON.parse(buf.toString()));
    const top = Object.entries(t.own).sort((a, b) => b[1] - a[1]).slice(0, 25);
    console.log(`trace x${slowdown} r${ratio} s${seed}: main thread busy ${Math.round(t.busyMs)} of ${Math.round(t.spanMs)} ms, ${f1 - f0} frames`);
    for (const [name, ms] of top) console.log(`  ${(ms / (f1 - f0)).toFixed(2)} ms a frame  ${name}`);
  }
  if (profileDir) {
    const { profile } = await cdp.send('Profiler.stop');
    fs.writeFileSync(path.join(profileDir, `x${slowdown}-r${ratio}-s${seed}.cpuprofile`), JSON.stringify(profile));
    split = profileParts(profile);
  }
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
  return { split, chosen, shown, score: Number(s.shared['Score.score'] || 0), fps: (f1 - f0) / elapsed, mean: work.mean_ms, max: work.max_ms, objects: s.objects.length, canvas, burst: s.shared['LoseScript.lose'] === true };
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
    if (profileDir) {
      // Percent of the main thread's time (idle included) by part, summed over the runs.
      const total = {};
      for (const r of runs) for (const [k, v] of Object.entries(r.split)) total[k] = (total[k] || 0) + v;
      const all = Object.values(total).reduce((a, b) => a + b, 0);
      row.profile = Object.fromEntries(Object.entries(total).map(([k, v]) => [k, Math.round((1000 * v) / all) / 10]));
    }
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
