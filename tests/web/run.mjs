// The demo's web page in headless Chromium and in Firefox, driven by puppeteer-core, against the
// native build: every browser test in every browser, each with its own pages and time limit,
// then the checks under Node.js.
//
//   node run.mjs BUILD_WEB NATIVE_FRAMES NATIVE_BUILD
//
// BUILD_WEB is the emscripten build directory (site/, test-site/, tools/driftplot.js);
// NATIVE_FRAMES the folder that the native web-scene wrote; NATIVE_BUILD the native build directory
// (tools/driftplot, tests/number-text, tests/bench-run). WEB_ONLY=pattern runs only the browser
// tests whose "browser: name" matches it. Every wait is bounded; the whole run is bounded too.

import * as accessibility from './accessibility.mjs';
import * as bench from './bench.mjs';
import * as canvas from './canvas.mjs';
import * as keys from './keys.mjs';
import * as layout from './layout.mjs';
import { browsers, startServer, withBrowser } from './lib/harness.mjs';
import { checksMade, failures, report, runBrowserTest } from './lib/runner.mjs';
import * as offline from './offline.mjs';
import * as page from './page.mjs';
import * as parity from './parity.mjs';
import * as rest from './rest.mjs';
import * as runs from './runs.mjs';
import * as touch from './touch.mjs';

const [buildWeb, nativeFrames, nativeBuild] = process.argv.slice(2);
const paths = { buildWeb, nativeFrames, nativeBuild };
const browserTests = [parity, keys, touch, canvas, page, layout, accessibility, offline, bench, runs, rest].flatMap((feature) => feature.browserTests);
const only = process.env.WEB_ONLY ? new RegExp(process.env.WEB_ONLY) : null;

// The whole run's bound: a quarter of an hour for each browser's tests.
const runLimitSeconds = 900 * browsers.length;
// What the watchdog must stop if the run hangs.
const started = { server: null, browser: null };
const watchdog = setTimeout(() => {
  console.log(`web tests: FAILED, not finished within ${runLimitSeconds} s`);
  started.server?.kill();
  started.browser?.process()?.kill('SIGKILL');
  process.exit(1);
}, runLimitSeconds * 1000);

const { server, base } = await startServer(buildWeb);
started.server = server;
for (const entry of browsers) {
  const { kind, binary, older } = entry;
  // The installed browsers' checks are named by their kind, an older one's by its version too.
  let name = kind;
  let tests = null;
  // A browser that a test left unfit (it ran out of time) is ended, and the tests after it run in
  // a fresh one.
  for (let next = 0; tests === null || next < tests.length;) {
    try {
      await withBrowser(entry, async (browser) => {
        started.browser = browser;
        if (tests) {
          console.log(`${name}: a fresh browser for the ${tests.length - next} tests left`);
        } else {
          const version = await browser.version();
          if (older) name = `${kind} ${/\/(\d+)/.exec(version)?.[1] ?? version}`;
          console.log(`${name}: ${version} (${binary})`);
          tests = browserTests.filter((test) => !only || only.test(`${name}: ${test[0]}`));
        }
        while (next < tests.length) {
          if (!(await runBrowserTest({ browser, base, kind, prefix: `${name}: `, paths }, tests[next++]))) return;
        }
      });
    } catch (error) {
      report(`${name} starts`, false, String(error.message).split('\n')[0]);
      break;
    }
  }
}
server.kill();
parity.nodeChecks(paths, report);
clearTimeout(watchdog);
console.log(`web: ${checksMade() - failures()} passed, ${failures()} failed`);
process.exit(failures() ? 1 : 0);
