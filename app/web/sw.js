// The game's service worker: every file of one build in one cache named after the build, so
// the game starts without a network and one build's files never mix with another's.
//
// build.json (written by scripts/web-files.py) names the build and every file with its hash.
// Each launch (a navigation to the page) plays the current build from its cache and looks for
// a newer build.json in the background; a newer build is fetched whole, each file checked
// against its hash, and becomes the current one at the next launch, before any of its files
// is served. The worker itself stays the same from build to build.
'use strict';

const PREFIX = 'updraft-';
const META = PREFIX + 'meta'; // which build is current, which one waits for the next launch
const scope = new URL(self.registration.scope);
const metaKey = (k) => new URL(`updraft-meta/${k}`, scope);
const buildCache = (b) => PREFIX + 'build-' + b;

async function getMeta(k) {
  const r = await (await caches.open(META)).match(metaKey(k));
  return r ? r.text() : '';
}
async function setMeta(k, v) {
  await (await caches.open(META)).put(metaKey(k), new Response(v));
}

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// One file from the network, checked against its hash: a server caught between two builds (or a
// half-copied one) fails the fetch, and the build at hand plays on until a later launch.
async function fetchChecked(name, hash, build) {
  const r = await fetch(new URL(name, scope), { cache: 'no-cache' });
  if (!r.ok) throw new Error(`${name}: HTTP ${r.status}`);
  const body = await r.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== hash) throw new Error(`${name} is not of build ${build}`);
  const headers = new Headers({ 'Content-Length': String(body.byteLength), 'X-Updraft-Build': build });
  if (r.headers.get('Content-Type')) headers.set('Content-Type', r.headers.get('Content-Type'));
  return new Response(body, { status: 200, headers });
}

// Looks for a build newer than the current one and fetches it whole; the first one found
// becomes current at once (nothing plays from the cache yet).
let checking = null;
function lookForBuild() {
  checking =
    checking ||
    (async () => {
      const r = await fetch(new URL('build.json', scope), { cache: 'no-store' });
      if (!r.ok) throw new Error(`build.json: HTTP ${r.status}`);
      const { build, files } = await r.json();
      const current = await getMeta('current');
      if (!build || build === current || build === (await getMeta('next'))) return;
      const got = await Promise.all(Object.entries(files).map(async ([n, h]) => [n, await fetchChecked(n, h, build)]));
      const cache = await caches.open(buildCache(build));
      await Promise.all(got.map(([n, resp]) => cache.put(new URL(n, scope), resp)));
      await setMeta(current ? 'next' : 'current', build);
      if (!current) await dropOthers(build);
    })()
      .catch((e) => console.warn(`updraft: no new build this time (${e.message})`))
      .finally(() => {
        checking = null;
      });
  return checking;
}

async function dropOthers(keep) {
  for (const k of await caches.keys()) if (k.startsWith(PREFIX + 'build-') && k !== buildCache(keep)) await caches.delete(k);
}

// A launch: the waiting build, if any, takes over now; the page's own files then all come from
// the build it started with (remembered by page, for a worker that lives that long).
async function launch() {
  const next = await getMeta('next');
  if (next && (await caches.has(buildCache(next)))) {
    await setMeta('current', next);
    await setMeta('next', '');
    await dropOthers(next);
  }
  return getMeta('current');
}
const pageBuild = new Map();

self.addEventListener('install', (event) => {
  event.waitUntil(lookForBuild().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('message', (event) => {
  if (event.data !== 'builds' || !event.ports[0]) return;
  const port = event.ports[0];
  event.waitUntil(
    (async () => {
      await checking;
      port.postMessage({ current: await getMeta('current'), next: await getMeta('next') });
    })()
  );
});

// The page for any address in scope the browser navigates to (queries such as ?seed= are the
// page's own), the game's files by name; anything else, or a file no build holds, from the
// network.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  const navigation = req.mode === 'navigate';
  if (navigation && name === '') name = 'index.html';
  if (name === 'build.json' || name === 'sw.js') return;
  event.respondWith(
    (async () => {
      const build = navigation ? await launch() : pageBuild.get(event.clientId) || (await getMeta('current'));
      if (navigation) {
        pageBuild.set(event.resultingClientId, build);
        event.waitUntil(lookForBuild());
      }
      const hit = build && (await (await caches.open(buildCache(build))).match(new URL(name, scope)));
      return hit || fetch(req);
    })()
  );
});
