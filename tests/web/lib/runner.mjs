// The checks' record, and a browser test run on its own: with its own pages, within its own time
// limit.

import { fulfilledWithin, openDemo, openPage, openUntil } from './harness.mjs';

const results = [];

export function report(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'PASS' : 'FAIL'}  ${name}${detail ? ` (${detail})` : ''}`);
}

export const failures = () => results.filter((ok) => !ok).length;
export const checksMade = () => results.length;

const testLimitSeconds = 120;

const closeLimitSeconds = 20;

// Runs `run(test)`, where `test` holds what the test opens its pages with ({ base, kind, openPage,
// openDemo, openProbe }), the paths it was given, and its check(name, ok, detail), which names the
// browser. A test that throws, or is not finished within the limit, fails under its own name.
// Once it has ended its pages are closed, it can open no other, and its checks no longer count:
// one that ran out of time puts no check among the next test's.
// Each test has a browser context of its own: its pages share a profile (caches, the offline
// copy) with each other, as a learner's visits do, and with no other test, so that a test sees
// nothing an earlier one left, and a page that holds up its browser's process (in Firefox each
// context's pages have processes of their own) cannot hold up the next test's.
// Resolves to whether the browser is still fit for the next test: false once a test ran out of
// time or its context would not close, after which the caller starts a fresh browser.
export async function runBrowserTest({ browser, base, kind, prefix, paths }, [name, run]) {
  let over = false;
  let outOfTime = false;
  // Chromium now and then refuses a new tab or a new context with "Session with given id not
  // found" while an earlier page's session (or its worker's) is still going away: it is asked for
  // once more.
  const askedTwice = (what, ask) => ask().catch((error) => {
    if (!/Target\.create(Target|BrowserContext)/.test(error.message)) throw error;
    console.log(`      ${prefix}${what} asked for again after: ${error.message.split('\n')[0]}`);
    return ask();
  });
  const context = await askedTwice('a browser context', () => browser.createBrowserContext());
  const target = {
    async newPage() {
      if (over) throw new Error('the test has ended');
      return askedTwice('a new page', () => context.newPage());
    },
  };
  const test = {
    base,
    kind,
    ...paths,
    check: (checkName, ok, detail) => {
      if (!over) report(`${prefix}${checkName}`, ok, detail);
    },
    openPage: (url, options) => openPage(target, url, options),
    // The demo's page with `query` after its address, once its first frame is drawn.
    openDemo: (query = '', options = {}) => openDemo(target, `${options.base ?? base}/site/index.html${query}`, options),
    // The probe page, once its app's clock runs.
    openProbe: (query = '') => openUntil(target, `${base}/test-site/probe.html${query}`, /^probe: clock started$/),
  };
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => {
      outOfTime = true;
      reject(new Error(`not finished within ${testLimitSeconds} s`));
    }, testLimitSeconds * 1000);
  });
  try {
    await Promise.race([run(test), limit]);
  } catch (error) {
    report(`${prefix}${name}`, false, String(error.message).split('\n')[0]);
  } finally {
    over = true;
    clearTimeout(timer);
  }
  return (await fulfilledWithin(context.close(), closeLimitSeconds)) && !outOfTime;
}
