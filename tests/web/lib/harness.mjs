// What every web test and tool stands on: the site's server, the browsers, a page with its
// console lines in order, and waits on the page. Every wait here is for an event or a counter
// (a console line, a value in the page, an animation frame), each bounded.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

// The browsers a run drives: Debian's Chromium and Firefox, then each binary that OLDER_BROWSERS
// lists as kind=path (an older release unpacked into a folder).
export const browsers = [
  { kind: 'chromium', binary: '/usr/lib/chromium/chromium' },
  { kind: 'firefox', binary: '/usr/bin/firefox-esr' },
  ...(process.env.OLDER_BROWSERS ?? '').split(/\s+/).filter(Boolean).map((pair) => {
    const [kind, binary] = pair.split('=');
    return { kind, binary, older: true };
  }),
];

// The server that scripts/build-web.sh serves the site with.
export function startServer(directory, port = 0) {
  return new Promise((resolve, reject) => {
    const script = fileURLToPath(new URL('../../../scripts/lib/serve.py', import.meta.url));
    const server = spawn('/usr/bin/python3', [script, String(port), directory], { stdio: ['ignore', 'pipe', 'ignore'] });
    server.stdout.on('data', (data) => {
      const port = /port (\d+)/.exec(String(data));
      if (port) resolve({ server, base: `http://127.0.0.1:${port[1]}` });
    });
    server.on('exit', () => reject(new Error('the file server ended before it served')));
  });
}

function launchBrowser({ kind, binary }, userDataDir) {
  if (kind === 'firefox') {
    // Headless Firefox offers no WebGL here: a window on the display the run is given
    // (scripts/test-web.sh runs it in a private Xvfb), driven over WebDriver BiDi.
    return puppeteer.launch({ browser: 'firefox', executablePath: binary, headless: false, userDataDir });
  }
  return puppeteer.launch({
    executablePath: binary,
    headless: true,
    userDataDir,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

// Whether `promise` is fulfilled within `seconds`: false where it fails or comes later.
export async function fulfilledWithin(promise, seconds) {
  let timer;
  const late = new Promise((resolve) => {
    timer = setTimeout(() => resolve(false), seconds * 1000);
  });
  try {
    return await Promise.race([promise.then(() => true, () => false), late]);
  } finally {
    clearTimeout(timer);
  }
}

// Runs `use(browser)` in the browser `entry` of `browsers` names, started on a fresh profile that
// is removed once it is closed.
export async function withBrowser(entry, use) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), `shipdrift-${entry.kind}-`));
  let browser = null;
  try {
    browser = await launchBrowser(entry, userDataDir);
    return await use(browser);
  } finally {
    // A browser held up by a page may not close: then its process is ended.
    if (browser && !(await fulfilledWithin(browser.close(), 20))) browser.process()?.kill('SIGKILL');
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
}

// Resolves once `holds()` is true, looked at with every console line of `log`.
export function until(log, holds, what, seconds = 30) {
  return new Promise((resolve, reject) => {
    const look = () => {
      if (!holds()) return false;
      log.listeners.delete(look);
      clearTimeout(timer);
      resolve();
      return true;
    };
    const timer = setTimeout(() => {
      log.listeners.delete(look);
      reject(new Error(`${what}: not within ${seconds} s`));
    }, seconds * 1000);
    if (!look()) log.listeners.add(look);
  });
}

// A page of `target` (a browser, a browser context, or anything else that makes pages with
// newPage()) with its console lines kept in order, and every error it reports. `prepare(page)` runs before the page is loaded.
export async function openPage(target, url, { viewport = { width: 1100, height: 850 }, prepare = null } = {}) {
  const page = await target.newPage();
  if (prepare) await prepare(page);
  await page.setViewport(viewport);
  const log = { lines: [], errors: [], warnings: [], listeners: new Set() };
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') log.errors.push(text);
    if (message.type() === 'warn') log.warnings.push(text);
    log.lines.push(text);
    for (const listener of log.listeners) listener();
  });
  page.on('pageerror', (error) => log.errors.push(String(error)));
  page.on('requestfailed', (request) => log.errors.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) log.errors.push(`${response.status()} for ${response.url()}`);
  });
  // The index of the first line from `from` on that matches, once there is one.
  log.waitFor = async (pattern, from = 0, seconds = 30) => {
    let index = -1;
    const found = () => (index = log.lines.findIndex((line, at) => at >= from && pattern.test(line))) >= 0;
    await until(log, found, `a console line matching ${pattern}`, seconds);
    return index;
  };
  await page.goto(url);
  return { page, log };
}

// A page opened as openPage does, once its console has printed a line matching `line`, which is
// returned as well.
export async function openUntil(target, url, line, { seconds = 30, ...options } = {}) {
  const opened = await openPage(target, url, options);
  opened.line = opened.log.lines[await opened.log.waitFor(line, 0, seconds)];
  return opened;
}

// A `prepare` for openPage: the page's canvases answer null for every type of context that
// `refused` matches, as a browser without it does.
export const withoutContexts = (refused) => (fresh) => fresh.evaluateOnNewDocument((source) => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    return new RegExp(source).test(type) ? null : getContext.call(this, type, ...rest);
  };
}, refused.source);

export const demoFirstFrame = /^shipdrift: first frame \d+ ms after navigation$/;

export const panelReady = /^shipdrift: the panel is ready$/;

// The demo's page at `url`, once its first frame is drawn and its panel's scripts, which come
// after it, have come; with `whole: false` once its first frame is drawn.
export async function openDemo(target, url, { whole = true, ...options } = {}) {
  const opened = await openUntil(target, url, demoFirstFrame, options);
  if (whole) await opened.log.waitFor(panelReady, 0, options.seconds);
  return opened;
}

// A `prepare` for openDemo (with `whole: false`): the page's panel scripts (panel.js), which it
// fetches after its first frame, wait until the test calls window.openPanel(), or, `failing`,
// fail to load.
export const panelGate = ({ failing }) => (fresh) => fresh.evaluateOnNewDocument((fails) => {
  const append = Node.prototype.appendChild;
  const held = [];
  window.openPanel = () => {
    window.panelOpen = true;
    held.splice(0).forEach(([parent, script]) => append.call(parent, script));
  };
  Node.prototype.appendChild = function (node) {
    if (!(node instanceof HTMLScriptElement) || !node.src.endsWith('/panel.js') || window.panelOpen) return append.call(this, node);
    if (fails) setTimeout(() => node.dispatchEvent(new Event('error')), 0); else held.push([this, node]);
    return node;
  };
}, failing);

// Lets the page lay itself out again after a change of viewport.
export const nextPaint = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Lets `count` animation frames pass, the page printing a line on each ("test: animation frame
// 3 of 20"); the index of the last of those lines: every line that the page printed during them
// comes before it.
export async function animationFrames(page, log, count) {
  const from = log.lines.length;
  await page.evaluate((frames) => new Promise((resolve) => {
    let seen = 0;
    const tick = () => {
      console.log(`test: animation frame ${++seen} of ${frames}`);
      if (seen < frames) requestAnimationFrame(tick); else resolve();
    };
    requestAnimationFrame(tick);
  }), count);
  return log.waitFor(new RegExp(`^test: animation frame ${count} of ${count}$`), from);
}

// Resolves once `predicate(arg)` (which may be async) holds in the page, tried on every animation
// frame, or every `polling` ms; a navigation on the way (a reload by the page itself) starts the
// wait again in the new document. Puppeteer's own waitForFunction makes the predicate with
// `new Function` inside the page, which Firefox ESR 140 refuses under the page's
// Content-Security-Policy; here the whole wait is one expression that the browser's driver
// evaluates, as it does every other page.evaluate.
const contextGone = /context was destroyed|Cannot find context|navigated|DiscardedBrowsingContext|no such frame/i;

export async function waitInPage(page, predicate, arg = null, { timeout = 30000, polling = 'raf' } = {}) {
  const next = polling === 'raf' ? 'requestAnimationFrame(look)' : `setTimeout(look, ${Number(polling)})`;
  const expression = `new Promise((resolve, reject) => {
    const predicate = ${predicate};
    const look = () => Promise.resolve(predicate(${JSON.stringify(arg)}))
      .then((holds) => (holds ? resolve(true) : ${next}), reject);
    look();
  })`;
  let timer;
  let over = false;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`waited ${timeout} ms in the page for ${String(predicate).slice(0, 80)}`)), timeout);
  });
  const waitAcrossNavigations = async () => {
    while (!over) {
      try {
        return await page.evaluate(expression);
      } catch (error) {
        if (!contextGone.test(error.message)) throw error;
      }
    }
    return false;
  };
  try {
    return await Promise.race([waitAcrossNavigations(), limit]);
  } finally {
    over = true;
    clearTimeout(timer);
  }
}

// Once the page has loaded, its pictures too.
export const pageLoaded = (page) => waitInPage(page, () => document.readyState === 'complete' && [...document.images].every((image) => image.complete));

// Once the demo's page lists its readouts as text.
export const readoutsListed = (page) => waitInPage(page, () => document.querySelectorAll('#readouts-list li').length > 0);

// The demo's clock at its latest update, in seconds.
export const appTime = (page) => page.evaluate(() => Module._shipdriftTime());

// Once the demo's clock has passed `seconds`.
export const appTimePassed = (page, seconds) => waitInPage(page, (limit) => Module._shipdriftTime() > limit, seconds);

// The site copied to a folder of its own and served on a port of its own: an origin whose
// service worker and caches no other test shares.
export async function siteCopy(buildWeb) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'shipdrift-offline-'));
  fs.cpSync(path.join(buildWeb, 'site'), path.join(root, 'site'), { recursive: true });
  const { server, base } = await startServer(root);
  const copy = { root, server, base, site: path.join(root, 'site') };
  copy.restart = async () => {
    copy.server.kill();
    copy.server = (await startServer(root, new URL(base).port)).server;
  };
  copy.remove = () => {
    copy.server.kill();
    fs.rmSync(root, { recursive: true, force: true });
  };
  return copy;
}
