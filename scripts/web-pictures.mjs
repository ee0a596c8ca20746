// Takes the page's pictures in the docs in Chromium: on a desktop and on a phone, a moment after
// a burst of thrust; scripts/test-web.sh runs it.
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
];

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
  });
} finally {
  server.kill();
}
