// The demo's page measured in Chromium against a bare page that draws one WebGL triangle
// (test-site/triangle.html), the two loaded in turn so that a change in the machine's load falls
// on both alike; scripts/test-web.sh runs it.
//
//   node web-measure.mjs BUILD_WEB frames       frames per second and main-thread work per frame
//                                               (PAIRS, default 8; SECONDS_PER_RUN, default 3;
//                                               REPLAYING=1: the demo measured while it replays a
//                                               run, with three earlier curves on the plot;
//                                               BEFORE_SITE=DIR: an earlier build's site, measured
//                                               in the same pairs as a third page)
//   node web-measure.mjs BUILD_WEB slow-phone   the first frame on a slow phone, with the bytes
//                                               on the wire (LOADS of each, default 7;
//                                               BEFORE_SITE=DIR: an earlier build's site, loaded
//                                               in the same turns as a third page)
//   node web-measure.mjs BUILD_WEB rest         the demo's main-thread work per second playing,
//                                               paused, ended and at fixed rates, a second after
//                                               each state begins (ROUNDS, default 3;
//                                               SECONDS_PER_RUN, default 10)

import { animationFrames, appTime, appTimePassed, browsers, openUntil, panelReady, startServer, withBrowser } from '../tests/web/lib/harness.mjs';

const [buildWeb, mode] = process.argv.slice(2);

// The two pages, each with the line it prints at its first frame.
const pagesOf = (base) => [
  ['shipdrift page', `${base}/site/index.html`, /^shipdrift: first frame (\d+) ms after navigation$/],
  ['one triangle', `${base}/test-site/triangle.html`, /^triangle: first frame (\d+) ms after navigation$/],
];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length / 2;
  return sorted.length % 2 ? sorted[Math.floor(middle)] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Room for the bench's plot beside the demo, so that the page is measured with it shown.
const measureViewport = { width: 1600, height: 900 };

// A run of a second's thrust, 8 s long, played and then replayed three times, each to its end;
// then a fourth replay starts, which the measure watches with the three earlier curves drawn.
async function replayWithThreeCurves(page, seconds) {
  await appTimePassed(page, 0.5);
  await page.keyboard.down('ArrowUp');
  await appTimePassed(page, (await appTime(page)) + 1);
  await page.keyboard.up('ArrowUp');
  await appTimePassed(page, seconds + 5);
  await page.click('#pause');
  const replay = async () => {
    await page.click('#replay');
    await page.click('#pause');
  };
  for (let round = 0; round < 3; ++round) {
    const ended = page.evaluate(() => new Promise((resolve) => shipdrift.on('replay-ended', resolve)));
    await replay();
    await ended;
  }
  await replay();
}

async function measureFrames(browser, base, beforeBase) {
  const replaying = process.env.REPLAYING === '1';
  const pages = pagesOf(base);
  if (beforeBase) pages.push(['earlier page', `${beforeBase}/index.html`, pages[0][2]]);
  const pairs = Number(process.env.PAIRS ?? 8);
  const seconds = Number(process.env.SECONDS_PER_RUN ?? 3);
  const ratios = { wall: [], processor: [] };
  const earlier = { wall: [], processor: [] };
  const againstEarlier = [];
  for (let pair = 1; pair <= pairs; ++pair) {
    const work = { wall: [], processor: [] };
    // Each page first in turn.
    const turn = (pair - 1) % pages.length;
    for (const [name, url, firstLine] of pages.length > 2 ? [...pages.slice(turn), ...pages.slice(0, turn)] : pair % 2 ? pages : [...pages].reverse()) {
      // A context of its own, as every learner's first visit: no service worker from the load before.
      const context = await browser.createBrowserContext();
      const { page, log } = await openUntil(context, url, firstLine, { viewport: measureViewport });
      // The panel's scripts, which come after the first frame, with the bench and its plot.
      if (name === 'shipdrift page') await log.waitFor(panelReady);
      // Settled: the browser's uneven first frames are behind.
      await animationFrames(page, log, 60);
      if (replaying && name !== 'one triangle') await replayWithThreeCurves(page, seconds);
      const plotShown = await page.evaluate(() => document.getElementById('plot')?.hidden === false);
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      const before = await metric();
      // The frames of a stretch of wall-clock time, which is what is measured.
      const frames = await page.evaluate((ms) => new Promise((resolve) => {
        let count = 0;
        const start = performance.now();
        const tick = () => {
          ++count;
          if (performance.now() - start < ms) requestAnimationFrame(tick); else resolve(count);
        };
        requestAnimationFrame(tick);
      }), seconds * 1000);
      const after = await metric();
      const perFrame = (key) => (after[key] - before[key]) * 1000 / frames;
      console.log(`pair ${pair}, ${name}: ${(frames / seconds).toFixed(1)} frames/s, main thread `
        + `${perFrame('TaskDuration').toFixed(2)} ms per frame (script ${perFrame('ScriptDuration').toFixed(2)} ms, `
        + `processor ${perFrame('ThreadTime').toFixed(2)} ms)${plotShown ? ', with the plot' : ''}`);
      const index = pages.findIndex(([pageName]) => pageName === name);
      work.wall[index] = perFrame('TaskDuration');
      work.processor[index] = perFrame('ThreadTime');
      await context.close();
    }
    for (const kind of Object.keys(ratios)) ratios[kind].push(work[kind][0] / work[kind][1]);
    if (beforeBase) {
      earlier.wall.push(work.wall[2] / work.wall[1]);
      earlier.processor.push(work.processor[2] / work.processor[1]);
      againstEarlier.push(work.wall[0] / work.wall[2]);
    }
  }
  const summary = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `${median(values).toFixed(2)} (range ${sorted[0].toFixed(2)}-${sorted[sorted.length - 1].toFixed(2)})`;
  };
  // The tasks' wall-clock time counts a main thread that waits too (for the compositor, say, or
  // for a processor while the machine is busy); its processor time counts only what it did.
  console.log(`main-thread work per frame, shipdrift page / one triangle, median of ${pairs} pairs: ${summary(ratios.wall)}`);
  console.log(`main-thread processor time per frame, the same pages: ${summary(ratios.processor)}`);
  if (!beforeBase) return;
  console.log(`main-thread work per frame, earlier page / one triangle: ${summary(earlier.wall)}`);
  console.log(`main-thread processor time per frame, earlier page / one triangle: ${summary(earlier.processor)}`);
  console.log(`main-thread work per frame, shipdrift page / earlier page: ${summary(againstEarlier)}`);
}

// Chromium's slow-phone profile.
const slowPhone = {
  cpuSlowdown: 4,
  network: { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 },
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

// Each load on a cold cache under the slow-phone profile; with BEFORE_SITE, an earlier build's
// page loaded in the same turns.
async function firstFrameOnASlowPhone(browser, base, beforeBase) {
  const pages = pagesOf(base);
  if (beforeBase) pages.push(['earlier page', `${beforeBase}/index.html`, pages[0][2]]);
  const loads = Number(process.env.LOADS ?? 7);
  const times = Object.fromEntries(pages.map(([name]) => [name, []]));
  // When the last byte of a page's own files (the page, its scripts, the wasm) arrived: how much
  // of the first frame's time is the network's alone.
  const arrived = Object.fromEntries(pages.map(([name]) => [name, []]));
  const bytes = {};
  const chains = {};  // the last load's files, as above
  // Load 0 of each is not counted: a browser's first pages pay for starting its processes.
  for (let load = 0; load <= loads; ++load) {
    for (const [name, url, firstLine] of load % 2 ? pages : [...pages].reverse()) {
      // A context of its own: no cache, no service worker, nothing from the load before.
      const context = await browser.createBrowserContext();
      const wire = new Map();
      const prepare = async (page) => {
        await page.emulateCPUThrottling(slowPhone.cpuSlowdown);
        await page.emulateNetworkConditions(slowPhone.network);
        await page.setCacheEnabled(false);
        const session = await page.createCDPSession();
        await session.send('Network.enable');
        session.on('Network.responseReceived', ({ requestId, response }) => wire.set(requestId, { url: response.url, encoding: response.headers['content-encoding'] ?? response.headers['Content-Encoding'] ?? 'none', bytes: 0 }));
        session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
          if (wire.has(requestId)) wire.get(requestId).bytes = encodedDataLength;
        });
      };
      const { page, line } = await openUntil(context, url, firstLine, { viewport: slowPhone.viewport, prepare, seconds: 60 });
      const ms = Number(firstLine.exec(line)[1]);
      // The responses in by the first frame: not what the page asks for only after it (the runs'
      // module), whose round trip alone is longer than this moment's lag behind the frame.
      bytes[name] = [...wire.values()].filter((file) => file.bytes > 0);
      // Each of the page's own files (the page, its scripts, the wasm): when it was asked for,
      // when its first byte and its last arrived.
      const files = await page.evaluate(() => [
        ...performance.getEntriesByType('navigation'),
        ...performance.getEntriesByType('resource').filter((entry) => /\.(html|js|wasm)$/.test(new URL(entry.name).pathname)),
      ].map((entry) => ({ name: new URL(entry.name).pathname.replace(/.*\//, '') || 'the page', asked: Math.round(entry.requestStart),
        first: Math.round(entry.responseStart), last: Math.round(entry.responseEnd) })));
      const filesIn = Math.max(...files.filter((file) => file.last <= ms).map((file) => file.last));
      chains[name] = files;
      if (load > 0) {
        times[name].push(ms);
        arrived[name].push(filesIn);
      }
      console.log(`load ${load}, ${name}: first frame ${ms} ms after navigation, its files all in at ${filesIn} ms`);
      await context.close();
    }
  }
  const total = (name) => bytes[name].reduce((sum, file) => sum + file.bytes, 0);
  for (const [name, files] of Object.entries(bytes)) {
    console.log(`${name}: ${total(name)} bytes on the wire in ${files.length} responses (${files.map((file) => `${file.url.replace(/.*\//, '')} ${file.bytes} ${file.encoding}`).join(', ')})`);
    console.log(`  its last load, ms after navigation (asked for, first byte, last byte): ${chains[name].map((file) => `${file.name} ${file.asked}, ${file.first}, ${file.last}`).join('; ')}`);
  }
  const demo = median(times['shipdrift page']);
  const triangle = median(times['one triangle']);
  console.log(`first frame on a slow phone, median of ${loads} loads each: shipdrift page ${demo} ms, one triangle ${triangle} ms, `
    + `ratio ${(demo / triangle).toFixed(2)}`);
  if (beforeBase) {
    const earlier = median(times['earlier page']);
    console.log(`the earlier page in the same loads: ${earlier} ms, ratio ${(earlier / triangle).toFixed(2)}, its files all in at ${median(arrived['earlier page'])} ms`);
  }
  const demoFilesIn = median(arrived['shipdrift page']);
  console.log(`the page's files all in (median): shipdrift page ${demoFilesIn} ms (${(demoFilesIn / triangle).toFixed(2)} × the triangle's first frame), `
    + `one triangle ${median(arrived['one triangle'])} ms`);
  // The least time in which any network of this profile brings the demo's bytes, were the
  // throttled main thread instant: one round trip for the page, one for the files that its head
  // names (asked for at once), and every byte at the download rate, the link never idle.
  const floor = Math.round(2 * slowPhone.network.latency + total('shipdrift page') / slowPhone.network.download * 1000);
  console.log(`the network's least for the page's bytes (two round trips of ${slowPhone.network.latency} ms, `
    + `${total('shipdrift page')} bytes at ${slowPhone.network.download * 8 / 1e6} Mbit/s): ${floor} ms, ${(floor / triangle).toFixed(2)} × the triangle's first frame`);
}

// The demo's work per second in each state, the states taken in turn in each round, so that a
// change in the machine's load falls on all alike; and each against the work playing at the
// display's rate in the same round.
const restStates = [
  { name: 'playing', query: '' },
  { name: 'paused', query: '?paused=1' },
  { name: 'ended (Escape)', query: '', end: true },
  { name: 'fixed 60 frames/s', query: '?fps=60' },
  { name: 'fixed 15 frames/s', query: '?fps=15' },
  { name: 'fixed 15 frames/s, slow motion', query: '?fps=15&speed=0.25' },
];

async function measureRest(browser, base) {
  const rounds = Number(process.env.ROUNDS ?? 3);
  const seconds = Number(process.env.SECONDS_PER_RUN ?? 10);
  const shares = Object.fromEntries(restStates.map(({ name }) => [name, []]));
  for (let round = 1; round <= rounds; ++round) {
    const perSecond = {};
    for (const { name, query, end } of restStates) {
      const context = await browser.createBrowserContext();
      const { page, log } = await openUntil(context, `${base}/site/index.html${query}`, pagesOf(base)[0][2], { viewport: measureViewport });
      await log.waitFor(panelReady);
      await animationFrames(page, log, 30);
      if (end) {
        await page.keyboard.press('Escape');
        await log.waitFor(/^shipdrift: the demo has ended$/);
      }
      // What entering the state costs (the line that Escape writes, the last frame's text) is not
      // the state's own: a second to settle first.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      const task = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const before = await task();
      // A stretch of wall-clock time is what is measured.
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      perSecond[name] = ((await task()) - before) * 1000 / seconds;
      await context.close();
    }
    console.log(`round ${round}: ${restStates.map(({ name }) => `${name} ${perSecond[name].toFixed(1)} ms/s`).join(', ')}`);
    for (const { name } of restStates) shares[name].push(perSecond[name] / perSecond.playing);
  }
  console.log(`main-thread work per second against playing at the display's rate (median of ${rounds} rounds): `
    + restStates.slice(1).map(({ name }) => `${name} ${(100 * median(shares[name])).toFixed(1)} %`).join(', '));
  const fifteen = shares['fixed 15 frames/s'].map((share, index) => share / shares['fixed 60 frames/s'][index]);
  console.log(`fixed 15 frames/s against fixed 60 (median): ${(100 * median(fifteen)).toFixed(1)} %`);
}

const measures = { frames: measureFrames, 'slow-phone': firstFrameOnASlowPhone, rest: measureRest };
if (!measures[mode]) {
  console.error(`usage: node web-measure.mjs BUILD_WEB ${Object.keys(measures).join('|')}`);
  process.exit(2);
}
const { server, base } = await startServer(buildWeb);
const before = process.env.BEFORE_SITE ? await startServer(process.env.BEFORE_SITE) : null;
try {
  await withBrowser(browsers[0], async (browser) => {
    console.log(`${browsers[0].kind}: ${await browser.version()} (${browsers[0].binary})`);
    await measures[mode](browser, base, before?.base);
  });
} finally {
  server.kill();
  before?.server.kill();
}
