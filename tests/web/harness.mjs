// What the browser test and the browser benchmark share: a static server for build/web on
// 127.0.0.1, Debian's chromium through playwright-core as a phone, and ways to read the game.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

export { chromium };

// ---- A static server on 127.0.0.1 ----------------------------------------------------------
// It sends a file's .br or .gz copy (made by the build) where the browser accepts one, as a
// compressing host would. server.setRoot(dir) serves another build from the same address.
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// The copy to send for `file` under the request's Accept-Encoding: [path, encoding or null].
function encodedCopy(file, accept) {
  const taken = new Set();
  for (const part of accept.split(',')) {
    const [name, ...params] = part.split(';').map((x) => x.trim().toLowerCase());
    const q = params.find((x) => x.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']])
    if (taken.has(enc) && fs.existsSync(file + ext)) return [file + ext, enc];
  return [file, null];
}

export function serve(dir) {
  let root = dir;
  const server = http.createServer((req, res) => {
    const dir = root;
    const url = new URL(req.url, 'http://127.0.0.1');
    // An empty page of the same origin, to reach its IndexedDB before the game starts.
    if (url.pathname === '/blank') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
      return;
    }
    const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = path.resolve(dir, rel);
    if (!file.startsWith(dir + path.sep)) {
      res.writeHead(403);
      res.end();
      return;
    }
    const [sent, encoding] = encodedCopy(file, String(req.headers['accept-encoding'] || ''));
    fs.readFile(sent, (err, body) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  server.setRoot = (d) => {
    root = d;
  };
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- Chromium -------------------------------------------------------------------------------
export function findChromium(asked) {
  if (asked) return asked;
  if (process.env.UPDRAFT_CHROMIUM) return process.env.UPDRAFT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH
    }
  }
  throw new Error('no chromium on PATH (set UPDRAFT_CHROMIUM)');
}

// Flags for a headless run on a machine with no network and no GPU.
export const chromiumArgs = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  // As on a phone: sound waits for a gesture.
  '--autoplay-policy=user-gesture-required',
  // WebGL through the CPU: no GPU here.
  '--enable-unsafe-swiftshader',
];

// The phone: 412 × 915 CSS pixels at pixel ratio 2.625, touch only.
export const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

export const state = (page) => page.evaluate(() => Module.updraftState());
export const frames = (page) => page.evaluate(() => Module._updraft_frames());
export const objectNamed = (s, name) => s.objects.find((o) => o.name === name);
export const objectTagged = (s, tag) => s.objects.find((o) => o.tag === tag);

// Waits until `test(state)` holds (polling the game's state), or fails after `ms`.
export async function until(page, what, test, ms = 15000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (test(last)) return last;
    await page.waitForTimeout(50);
  }
  const e = new Error(`timed out waiting for ${what}`);
  e.lastState = last;
  throw e;
}

// Canvas pixels (from its top-left) to the page's CSS pixels.
export async function toPage(page, sx, sy) {
  return page.evaluate(
    ([x, y]) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left + (x * r.width) / c.width, y: r.top + (y * r.height) / c.height };
    },
    [sx, sy]
  );
}

// The value given after a command-line flag, or `fallback`.
export function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// Taps an element where the game draws it, once it holds still (the same place and size two
// looks running, and drawn with a size); returns the state it was seen in.
export async function tapObject(page, name, what = name, ms = 15000) {
  let last = null;
  const same = (a, b) => Math.abs(a - b) < 0.5;
  const s = await until(
    page,
    `${what} to hold still`,
    (st) => {
      const o = objectNamed(st, name);
      const still = o && last && same(o.sx, last.sx) && same(o.sy, last.sy) && same(o.sw || 0, last.sw || 0) && same(o.sh || 0, last.sh || 0) && (o.sw === undefined || o.sw > 0);
      last = o || null;
      return still;
    },
    ms
  );
  const o = objectNamed(s, name);
  const at = await toPage(page, o.sx, o.sy);
  await page.touchscreen.tap(at.x, at.y);
  return s;
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.updraftStats && window.updraftStats.firstFrameMs > 0, null, {
    timeout: 30000,
  });
  return page.evaluate(() => window.updraftStats);
}

