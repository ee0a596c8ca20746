// The checks' record, and a browser test run on its own: with its own pages, within its own time
// limit.

import { openDemo, openPage, openUntil } from './harness.mjs';

const results = [];

export function report(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'PASS' : 'FAIL'}  ${name}${detail ? ` (${detail})` : ''}`);
}

export const failures = () => results.filter((ok) => !ok).length;
export const checksMade = () => results.length;

const testLimitSeconds = 120;

// Runs `run(test)`, where `test` holds what the test opens its pages with ({ base, kind, openPage,
// openDemo, openProbe }), the paths it was given, and its check(name, ok, detail), which names the
// browser. A test that throws, or is not finished within the limit, fails under its own name.
// Once it has ended every page it opened is closed, it can open no other, and its checks no
// longer count: one that ran out of time puts no check among the next test's. The pages share
// the browser's profile, as a learner's visits do (its caches among them).
export async function runBrowserTest({ browser, base, kind, prefix, paths }, [name, run]) {
  let over = false;
  const pages = new Set();
  const target = {
    async newPage() {
      if (over) throw new Error('the test has ended');
      const page = await browser.newPage();
      pages.add(page);
      return page;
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
    timer = setTimeout(() => reject(new Error(`not finished within ${testLimitSeconds} s`)), testLimitSeconds * 1000);
  });
  try {
    await Promise.race([run(test), limit]);
  } catch (error) {
    report(`${prefix}${name}`, false, String(error.message).split('\n')[0]);
  } finally {
    over = true;
    clearTimeout(timer);
    for (const page of pages) if (!page.isClosed()) await page.close();
  }
}
