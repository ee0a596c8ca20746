// The site kept for use offline by its service worker, and the faults it must survive.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { demoFirstFrame, pageLoaded, readoutsListed, siteCopy, waitInPage } from './lib/harness.mjs';

const cacheNames = (page) => page.evaluate(() => caches.keys());

// Another build: one file changed, the worker written again, as the build does. Returns the
// cmake run's outcome.
function anotherBuild(copy) {
  fs.appendFileSync(path.join(copy.site, 'panel.js'), '// another build\n');
  return spawnSync('cmake', [`-DSITE=${copy.site}`, `-DTEMPLATE=${fileURLToPath(new URL('../../web/service-worker.js.in', import.meta.url))}`,
    '-P', fileURLToPath(new URL('../../web/offline-cache.cmake', import.meta.url))], { encoding: 'utf8' });
}

// The first visit: once its worker controls the page, the name of the cache it filled.
async function firstVisit(t, copy) {
  const first = await t.openPage(`${copy.base}/site/index.html`);
  await first.log.waitFor(/^shipdrift: offline copy registered$/);
  await waitInPage(first.page, () => navigator.serviceWorker.controller !== null, null, { timeout: 60000, polling: 100 });
  const [cache] = await cacheNames(first.page);
  await first.page.close();
  return cache;
}

// After one visit the page, its explanation and the plot open with no network at all; a new
// build then replaces the old one whole on the next visit.
async function testOffline(t) {
  const copy = await siteCopy(t.buildWeb);
  try {
    const oldCache = await firstVisit(t, copy);

    copy.server.kill();
    const offline = await t.openDemo('?from=an-address', { base: copy.base });
    await readoutsListed(offline.page);
    // The runs module, which the page fetches after its first frame, comes from the copy too.
    const runsModuleCame = await offline.page.evaluate(() => runsModule.load().then(() => true, () => false));
    await Promise.all([offline.page.waitForNavigation(), offline.page.click('#help a[href="explanation.html"]')]);
    await pageLoaded(offline.page);
    const plotWidth = await offline.page.evaluate(() => document.querySelector('img[src="drift.png"]')?.naturalWidth ?? 0);
    t.check('after one visit the page, its runs module, the explanation and the plot open with no network',
      runsModuleCame && plotWidth > 0 && offline.log.errors.length === 0,
      `${runsModuleCame ? 'runs module loaded' : 'no runs module'}, plot ${plotWidth} px wide${offline.log.errors.length ? `; ${offline.log.errors[0]}` : ''}`);
    await offline.page.close();

    const written = anotherBuild(copy);
    await copy.restart();
    // The page opens on the old build, whose worker still serves it; once the new build's cache
    // is whole, the new worker takes over and the page reloads on the new build: its first frame
    // is the second.
    const next = await t.openDemo('', { base: copy.base });
    await waitInPage(next.page, async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old && navigator.serviceWorker.controller !== null;
    }, oldCache, { timeout: 60000, polling: 200 });
    await next.log.waitFor(demoFirstFrame, next.log.lines.findIndex((line) => demoFirstFrame.test(line)) + 1);
    // The worker itself is the browser's to fetch, and is not kept in the cache.
    const files = fs.readdirSync(copy.site).filter((file) => file !== 'service-worker.js');
    copy.server.kill();
    const served = await next.page.evaluate(async (names) => Promise.all(names.map(async (name) => {
      const response = await fetch(name).catch(() => null);
      return response ? (await response.arrayBuffer()).byteLength : -1;
    })), files);
    const stale = files.filter((file, index) => served[index] !== fs.statSync(path.join(copy.site, file)).size);
    const scriptChanged = await next.page.evaluate(async () => (await (await fetch('panel.js')).text()).includes('another build'));
    t.check('a new build replaces the old cache on the next visit, every file from the new build and the old cache gone',
      written.status === 0 && stale.length === 0 && scriptChanged,
      `${written.stderr ?? ''}${stale.length ? `stale: ${stale.join(', ')}` : `${files.length} files from ${(await cacheNames(next.page)).join(', ')}`}`);
  } finally {
    copy.remove();
  }
}

// A cache fill that fails (a file of the list is missing) keeps nothing, and the page works from
// the network as before; so does a browser that offers no service workers.
async function testOfflineFaults(t) {
  const copy = await siteCopy(t.buildWeb);
  try {
    fs.rmSync(path.join(copy.site, 'drift.png'));
    const failed = await t.openPage(`${copy.base}/site/index.html`);
    await failed.log.waitFor(/^shipdrift: offline copy registered$/);
    await waitInPage(failed.page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return (!registration || !(registration.installing || registration.waiting || registration.active)) && (await caches.keys()).length === 0;
    }, null, { timeout: 60000, polling: 200 });
    // Counted before the reload: its first frame may come before its load event does.
    const reloadedFrom = failed.log.lines.length;
    await failed.page.reload();
    await failed.log.waitFor(demoFirstFrame, reloadedFrom);
    const uncontrolled = await failed.page.evaluate(() => navigator.serviceWorker.controller === null);
    t.check('a failed cache fill keeps no cache and no worker, and the page works online', uncontrolled);

    const without = await t.openDemo('', {
      base: copy.base,
      prepare: (fresh) => fresh.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; }),
    });
    await readoutsListed(without.page);
    t.check('without service workers the page works as before', without.log.errors.length === 0, without.log.errors.slice(0, 3).join(' | '));
  } finally {
    copy.remove();
  }
}

// A newer build whose cache cannot be filled (a file of its list fails to load): the page says so
// in one plain line, and goes on with the copy it has.
async function testFailedUpdate(t) {
  const copy = await siteCopy(t.buildWeb);
  try {
    const oldCache = await firstVisit(t, copy);
    const written = anotherBuild(copy);
    fs.rmSync(path.join(copy.site, 'drift.png'));
    const { page, log } = await t.openDemo('', { base: copy.base });
    const said = await log.waitFor(/^shipdrift: offline copy not updated$/, 0, 60).then(() => true, () => false);
    const shown = await page.evaluate(() => {
      const notice = document.getElementById('offline-notice');
      return { hidden: notice.hidden, text: notice.textContent };
    });
    const kept = await cacheNames(page);
    t.check('a failed update of the offline copy is said in one plain line, and the old copy kept',
      written.status === 0 && said && !shown.hidden
        && shown.text === 'The offline copy could not be updated: the page keeps the one it has, and tries again next time.'
        && JSON.stringify(kept) === JSON.stringify([oldCache]),
      `${written.stderr ?? ''}${said ? '' : 'not said; '}"${shown.text}", caches ${kept.join(', ')}`);
  } finally {
    copy.remove();
  }
}

export const browserTests = [
  ['offline after one visit', testOffline],
  ['offline faults', testOfflineFaults],
  ['offline update failed', testFailedUpdate],
];
