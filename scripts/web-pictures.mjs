// Takes the page's pictures in the docs in Chromium: on a desktop and on a phone, a moment after
// a burst of thrust, and the plot of one run played at 60 frames per second and replayed at 15,
// 30 and 144; scripts/test-web.sh runs it.
//
//   node web-pictures.mjs BUILD_WEB FOLDER

import path from 'node:path';
import { appTime, appTimePassed, browsers, openDemo, startServer, withBrowser } from '../tests/web/lib/harness.mjs';

const [buildWeb, folder] = process.argv.slice(2);

const pictures = [
  { file: 'web-screenshot.png', viewport: { width: 1040, height: 880, deviceScaleFactor: 1 } },
  { file: 'web-phone.png', viewport: { width: 390, height: 844, deviceScaleFactor: 2 } },
  { file: 'web-phone-landscape.png', viewport: { width: 844, height: 390, deviceScaleFactor: 2 } },
  { file: 'web-bench.png', viewport: { width: 1440, height: 810, deviceScaleFactor: 1 }, query: '?fps=30' },
  { file: 'web-experiment.png', viewport: { width: 1440, height: 810, deviceScaleFactor: 1 }, query: '?fps=15&exact=1&rk4x4=1&errors=1' },
];

// Holds `key` for `seconds` of the app's own time.
async function hold(page, key, seconds) {
  await page.keyboard.down(key);
  await appTimePassed(page, (await appTime(page)) + seconds);
  await page.keyboard.up(key);
}

// Once a replay started now has reached its run's end.
const replayEnded = (page) => page.evaluate(() => new Promise((resolve) => shipdrift.on('replay-ended', resolve)));

// A run of thrust and turns played at 60 frames per second, then replayed at 15, 30 and 144: the
// plot keeps each curve beside the current one.
async function fourRatesOfOneRun(browser) {
  const file = 'web-runs.png';
  const { page } = await openDemo(browser, `${base}/site/index.html?fps=60`, { viewport: { width: 1920, height: 1080, deviceScaleFactor: 2 } });
  await appTimePassed(page, 0.5);
  await hold(page, 'ArrowUp', 1);
  await hold(page, 'ArrowLeft', 0.5);
  await hold(page, 'ArrowUp', 1);
  await appTimePassed(page, 6);
  await page.click('#pause');
  for (const rate of [15, 30, 144]) {
    await page.click(`#rates button[data-fps="${rate}"]`);
    await page.click('#replay');
    const ended = replayEnded(page);
    await page.click('#pause');
    await ended;
  }
  await page.screenshot({ path: path.join(folder, file), clip: await page.evaluate(() => {
    const box = document.getElementById('plot').getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  }) });
  console.log(`${path.join(folder, file)}: the plot of one run at four rates`);
  await page.close();
}

const { server, base } = await startServer(buildWeb);
try {
  await withBrowser(browsers[0], async (browser) => {
    for (const { file, viewport, query = '' } of pictures) {
      const { page } = await openDemo(browser, `${base}/site/index.html${query}`, { viewport });
      // Keys move nothing until the app's clock runs (after the calm start). Then 0.4 s of thrust,
      // and 0.3 s more, in the app's own time.
      await appTimePassed(page, 0.5);
      await page.keyboard.down('ArrowUp');
      await appTimePassed(page, (await appTime(page)) + 0.4);
      await page.keyboard.up('ArrowUp');
      await appTimePassed(page, (await appTime(page)) + 0.3);
      await page.screenshot({ path: path.join(folder, file) });
      console.log(`${path.join(folder, file)}: ${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x`);
      await page.close();
    }
    await fourRatesOfOneRun(browser);
  });
} finally {
  server.kill();
}
