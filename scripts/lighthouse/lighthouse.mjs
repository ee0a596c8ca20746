// Lighthouse's mobile audit (its default: an emulated mid-range phone, the processor 4 × slower
// and a slow 4G network, simulated) of the demo's page and of its explanation page, served as a
// static host serves them (scripts/lib/serve.py: brotli or gzip, kept-open connections), each
// RUNS times (default 5) in a fresh Chromium. Prints every run with its long tasks, then per page
// the median performance score, the largest Cumulative Layout Shift, the median Total Blocking
// Time and the lowest accessibility, best-practices and SEO scores, each against its target.
//
//   node lighthouse.mjs SITE       SITE: the folder that scripts/build-web.sh builds, build-web/site

import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

const [site] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 5);
const pages = [
  { name: 'the demo\'s page', path: '/' },
  { name: 'the explanation page', path: '/explanation.html' },
];
// Debian's Chromium, started as the browser tests start it (tests/web/test-web.mjs).
const chromiumFlags = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];

function startServer(directory) {
  return new Promise((resolve, reject) => {
    const script = fileURLToPath(new URL('../lib/serve.py', import.meta.url));
    const server = spawn('/usr/bin/python3', [script, '0', directory], { stdio: ['ignore', 'pipe', 'ignore'] });
    server.stdout.on('data', (data) => {
      const port = /port (\d+)/.exec(String(data));
      if (port) resolve({ server, base: `http://127.0.0.1:${port[1]}` });
    });
    server.on('exit', () => reject(new Error('the file server ended before it served')));
  });
}

async function audit(url) {
  const chrome = await chromeLauncher.launch({ chromePath: '/usr/lib/chromium/chromium', chromeFlags: chromiumFlags });
  try {
    const { lhr } = await lighthouse(url, { port: chrome.port, logLevel: 'error', output: 'json' });
    if (lhr.runtimeError) throw new Error(`${url}: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    const score = (category) => lhr.categories[category].score;
    return {
      version: lhr.lighthouseVersion,
      performance: score('performance'),
      accessibility: score('accessibility'),
      bestPractices: score('best-practices'),
      seo: score('seo'),
      layoutShift: lhr.audits['cumulative-layout-shift'].numericValue,
      blocking: lhr.audits['total-blocking-time'].numericValue,
      // The main thread's tasks of 50 ms or more, as Lighthouse simulates the phone: where the
      // blocking time comes from.
      longTasks: (lhr.audits['long-tasks'].details?.items ?? []).map((task) => `${Math.round(task.duration)} ms at ${Math.round(task.startTime)}`),
      // The audits below 1 in the categories that should all pass, to say what to look at.
      failing: ['accessibility', 'best-practices', 'seo'].flatMap((category) => lhr.categories[category].auditRefs
        .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1).map((ref) => ref.id)),
    };
  } finally {
    chrome.kill();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const met = (ok) => (ok ? 'met' : 'NOT MET');

const { server, base } = await startServer(site);
const summaries = [];
let version = '';
try {
  for (const page of pages) {
    const results = [];
    for (let run = 1; run <= runs; ++run) {
      const result = await audit(base + page.path);
      results.push(result);
      version = result.version;
      console.log(`lighthouse: ${page.name}, run ${run} of ${runs}: performance ${result.performance.toFixed(2)}, `
        + `layout shift ${result.layoutShift.toFixed(3)}, blocking ${Math.round(result.blocking)} ms, accessibility `
        + `${result.accessibility.toFixed(2)}, best practices ${result.bestPractices.toFixed(2)}, SEO ${result.seo.toFixed(2)}`
        + `${result.failing.length ? ` (below 1: ${result.failing.join(', ')})` : ''}; long tasks: ${result.longTasks.join(', ') || 'none'}`);
    }
    const performance = median(results.map((result) => result.performance));
    const layoutShift = Math.max(...results.map((result) => result.layoutShift));
    const blocking = median(results.map((result) => result.blocking));
    const lowest = (key) => Math.min(...results.map((result) => result[key]));
    summaries.push(`${page.name}, ${runs} runs:\n`
      + `  performance ${performance.toFixed(2)} (median; target at least 0.90: ${met(performance >= 0.9)})\n`
      + `  Cumulative Layout Shift ${layoutShift.toFixed(3)} (largest; target at most 0.1: ${met(layoutShift <= 0.1)})\n`
      + `  Total Blocking Time ${Math.round(blocking)} ms (median; target at most 200 ms: ${met(blocking <= 200)})\n`
      + `  accessibility ${lowest('accessibility').toFixed(2)}, best practices ${lowest('bestPractices').toFixed(2)}, `
      + `SEO ${lowest('seo').toFixed(2)} (lowest; target 1.00: ${met(['accessibility', 'bestPractices', 'seo'].every((key) => lowest(key) === 1))})`);
  }
} finally {
  server.kill();
}
console.log(`Lighthouse ${version}, mobile, the pages as scripts/lib/serve.py serves them:`);
for (const summary of summaries) console.log(summary);
