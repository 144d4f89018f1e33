// The benchmark's visit (bench/web_fps.mjs opens the page with ?measure=heavy): a long endless
// run flown ahead by a scripted finger on a store kept in memory. It must leave a player's saved
// progress as it was. Run by scripts/test-web.sh.
//
//   node tests/web/measure.mjs [--web DIR] [--chromium PATH]   (play.mjs's other options are ignored)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, chromiumArgs, findChromium, objectNamed, objectTagged, option, phone, serve, tapObject, until, waitForFirstFrame } from './harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const webDir = path.resolve(option('--web', path.join(root, 'build', 'web')));

// Every file IndexedDB keeps for the page's folder: its time, mode and bytes (read from a
// blank page of the same origin, the game not running).
const savedFiles = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        const req = indexedDB.open('/persist');
        req.onerror = () => resolve(null);
        req.onsuccess = () => {
          const out = {};
          if (!req.result.objectStoreNames.contains('FILE_DATA')) return resolve(out);
          const tx = req.result.transaction(['FILE_DATA'], 'readonly');
          tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
            const c = e.target.result;
            if (!c) return;
            out[c.key] = JSON.stringify([c.value.timestamp, c.value.mode, c.value.contents ? [...c.value.contents] : null]);
            c.continue();
          };
          tx.oncomplete = () => {
            req.result.close();
            resolve(out);
          };
        };
      })
  );

const failures = [];
function check(ok, what) {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function main() {
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: findChromium(option('--chromium', '')), args: chromiumArgs });
  const context = await browser.newContext(phone);
  try {
    console.log('step: the benchmark\'s visit leaves the saved progress and the learned ratio as they were');
    // A player who answered the consent question, the answer saved to IndexedDB.
    let page = await context.newPage();
    await page.goto(origin + '?seed=3');
    await waitForFirstFrame(page);
    await until(page, 'the consent question', (st) => st.scene.name === 'Consent' && !!objectNamed(st, 'ConsentAnswer'), 20000);
    await tapObject(page, 'ConsentAnswer');
    await until(page, 'the menu', (st) => st.scene.name === 'Menu' && !!objectNamed(st, 'Arcade'), 20000);
    await page.evaluate(() => new Promise((done) => Module.updraftWhenSaved(done)));
    await page.evaluate(() => localStorage.setItem('updraft.pixelRatio', '2.1'));
    await page.close();
    page = await context.newPage();
    await page.goto(origin + 'blank');
    const before = await savedFiles(page);
    check(Object.keys(before).length > 0, `the player's store is in IndexedDB (${Object.keys(before).join(', ')})`);
    await page.close();

    page = await context.newPage();
    await page.goto(origin + '?seed=3&measure=heavy&pixelRatio=1');
    await page.waitForFunction(() => window.updraftStats && window.updraftStats.firstFrameMs > 0, null, { timeout: 120000 });
    const run = await until(page, 'the run flown ahead', (st) => st.scene.name === 'Endless' && !!objectTagged(st, 'Player'), 20000);
    await page.waitForTimeout(1000);
    const score = Number(run.shared['Score.score'] || 0);
    check(score >= 300 && run.shared['LoseScript.lose'] !== true, `the run flown ahead: score ${score}, the balloon flying, ${run.objects.length} objects`);
    check(run.prefs.result_gdpr === undefined, 'it plays on a store of its own (a fresh player there)');
    // Leaving the page is when the game copies its folder: nothing may reach IndexedDB.
    await page.close({ runBeforeUnload: true });

    page = await context.newPage();
    await page.goto(origin + 'blank');
    const after = await savedFiles(page);
    const keys = [...new Set([...Object.keys(before), ...Object.keys(after)])];
    const changed = keys.filter((k) => before[k] !== after[k]);
    check(changed.length === 0, `every saved file is as it was, byte for byte (${keys.length}${changed.length ? `; changed: ${changed.join(', ')}` : ''})`);
    check((await page.evaluate(() => localStorage.getItem('updraft.pixelRatio'))) === '2.1', 'and the learned ratio too');
    await page.close();
  } catch (e) {
    check(false, e.message.split('\n')[0]);
  }
  await context.close();
  await browser.close();
  server.close();
  if (failures.length) {
    console.log(`\n${failures.length} check(s) failed:\n  ${failures.join('\n  ')}`);
    process.exit(1);
  }
  console.log('\nthe benchmark\'s visit keeps saved progress');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
