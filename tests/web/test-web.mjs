// The demo's web page in headless Chromium and in Firefox, driven by puppeteer-core, against the
// native build.
//
//   node test-web.mjs BUILD_WEB NATIVE_FRAMES NATIVE_BUILD   run the tests
//   node test-web.mjs BUILD_WEB --measure                          frames per second and work per frame
//                                                                  (PAIRS, default 8; SECONDS_PER_RUN, default 3)
//   node test-web.mjs BUILD_WEB --slow-phone                       the first frame on a slow phone, against a bare page
//                                                                  (LOADS of each, default 7)
//   node test-web.mjs BUILD_WEB --pictures FOLDER                  the page's pictures for the docs
//
// BUILD_WEB is the emscripten build directory (site/, test-site/, tools/driftplot.js);
// NATIVE_FRAMES the folder that the native web-scene wrote; NATIVE_BUILD the native build directory
// (tools/driftplot, tests/number-text).
// Every wait is for a console line or a process, each bounded; the whole run is bounded too.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const [buildWeb, nativeFrames, nativeBuild] = process.argv.slice(2);
const measuring = nativeFrames === '--measure';
const slowPhoneMeasuring = nativeFrames === '--slow-phone';
const picturing = nativeFrames === '--pictures';
// The browsers the run drives: Debian's Chromium and Firefox, then each binary that
// OLDER_BROWSERS lists as kind=path (an older release unpacked into a folder), every test again.
const browsers = [
  { kind: 'chromium', binary: '/usr/lib/chromium/chromium' },
  { kind: 'firefox', binary: '/usr/bin/firefox-esr' },
  ...(process.env.OLDER_BROWSERS ?? '').split(/\s+/).filter(Boolean).map((pair) => {
    const [kind, binary] = pair.split('=');
    return { kind, binary, older: true };
  }),
];
// The whole run's bound: a quarter of an hour for each browser's tests.
const runLimitSeconds = 900 * browsers.length;
const pageWeightLimit = 160 * 1024;
// Pixels of lines and triangles that a browser's rasteriser may set differently from a desktop
// driver's, per frame; each of them must also lie on the edge of a drawn shape.
const edgePixelLimit = 200;

const results = [];
// Names the browser in every check made in it.
let checkPrefix = '';
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'PASS' : 'FAIL'}  ${checkPrefix}${name}${detail ? ` (${detail})` : ''}`);
}

// What the watchdog must stop if the run hangs.
const started = { server: null, browser: null };
const watchdog = setTimeout(() => {
  console.log(`web tests: FAILED, not finished within ${runLimitSeconds} s`);
  started.server?.kill();
  started.browser?.process()?.kill('SIGKILL');
  process.exit(1);
}, runLimitSeconds * 1000);

// The server that scripts/build-web.sh serves the site with.
function startServer(directory, port = 0) {
  return new Promise((resolve, reject) => {
    const script = fileURLToPath(new URL('../../scripts/lib/serve.py', import.meta.url));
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

// A page with its console lines kept in order, and every error it reports.
// `prepare(page)` runs before the page is loaded.
async function openPage(browser, url, viewport = { width: 1100, height: 850 }, prepare = null) {
  const page = await browser.newPage();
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
  log.waitFor = (pattern, from = 0, seconds = 30) => new Promise((resolve, reject) => {
    const look = () => {
      const index = log.lines.findIndex((line, at) => at >= from && pattern.test(line));
      if (index < 0) return false;
      log.listeners.delete(look);
      clearTimeout(timer);
      resolve(index);
      return true;
    };
    const timer = setTimeout(() => {
      log.listeners.delete(look);
      reject(new Error(`no console line matching ${pattern} within ${seconds} s`));
    }, seconds * 1000);
    if (!look()) log.listeners.add(look);
  });
  await page.goto(url);
  return { page, log };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Resolves once `predicate(arg)` (which may be async) holds in the page, tried on every animation
// frame, or every `polling` ms; a navigation on the way (a reload by the page itself) starts the
// wait again in the new document. Puppeteer's own waitForFunction makes the predicate with
// `new Function` inside the page, which Firefox ESR 140 refuses under the page's
// Content-Security-Policy; here the whole wait is one expression that the browser's driver
// evaluates, as it does every other page.evaluate.
const contextGone = /context was destroyed|Cannot find context|navigated|DiscardedBrowsingContext|no such frame/i;

async function waitInPage(page, predicate, arg = null, { timeout = 30000, polling = 'raf' } = {}) {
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

// ---------------------------------------------------------------------------------------------
// The canvas against the native frames
// ---------------------------------------------------------------------------------------------

function compareFrames(web, native, width, height) {
  const pixel = (bytes, x, y) => {
    const at = (y * width + x) * 4;
    return (bytes[at] << 16) | (bytes[at + 1] << 8) | bytes[at + 2];
  };
  const white = 0xffffff;
  const drawnNear = (bytes, x, y) => {
    for (let dy = -1; dy <= 1; ++dy)
      for (let dx = -1; dx <= 1; ++dx) {
        const nx = x + dx;
        const ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && pixel(bytes, nx, ny) !== white) return true;
      }
    return false;
  };
  let differing = 0;
  let offEdge = 0;
  let drawn = 0;
  let first = null;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const a = pixel(web, x, y);
      const b = pixel(native, x, y);
      if (b !== white) ++drawn;
      if (a === b) continue;
      ++differing;
      if (!first) first = `first at (${x}, ${height - 1 - y}) from the top: canvas ${a.toString(16)}, native ${b.toString(16)}`;
      if (!(drawnNear(web, x, y) && drawnNear(native, x, y))) ++offEdge;
    }
  return { differing, offEdge, drawn, first };
}

async function testCanvasAgainstNative(browser, base) {
  // In a phone's window, far smaller than the frame: the app still draws its whole 1024 x 768.
  const { page, log } = await openPage(browser, `${base}/test-site/scene.html`, { width: 390, height: 844, deviceScaleFactor: 3 });
  await log.waitFor(/^web-scene: frames ready$/);
  const state = log.lines.find((line) => line.startsWith('state '));
  const nativeState = fs.readFileSync(path.join(nativeFrames, 'state.txt'), 'utf8').trim();
  check('physics in the browser: the scripted run ends in the native state, bit for bit', state === nativeState,
    state === nativeState ? '' : `${state} against ${nativeState}`);
  for (const [name, exact] of [['text', true], ['scene', false], ['shapes', false]]) {
    const encoded = await page.evaluate((frame) => {
      const bytes = Module.frames[frame];
      let text = '';
      for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
      return btoa(text);
    }, name);
    const web = Buffer.from(encoded, 'base64');
    const native = fs.readFileSync(path.join(nativeFrames, `${name}.rgba`));
    const { differing, offEdge, drawn, first } = compareFrames(web, native, 1024, 768);
    const detail = `${differing} of ${drawn} drawn pixels differ${first ? `, ${first}` : ''}`;
    if (exact) {
      check(`canvas = native frame, pixel for pixel: ${name}`, web.length === native.length && differing === 0 && drawn > 5000, detail);
    } else {
      check(`canvas = native frame but for edge pixels of lines and triangles (at most ${edgePixelLimit}): ${name}`,
        drawn > 2000 && differing <= edgePixelLimit && offEdge === 0, `${detail}, ${offEdge} away from any edge`);
    }
  }
  // Its warnings are the browser's notes on drawing 183 frames within one task, which only this
  // test page does.
  check('the scene page logs no errors', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
  await page.close();
}

// ---------------------------------------------------------------------------------------------
// Keys, focus, hidden tab, frame cycle, Escape: the demo with both ships at rest at the origin
// ---------------------------------------------------------------------------------------------

function frameAt(log, index) {
  const match = /^frame (\d+) updates (\d+) heading (\S+) position (\S+) (\S+) step (\S+)$/.exec(log.lines[index]);
  return match && { draws: +match[1], updates: +match[2], heading: +match[3], x: +match[4], y: +match[5], step: +match[6] };
}

// The first frame line at or after `from`, once there is one.
async function nextFrame(log, from) {
  return frameAt(log, await log.waitFor(/^frame /, from));
}

function lastFrameBefore(log, index) {
  for (let at = index - 1; at >= 0; --at) {
    const frame = frameAt(log, at);
    if (frame) return frame;
  }
  return null;
}

// Holds `key` until the app has seen it down and `frames` more frames were drawn.
async function holdKey(page, log, key, code, frames) {
  const pressedAt = log.lines.length;
  await page.keyboard.down(key);
  const down = await log.waitFor(new RegExp(`^key ${code} down$`), pressedAt);
  let seen = down;
  for (let frame = 0; frame < frames; ++frame) seen = await log.waitFor(/^frame /, seen + 1);
  const mark = log.lines.length;
  await page.keyboard.up(key);
  return { before: lastFrameBefore(log, down), up: await log.waitFor(new RegExp(`^key ${code} up$`), mark) };
}

const probeKeyCodes = { ArrowLeft: 356, ArrowUp: 357, ArrowRight: 358 };

// The probe page, once its app's clock runs.
async function openProbe(browser, base, query = '') {
  const opened = await openPage(browser, `${base}/test-site/probe.html${query}`);
  await opened.log.waitFor(/^probe: clock started$/);
  return opened;
}

// Resolves once `holds()` is true, looked at with every console line.
function until(log, holds, what, seconds = 30) {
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

// The codes of the keys that the app saw go `direction` ("down" or "up") from line `from` on.
function keyEvents(log, from, direction) {
  return log.lines.slice(from).flatMap((line) => {
    const match = /^key (\d+) (down|up)$/.exec(line);
    return match && match[2] === direction ? [+match[1]] : [];
  });
}

// The index of the `count`th frame line after line `from`.
async function framesAfter(log, from, count) {
  let seen = from;
  for (let frame = 0; frame < count; ++frame) seen = await log.waitFor(/^frame /, seen + 1);
  return seen;
}

const loseFocus = (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));

function setTabHidden(page, hidden) {
  return page.evaluate((hide) => {
    if (hide) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const sameCodes = (a, b) => JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());

// A key held for some frames moves the ship as that key should.
const arrowKeyCases = [
  {
    name: 'ArrowUp moves the ship up', key: 'ArrowUp', frames: 10,
    moved: (before, after) => after.y > 0.001 && Math.abs(after.x) < 1e-4 * after.y,
    detail: (before, after) => `from (${before.x}, ${before.y}) to (${after.x}, ${after.y})`,
  },
  {
    name: 'ArrowLeft turns the ship counter-clockwise', key: 'ArrowLeft', frames: 5,
    moved: (before, after) => after.heading >= before.heading + 5 * 0.04 - 1e-6,
    detail: (before, after) => `heading ${before.heading} to ${after.heading} rad`,
  },
];

async function testArrowKey(browser, base, { name, key, frames, moved, detail }) {
  const { page, log } = await openProbe(browser, base);
  const held = await holdKey(page, log, key, probeKeyCodes[key], frames);
  const after = await nextFrame(log, held.up);
  check(name, moved(held.before, after), detail(held.before, after));
}

// Keys held (each pressed `presses` times, as auto-repeat does) when the page loses the focus or
// its tab is hidden: the app sees each held key released exactly once, and nothing more when the
// keys then come up on the page.
const focusLossCases = [
  { name: 'three keys held, then the focus lost', keys: ['ArrowLeft', 'ArrowUp', 'ArrowRight'], presses: 1, hide: false },
  { name: 'a key repeated five times, then the focus lost', keys: ['ArrowLeft'], presses: 5, hide: false },
  { name: 'two keys held, then the tab hidden', keys: ['ArrowUp', 'ArrowRight'], presses: 1, hide: true },
];

async function testFocusLoss(browser, base, { name, keys, presses, hide }) {
  const { page, log } = await openProbe(browser, base);
  const codes = keys.map((key) => probeKeyCodes[key]);
  const start = log.lines.length;
  for (const key of keys) for (let press = 0; press < presses; ++press) await page.keyboard.down(key);
  await until(log, () => keyEvents(log, start, 'down').length === keys.length * presses, 'the presses');
  const lost = log.lines.length;
  await (hide ? setTabHidden(page, true) : loseFocus(page));
  await until(log, () => keyEvents(log, lost, 'up').length >= codes.length, 'the releases');
  if (hide) {
    await sleep(200);
    await setTabHidden(page, false);
  }
  await framesAfter(log, log.lines.length - 1, 3);
  for (const key of keys) await page.keyboard.up(key);
  await framesAfter(log, log.lines.length - 1, 3);
  const released = keyEvents(log, start, 'up');
  check(`${name}: each key released once, no stray release`, sameCodes(released, codes),
    `pressed ${keyEvents(log, start, 'down').join(' ')}, released ${released.join(' ') || 'none'}`);
}

// A hidden tab runs no frames, and the first step when it shows again is an ordinary frame's.
async function testHiddenTab(browser, base) {
  const { page, log } = await openProbe(browser, base);
  await setTabHidden(page, true);
  await sleep(100);
  const hiddenFrom = log.lines.length;
  await sleep(600);
  const framesWhileHidden = log.lines.slice(hiddenFrom).filter((line) => line.startsWith('frame ')).length;
  const mark = log.lines.length;
  await setTabHidden(page, false);
  const back = await nextFrame(log, mark);
  check('a hidden tab runs no frames', framesWhileHidden === 0, `${framesWhileHidden} frames in 600 ms hidden`);
  // The clock stood still while the tab was hidden.
  check('coming back to the tab is not one long step', back.step < 0.1, `first step back ${back.step} s after 700 ms hidden`);
}

// A flood of repeated presses within one frame, then the release: the release still arrives.
async function testPressFlood(browser, base) {
  const { page, log } = await openProbe(browser, base);
  const mark = log.lines.length;
  await page.evaluate(() => {
    for (let repeat = 0; repeat < 100; ++repeat)
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', repeat: repeat > 0 }));
    window.dispatchEvent(new KeyboardEvent('keyup', { key: 'ArrowRight' }));
  });
  const released = await log.waitFor(/^key 358 up$/, mark, 10).then(() => true, () => false);
  check('a release after a flood of repeated presses in one frame still arrives', released);
}

// Until the app's clock starts, each frame shows the app's first state again; from then on each
// frame follows exactly one update. Escape ends the app, and no frame follows.
async function testFrameCycleAndEscape(browser, base) {
  const { page, log } = await openProbe(browser, base);
  const started = log.lines.indexOf('probe: clock started');
  await framesAfter(log, started, 20);
  const framesOf = (lines, offset) => lines.map((_, index) => frameAt(log, offset + index)).filter(Boolean);
  const waiting = framesOf(log.lines.slice(0, started), 0);
  const running = framesOf(log.lines.slice(started), started);
  const repainted = waiting.filter((frame) => frame.updates !== 1);
  check('before the clock starts, frames show the first update\'s state again', waiting.length >= 1 && repainted.length === 0,
    `${waiting.length} frames${repainted.length ? `, first off: ${JSON.stringify(repainted[0])}` : ''}`);
  const broken = running.filter((frame, index) => index > 0
    && (frame.updates !== running[index - 1].updates + 1 || frame.draws !== running[index - 1].draws + 1));
  check('once the clock runs, one update per drawn frame', running.length >= 20 && broken.length === 0,
    `${running.length} frames${broken.length ? `, first off: ${JSON.stringify(broken[0])}` : ''}`);

  const mark = log.lines.length;
  await page.keyboard.press('Escape');
  await log.waitFor(/^exit after \d+ frames$/, mark);
  await log.waitFor(/^probe: ended$/, mark);
  const endedAt = log.lines.length;
  await sleep(300);
  check('Escape ends the app and stops the loop', log.lines.slice(endedAt).every((line) => !line.startsWith('frame ')));
  check('the probe page logs no errors or warnings', log.errors.length + log.warnings.length === 0,
    [...log.errors, ...log.warnings].slice(0, 3).join(' | '));
}

// A calm start: over several loads, the app's first steps are ordinary frame times, not the
// browser's uneven first frames taken as one long step.
async function testCalmStart(browser, base) {
  const loads = 3;
  const firstSteps = 3;
  const summaries = [];
  let calm = true;
  for (let load = 0; load < loads; ++load) {
    const { page, log } = await openProbe(browser, base);
    const started = log.lines.indexOf('probe: clock started');
    const last = await framesAfter(log, started, 40);
    // The frame that starts the clock shows the first update's state once more.
    const steps = log.lines.slice(started, last + 1).map((_, index) => frameAt(log, started + index))
      .filter((frame) => frame && frame.updates > 1).map((frame) => frame.step);
    await page.close();
    const later = steps.slice(firstSteps);
    const median = [...later].sort((a, b) => a - b)[later.length >> 1];
    // A machine busy enough to let ordinary frames come late now and then may do so to the first
    // ones too, by a few milliseconds more than any later one: no first step may be longer than
    // both three times the median and half as long again as the longest later one. A start that
    // is not calm takes a step of a fifth of a second or more.
    const limit = Math.max(3 * median, 1.5 * Math.max(...later));
    const first = steps.slice(0, firstSteps);
    calm &&= first.every((step) => step <= limit) && first.every((step) => step > 0);
    summaries.push(`first ${first.join(', ')} s, median ${median} s, longest later ${Math.max(...later)} s`);
  }
  check(`a calm start: over ${loads} loads, the first steps are ordinary frame times`, calm, summaries.join('; '));
}

// Touches on the page's buttons, by finger: { id, x, y } in CSS pixels.
// Chromium: real touches through the DevTools protocol, which the browser turns into pointer
// events itself (with its implicit capture, leave and cancel). Firefox: its WebDriver BiDi touch
// actions fail here, so the page is sent the pointer events that a touch screen gives, from the
// page itself; leaving a button is then the pointerleave event that the browser would send.
async function touchScreen(page, kind) {
  if (kind === 'chromium') {
    const session = await page.createCDPSession();
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const fingers = new Map();
    const send = (type, touchPoints) => session.send('Input.dispatchTouchEvent', { type, touchPoints });
    return {
      async down(...touches) {
        for (const touch of touches) fingers.set(touch.id, touch);
        await send('touchStart', [...fingers.values()]);
      },
      async move(touch) {
        fingers.set(touch.id, touch);
        await send('touchMove', [...fingers.values()]);
      },
      async up(...ids) {
        const lifted = ids.map((id) => fingers.get(id));
        for (const id of ids) fingers.delete(id);
        await send('touchEnd', lifted);
      },
      async cancel() {
        fingers.clear();
        await send('touchCancel', []);
      },
    };
  }
  const fire = (type, touches) => page.evaluate((eventType, list) => {
    window.touchTargets ??= new Map();
    for (const touch of list) {
      if (eventType === 'pointerdown') window.touchTargets.set(touch.id, document.elementFromPoint(touch.x, touch.y));
      window.touchTargets.get(touch.id).dispatchEvent(new PointerEvent(eventType, {
        pointerId: 100 + touch.id, pointerType: 'touch', isPrimary: false, clientX: touch.x, clientY: touch.y,
        bubbles: eventType !== 'pointerleave', cancelable: true, composed: true,
      }));
    }
  }, type, touches);
  const fingers = new Map();
  return {
    async down(...touches) {
      for (const touch of touches) fingers.set(touch.id, touch);
      await fire('pointerdown', touches);
    },
    async move(touch) {
      fingers.set(touch.id, touch);
      await fire('pointerleave', [touch]);
    },
    async up(...ids) {
      await fire('pointerup', ids.map((id) => fingers.get(id)));
      for (const id of ids) fingers.delete(id);
    },
    async cancel() {
      await fire('pointercancel', [...fingers.values()]);
      fingers.clear();
    },
  };
}

// A pen on the page: in Chromium through the DevTools protocol's mouse events of pointer type
// "pen"; in Firefox, as for touches, the pointer events a pen gives, sent from the page.
async function pen(page, kind) {
  if (kind === 'chromium') {
    const session = await page.createCDPSession();
    const send = (type, { x, y }) => session.send('Input.dispatchMouseEvent',
      { type, x, y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1, pointerType: 'pen' });
    return { down: (at) => send('mousePressed', at), up: (at) => send('mouseReleased', at) };
  }
  const fire = (type, { x, y }) => page.evaluate((eventType, penX, penY) => {
    if (eventType === 'pointerdown') window.penTarget = document.elementFromPoint(penX, penY);
    window.penTarget.dispatchEvent(new PointerEvent(eventType, {
      pointerId: 99, pointerType: 'pen', isPrimary: true, clientX: penX, clientY: penY, bubbles: true, cancelable: true, composed: true,
    }));
  }, type, x, y);
  return { down: (at) => fire('pointerdown', at), up: (at) => fire('pointerup', at) };
}

// The centre of a button, in CSS pixels.
const centreOf = (page, id) => page.evaluate((buttonId) => {
  const box = document.getElementById(buttonId).getBoundingClientRect();
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
}, id);

// Once the page's buttons `ids` show as held.
const buttonsHeld = (page, ids) => waitInPage(page, (list) => list.every((id) => document.getElementById(id).classList.contains('held')), ids, { timeout: 10000 });

async function finger(page, id, buttonId) {
  return { id, ...(await centreOf(page, buttonId)) };
}

// The same input by keys and by the buttons gives the same motion, bit for bit: the probe's clock
// advances 16 ms per update from the first key on, so the ships' states after each update can be
// compared exactly. The app's loop is paused while the keys or buttons go down, so that every
// press reaches the same frame (a browser may deliver two touches a frame apart).
const buttonScenarios = [
  { name: 'thrust', keys: ['ArrowUp'], buttons: ['thrust'] },
  { name: 'turn right', keys: ['ArrowRight'], buttons: ['turn-right'] },
  { name: 'turn left while thrusting', keys: ['ArrowLeft', 'ArrowUp'], buttons: ['turn-left', 'thrust'] },
];

async function testButtonsAsKeys(browser, base, kind, { name, keys, buttons }) {
  const heldFrames = 6;
  const methods = {
    keys: {
      async press(page) {
        for (const key of keys) await page.keyboard.down(key);
      },
      async release(page) {
        for (const key of keys) await page.keyboard.up(key);
      },
    },
    touch: {
      async press(page) {
        page.touch = await touchScreen(page, kind);
        await page.touch.down(...(await Promise.all(buttons.map((button, index) => finger(page, index + 1, button)))));
        await buttonsHeld(page, buttons);
      },
      release: (page) => page.touch.up(...buttons.map((_, index) => index + 1)),
    },
  };
  if (buttons.length === 1) {
    methods.pen = {
      async press(page) {
        page.pen = await pen(page, kind);
        page.penAt = await centreOf(page, buttons[0]);
        await page.pen.down(page.penAt);
        await buttonsHeld(page, buttons);
      },
      release: (page) => page.pen.up(page.penAt),
    };
    methods.mouse = {
      async press(page) {
        const { x, y } = await centreOf(page, buttons[0]);
        await page.mouse.move(x, y);
        await page.mouse.down();
        await buttonsHeld(page, buttons);
      },
      release: (page) => page.mouse.up(),
    };
  }
  const codes = keys.map((key) => probeKeyCodes[key]);
  const motion = {};
  for (const [method, { press, release }] of Object.entries(methods)) {
    const { page, log } = await openProbe(browser, base, '?clock=keys');
    const start = log.lines.length;
    await page.evaluate(() => Module.pauseFrames());
    await press(page);
    await page.evaluate(() => Module.resumeFrames());
    await until(log, () => keyEvents(log, start, 'down').length === codes.length, `${method}: the presses`);
    const lastDown = log.lines.findLastIndex((line) => /^key \d+ down$/.test(line));
    const firstDown = log.lines.findIndex((line, at) => at >= start && /^key \d+ down$/.test(line));
    const end = await framesAfter(log, lastDown, heldFrames);
    const frames = log.lines.slice(firstDown, end + 1).filter((line) => line.startsWith('frame '))
      .map((line) => line.replace(/^frame \d+ updates \d+ /, ''));
    const mark = log.lines.length;
    await release(page);
    await until(log, () => keyEvents(log, mark, 'up').length === codes.length, `${method}: the releases`);
    motion[method] = { frames, presses: keyEvents(log, start, 'down'), releases: keyEvents(log, start, 'up') };
    await page.close();
  }
  const reference = motion.keys;
  for (const method of Object.keys(methods).filter((method) => method !== 'keys')) {
    const { frames, presses, releases } = motion[method];
    const same = frames.length === heldFrames && JSON.stringify(frames) === JSON.stringify(reference.frames);
    check(`${name} by ${method}: the keys ${codes.join(' and ')} pressed and released once each, and the ships move exactly as with the keys`,
      same && sameCodes(presses, codes) && sameCodes(releases, codes),
      same ? `${heldFrames} frames alike` : `${frames[0] ?? 'no frame'} against ${reference.frames[0]}; presses ${presses}, releases ${releases}`);
  }
}

// Several fingers: each button is held while any finger is on it, and lifting one finger
// releases only what no other finger holds.
async function testMultiTouch(browser, base, kind) {
  const { page, log } = await openProbe(browser, base);
  const touch = await touchScreen(page, kind);
  const start = log.lines.length;
  await touch.down(await finger(page, 1, 'thrust'), await finger(page, 2, 'turn-left'));
  await touch.down(await finger(page, 3, 'thrust'));
  await until(log, () => keyEvents(log, start, 'down').length === 2, 'the presses');
  const steps = [];
  for (const [lift, expected] of [[2, [356]], [1, [356]], [3, [356, 357]]]) {
    await touch.up(lift);
    await framesAfter(log, log.lines.length - 1, 3);
    steps.push({ lift, expected, released: keyEvents(log, start, 'up') });
  }
  check('several fingers hold several buttons; lifting one releases only what no other finger holds',
    sameCodes(keyEvents(log, start, 'down'), [356, 357]) && steps.every(({ expected, released }) => sameCodes(released, expected)),
    steps.map(({ lift, released }) => `finger ${lift} lifted: released ${released.join(' ') || 'none'}`).join('; '));
}

// A held button lets go when its pointer does, in every way a pointer can go, exactly once.
const buttonReleaseCases = [
  { name: 'a touch cancelled by the browser', touch: true, act: ({ touch }) => touch.cancel() },
  { name: 'a finger sliding off the button', touch: true, act: ({ touch, page }) => centreOf(page, 'thrust').then(({ x, y }) => touch.move({ id: 1, x, y: y - 150 })) },
  { name: 'the focus lost while a finger holds it', touch: true, act: ({ page }) => loseFocus(page) },
  { name: 'the tab hidden while a finger holds it', touch: true, act: async ({ page }) => { await setTabHidden(page, true); await sleep(200); await setTabHidden(page, false); } },
  { name: 'the mouse pointer leaving the button', touch: false, act: ({ page }) => centreOf(page, 'thrust').then(({ x, y }) => page.mouse.move(x, y - 150)) },
];

async function testButtonRelease(browser, base, kind, { name, touch: byTouch, act }) {
  const { page, log } = await openProbe(browser, base);
  const touch = byTouch ? await touchScreen(page, kind) : null;
  const start = log.lines.length;
  if (touch) {
    await touch.down(await finger(page, 1, 'thrust'));
  } else {
    const { x, y } = await centreOf(page, 'thrust');
    await page.mouse.move(x, y);
    await page.mouse.down();
  }
  await log.waitFor(/^key 357 down$/, start);
  const mark = log.lines.length;
  await act({ page, touch });
  await log.waitFor(/^key 357 up$/, mark);
  await framesAfter(log, log.lines.length - 1, 3);
  // The pointer then goes up as well: that must not release the key a second time.
  if (touch) await touch.up(1).catch(() => {});
  else await page.mouse.up();
  await framesAfter(log, log.lines.length - 1, 3);
  check(`${name} releases a held button once`, sameCodes(keyEvents(log, start, 'up'), [357]) && sameCodes(keyEvents(log, start, 'down'), [357]),
    `pressed ${keyEvents(log, start, 'down').join(' ')}, released ${keyEvents(log, start, 'up').join(' ')}`);
}

// The page's buttons: real buttons with names, and while one is held no gesture scrolls, zooms,
// selects text or opens a context menu.
async function testButtonsOnThePage(browser, base, kind) {
  const { page, log } = await openPage(browser, `${base}/site/index.html`);
  await log.waitFor(/^shipdrift: first frame \d+ ms after navigation$/);
  const names = await page.evaluate(() => [...document.querySelectorAll('#controls > *')]
    .map((element) => `${element.tagName.toLowerCase()}#${element.id} "${element.getAttribute('aria-label')}"`));
  check('the page has three buttons with accessible names',
    JSON.stringify(names) === JSON.stringify(['button#turn-left "Turn left"', 'button#thrust "Thrust"', 'button#turn-right "Turn right"']),
    names.join(', '));
  const defaults = () => page.evaluate(() => {
    const prevented = (target, event) => !target.dispatchEvent(event);
    const thrust = document.getElementById('thrust');
    const style = getComputedStyle(thrust);
    return {
      buttonTouch: style.touchAction,
      buttonSelect: style.userSelect,
      pageTouch: getComputedStyle(document.documentElement).touchAction,
      contextMenu: prevented(document.body, new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
      selectStart: prevented(document.getElementById('help'), new Event('selectstart', { bubbles: true, cancelable: true })),
      touchMove: prevented(document.body, new Event('touchmove', { bubbles: true, cancelable: true })),
    };
  });
  const touch = await touchScreen(page, kind);
  await touch.down(await finger(page, 1, 'thrust'));
  const held = await defaults();
  await touch.up(1);
  const free = await defaults();
  const expectedHeld = { buttonTouch: 'none', buttonSelect: 'none', pageTouch: 'none', contextMenu: true, selectStart: true, touchMove: true };
  const expectedFree = { ...expectedHeld, pageTouch: 'auto', contextMenu: false, selectStart: false, touchMove: false };
  check('while a button is held nothing scrolls, zooms, selects text or opens a context menu; after, the page is as before',
    JSON.stringify(held) === JSON.stringify(expectedHeld) && JSON.stringify(free) === JSON.stringify(expectedFree),
    `held ${JSON.stringify(held)}, free ${JSON.stringify(free)}`);
  check('the page logs no errors with its buttons used', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
}

// Escape while the page is still loading ends the demo as it does later: the page says so, and
// the canvas shows the app's frame, never a plain one of the kit's.
const earlyEscapeCases = [
  { name: 'while its program is still loading', holdProgram: true, when: null },
  { name: 'at its first frame', holdProgram: false, when: /^shipdrift: first frame/ },
];

async function testEarlyEscape(browser, base, { name, holdProgram, when }) {
  const { page, log } = await openPage(browser, `${base}/site/index.html`, undefined, async (fresh) => {
    if (!holdProgram) return;
    // The program's download waits until the test lets it go.
    await fresh.evaluateOnNewDocument(() => {
      const fetchNow = window.fetch;
      const released = new Promise((resolve) => { window.releaseProgram = resolve; });
      window.fetch = (...request) => released.then(() => fetchNow(...request));
    });
  });
  if (when) await log.waitFor(when);
  const mark = log.lines.length;
  await page.keyboard.press('Escape');
  if (holdProgram) await page.evaluate(() => window.releaseProgram());
  await log.waitFor(/^shipdrift: the demo has ended$/, mark);
  const help = await page.evaluate(() => document.getElementById('help').textContent);
  const box = await page.evaluate(() => {
    const { left, top, width, height } = document.getElementById('canvas').getBoundingClientRect();
    return { x: left + 1, y: top + 1, width: width - 2, height: height - 2 };
  });
  const colours = Object.entries(await coloursIn(page, box));
  const all = colours.reduce((sum, [, count]) => sum + count, 0);
  const white = colours.find(([colour]) => Number(colour) === 0xffffff)?.[1] ?? 0;
  // The app's frame is white but for its ships, lines and readouts.
  const appFrame = white > 0.9 * all && white < all;
  check(`Escape ${name}: the demo ends, the page says so, and the canvas shows the app's frame`,
    /The demo has ended/.test(help) && appFrame && log.errors.length === 0,
    `${help.trim()}; ${white} of ${all} pixels white${log.errors.length ? `; ${log.errors[0]}` : ''}`);
}

// A browser without WebGL: one line that names the program and says what to do, nothing else.
async function testNoWebGL(browser, base) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
    };
  });
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(String(error)));
  const lines = [];
  const printed = new Promise((resolve) => page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') resolve();
  }));
  await page.goto(`${base}/test-site/probe.html`);
  await Promise.race([printed, sleep(30000)]);
  await sleep(300);
  check('without WebGL: one error line naming the program and what to do, no frame',
    errors.length === 1 && /^web-probe: this browser offers no WebGL; turn on hardware acceleration/.test(errors[0])
      && !lines.some((line) => line.startsWith('frame ')), errors.join(' | '));
  await page.close();
}

// ---------------------------------------------------------------------------------------------
// The page itself
// ---------------------------------------------------------------------------------------------

async function testPage(browser, base) {
  const site = path.join(buildWeb, 'site');
  // The page and every file it names for loading: its style, scripts and the preloaded wasm.
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const loaded = [...html.matchAll(/<(?:script [^>]*src|link rel="(?:stylesheet|preload)" href)="([^"]+)"/g)].map((match) => match[1]);
  const weight = ['index.html', ...loaded].reduce((sum, file) => sum + fs.statSync(path.join(site, file)).size, 0);
  check(`page weight at most ${pageWeightLimit / 1024} KB (html + css + js + wasm)`, weight <= pageWeightLimit && loaded.includes('shipdrift.wasm'),
    `${weight} bytes: index.html, ${loaded.join(', ')}`);

  const { page, log } = await openPage(browser, `${base}/site/index.html`);
  const first = log.lines[await log.waitFor(/^shipdrift: first frame \d+ ms after navigation$/)];
  console.log(`      ${first}`);
  const mark = log.lines.length;
  await page.keyboard.press('Escape');
  await log.waitFor(/^shipdrift: the demo has ended$/, mark);
  const help = await page.evaluate(() => document.getElementById('help').textContent);
  check('Escape ends the demo and the page says so', /demo has ended/.test(help), help.trim());
  check('the page logs no errors or warnings', log.errors.length + log.warnings.length === 0,
    [...log.errors, ...log.warnings].slice(0, 3).join(' | '));
  await page.close();
}

// ---------------------------------------------------------------------------------------------
// The page at any screen size: the whole frame in view, scaled with its aspect kept
// ---------------------------------------------------------------------------------------------

// Lets the page lay itself out again after a change of viewport.
const nextPaint = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// How many pixels of each colour (0xRRGGBB) the screenshot of `clip` (CSS pixels) holds.
async function coloursIn(page, clip, screenshotOptions = {}) {
  const shot = await page.screenshot({ encoding: 'base64', clip, ...screenshotOptions });
  return page.evaluate(async (data) => {
    // Decoded from its bytes rather than loaded from a data: address, which the page's
    // Content-Security-Policy refuses.
    const bytes = Uint8Array.from(atob(data), (character) => character.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = {};
    for (let at = 0; at < pixels.length; at += 4) {
      const colour = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
      counts[colour] = (counts[colour] ?? 0) + 1;
    }
    return counts;
  }, shot);
}

// Of the screenshot of `clip` (CSS pixels): the pixels that are not white, and of them those of a
// colour between the pure ones (black, blue, red: every channel 0 or 255).
async function shadesIn(page, clip) {
  let between = 0;
  let ink = 0;
  for (const [colour, count] of Object.entries(await coloursIn(page, clip, { captureBeyondViewport: false }))) {
    const channels = [Number(colour) >> 16, (Number(colour) >> 8) & 0xff, Number(colour) & 0xff];
    if (channels.every((value) => value === 255)) continue;
    ink += count;
    if (!channels.every((value) => value === 0 || value === 255)) between += count;
  }
  return { between, ink };
}

const screens = [
  { name: 'a small desktop window', width: 800, height: 600, deviceScaleFactor: 1, landscapeHint: false },
  { name: 'a small window on a 2x screen', width: 800, height: 600, deviceScaleFactor: 2, landscapeHint: false },
  { name: 'a large window on a 2x screen', width: 1100, height: 850, deviceScaleFactor: 2, landscapeHint: false },
  { name: 'a phone upright', width: 390, height: 844, deviceScaleFactor: 3, landscapeHint: true },
  { name: 'a phone on its side', width: 844, height: 390, deviceScaleFactor: 3, landscapeHint: false },
];

async function testPageFits(browser, base) {
  const { page, log } = await openPage(browser, `${base}/site/index.html`);
  await log.waitFor(/^shipdrift: first frame \d+ ms after navigation$/);
  const canvasWidths = {};
  for (const screen of screens) {
    await page.setViewport(screen);
    await nextPaint(page);
    const layout = await page.evaluate(() => {
      const box = (element) => {
        const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
        return { left, top, right, bottom, width, height };
      };
      const root = document.documentElement;
      const canvas = document.getElementById('canvas');
      // The bench's plot is measured by its own test: on a phone held upright the page scrolls to it.
      const plot = document.getElementById('plot');
      const plotHidden = plot.hidden;
      plot.hidden = true;
      const scrollWidth = root.scrollWidth;
      const scrollHeight = root.scrollHeight;
      plot.hidden = plotHidden;
      return {
        view: { width: root.clientWidth, height: root.clientHeight, scrollWidth, scrollHeight },
        innerWidth: window.innerWidth,
        ratio: window.devicePixelRatio,
        buffer: `${canvas.width}x${canvas.height}`,
        canvas: box(canvas),
        parts: Object.fromEntries(['turn-left', 'thrust', 'turn-right', 'help'].map((id) => [id, box(document.getElementById(id))])),
        hintShown: document.getElementById('landscape').getClientRects().length > 0,
        hint: box(document.getElementById('landscape')),
      };
    });
    const { view, canvas } = layout;
    const problems = [];
    if (layout.innerWidth !== screen.width || layout.ratio !== screen.deviceScaleFactor) {
      problems.push(`the browser gave ${layout.innerWidth} CSS pixels at ratio ${layout.ratio}`);
    }
    if (layout.buffer !== '1024x768') problems.push(`the app draws ${layout.buffer}`);
    if (view.scrollWidth > view.width || view.scrollHeight > view.height) {
      problems.push(`scrolls: ${view.scrollWidth}x${view.scrollHeight} in ${view.width}x${view.height}`);
    }
    const boxes = { canvas, ...layout.parts, ...(layout.hintShown ? { landscape: layout.hint } : {}) };
    for (const [name, box] of Object.entries(boxes)) {
      const inside = box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0
        && box.right <= view.width + 0.01 && box.bottom <= view.height + 0.01;
      if (!inside) problems.push(`${name} at (${box.left}, ${box.top})-(${box.right}, ${box.bottom})`);
    }
    if (Math.abs(canvas.width / canvas.height - 4 / 3) > 0.01) problems.push(`canvas ${canvas.width}x${canvas.height}, not 4:3`);
    // As large as the window allows, give or take the panel and a whole-pixel scale.
    const largest = Math.min(view.width, (view.height * 4) / 3);
    if (canvas.width < 0.75 * largest) problems.push(`canvas ${canvas.width} wide where ${largest} would fit`);
    if (layout.hintShown !== screen.landscapeHint) problems.push(`the landscape hint is ${layout.hintShown ? '' : 'not '}shown`);
    canvasWidths[screen.name] = canvas.width;

    // Enlarged, the readouts (black, blue and red on white) stay pure colours: smoothing would add
    // shades in between. Shrunk, they are smoothed, which keeps a trace of every glyph's stroke
    // where an unsmoothed shrink drops whole rows and columns.
    const devicePixels = (canvas.width * screen.deviceScaleFactor) / 1024;
    const scale = canvas.width / 1024;
    const readouts = { x: canvas.left + 1, y: canvas.top + 40 * scale, width: canvas.width - 2, height: 140 * scale };
    const shades = await shadesIn(page, readouts);
    // Layout rounds CSS sizes to 1/64 pixel.
    const enlarged = devicePixels > 0.999;
    if (shades.ink < 300) problems.push(`only ${shades.ink} ink pixels in the readouts`);
    if (enlarged ? shades.between > 0 : shades.between === 0) {
      problems.push(`${shades.between} in-between shades at ${devicePixels.toFixed(2)} device pixels per canvas pixel`);
    }
    check(`the page fits ${screen.name} (${screen.width}x${screen.height} at ${screen.deviceScaleFactor}x): whole frame, controls and help in view, `
      + `4:3, no scrolling, ${enlarged ? 'enlarged without smoothing' : 'shrunk with smoothing'}`,
      problems.length === 0, problems.length ? problems.join('; ') : `canvas ${canvas.width.toFixed(1)}x${canvas.height.toFixed(1)}`);
  }
  check('a phone shows the demo larger on its side, as the page tells it',
    canvasWidths['a phone on its side'] > 1.2 * canvasWidths['a phone upright'],
    `${canvasWidths['a phone on its side']} against ${canvasWidths['a phone upright']} CSS pixels wide`);
  check('the page logs no errors or warnings at any size', log.errors.length + log.warnings.length === 0,
    [...log.errors, ...log.warnings].slice(0, 3).join(' | '));
  await page.close();
}

// ---------------------------------------------------------------------------------------------
// The explanation page, made from docs/physics.md and the README's section on what you see
// ---------------------------------------------------------------------------------------------

function markdownHeadings(text) {
  return [...text.matchAll(/^#+ (.+)$/gm)].map((match) => match[1].replace(/[*`]/g, '').trim());
}

async function testExplanationPage(browser, base) {
  const { page, log } = await openPage(browser, `${base}/site/index.html`);
  await log.waitFor(/^shipdrift: first frame \d+ ms after navigation$/);
  const hrefsOf = () => page.evaluate(() => [...document.links].map((link) => link.href));
  const demoLinks = await hrefsOf();
  const link = await page.$('#help a[href="explanation.html"]');
  check('the page links to the explanation', link !== null, demoLinks.join(', '));
  if (!link) return;
  const [response] = await Promise.all([page.waitForNavigation(), link.click()]);
  check('the explanation is served as UTF-8 HTML', response.status() === 200 && response.headers()['content-type'] === 'text/html; charset=utf-8',
    `${response.status()} ${response.headers()['content-type']}`);

  const physics = fs.readFileSync(new URL('../../docs/physics.md', import.meta.url), 'utf8');
  const shown = await page.evaluate(() => ({
    headings: [...document.querySelectorAll('h2, h3')].map((heading) => heading.textContent.replace(/\s+/g, ' ').trim()),
    tables: [...document.querySelectorAll('table')].map((table) => ({
      headers: table.querySelectorAll('thead th').length, rows: table.querySelectorAll('tbody tr').length,
    })),
    images: [...document.images].map((image) => ({ src: image.getAttribute('src'), width: image.complete ? image.naturalWidth : 0 })),
    text: document.body.innerText,
    charset: document.characterSet,
    brokenAnchors: [...document.querySelectorAll('a[href^="#"]')].map((link) => link.getAttribute('href'))
      .filter((href) => !document.getElementById(decodeURIComponent(href.slice(1)))),
  }));
  // First the README's section on what the screen shows (web/CMakeLists.txt names it), then
  // docs/physics.md.
  const readme = fs.readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
  const readmeSections = [...readme.matchAll(/^## (.+)$/gm)].map((match) => match[1].trim());
  const [fromReadme, ...fromPhysics] = shown.headings;
  const physicsHeadings = markdownHeadings(physics);
  check('the explanation has a section of the README, then every heading of docs/physics.md, in order',
    readmeSections.includes(fromReadme) && JSON.stringify(fromPhysics) === JSON.stringify(physicsHeadings), shown.headings.join(' / '));
  const sourceTables = physics.match(/^\|[-| :]+\|$/gm)?.length ?? 0;
  check('the explanation has every table of docs/physics.md, each with its header and rows',
    sourceTables > 0 && shown.tables.length === sourceTables && shown.tables.every((table) => table.headers >= 3 && table.rows >= 3),
    `${shown.tables.length} tables on the page, ${sourceTables} in the source`);
  check('the explanation\'s drift plot loads', shown.images.length > 0 && shown.images.every((image) => image.width > 0),
    shown.images.map((image) => `${image.src} ${image.width} px wide`).join(', '));
  const signs = ['—', '×', '−', '≈', '√'];
  const missing = signs.filter((sign) => !shown.text.includes(sign));
  const garbled = /â€|Ã|Â/.test(shown.text);
  check('the explanation reads in UTF-8: —, ×, −, ≈ and √ come out right', shown.charset === 'UTF-8' && missing.length === 0 && !garbled,
    `${shown.charset}${missing.length ? `, missing ${missing.join(' ')}` : ''}${garbled ? ', garbled text' : ''}`);
  const explanationLinks = await hrefsOf();
  const toMarkdown = [...demoLinks, ...explanationLinks].filter((href) => /\.(md|txt)(#.*)?$/i.test(href));
  check('no raw Markdown: none in the explanation\'s text, no link to a Markdown or text file, links within the page land, and one goes back to the demo',
    !/\*\*|^#|\|---/m.test(shown.text) && toMarkdown.length === 0 && shown.brokenAnchors.length === 0
      && explanationLinks.includes(`${base}/site/index.html`),
    [...toMarkdown, ...shown.brokenAnchors].join(', '));
  check('the explanation loads with no errors', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
  await page.close();
}

// ---------------------------------------------------------------------------------------------
// driftplot and the number formatting under Node.js against the native builds
// ---------------------------------------------------------------------------------------------

function testUnderNode() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'driftplot-'));
  const run = (command, args, cwd) => spawnSync(command, args, { cwd, encoding: 'utf8', timeout: 120000 });
  for (const side of ['native', 'web']) fs.mkdirSync(path.join(work, side));
  const wasm = path.join(buildWeb, 'tools', 'driftplot.js');
  for (const mode of ['series', 'stall']) {
    // Each writes into its own folder, given as ".": the printed text names it.
    const native = run(path.resolve(nativeBuild, 'tools', 'driftplot'), [mode, ...(mode === 'series' ? ['.'] : [])], path.join(work, 'native'));
    const web = run('node', [path.resolve(wasm), mode, ...(mode === 'series' ? ['.'] : [])], path.join(work, 'web'));
    check(`driftplot ${mode}: WebAssembly under Node.js prints what the native build prints`,
      native.status === 0 && web.status === 0 && native.stdout.length > 0 && web.stdout === native.stdout,
      native.status === 0 && web.status === 0 ? "" : `${native.stderr}${web.stderr}`.trim().slice(-300));
  }
  const files = fs.readdirSync(path.join(work, 'native'));
  const read = (side, file) => (fs.existsSync(path.join(work, side, file)) ? fs.readFileSync(path.join(work, side, file)) : null);
  const same = files.length === 3 && files.every((file) => read('web', file)?.equals(read('native', file)));
  check('physics under a scripted clock and key script: driftplot series files are byte for byte the native ones', same,
    files.join(', '));
  fs.rmSync(work, { recursive: true, force: true });

  // The native side formats with std::to_chars, the WebAssembly side with printf.
  const nativeText = run(path.resolve(nativeBuild, 'tests', 'number-text'), []);
  const webText = run('node', [path.resolve(buildWeb, 'web', 'number-text.js')]);
  check('ofToString and ofToChars under Node.js write what the native build writes, under a German locale',
    nativeText.status === 0 && webText.status === 0 && nativeText.stdout.split('\n').length > 20 && webText.stdout === nativeText.stdout,
    `${nativeText.stderr ?? ''}${webText.stderr ?? ''}`.trim().slice(-300));
}

// ---------------------------------------------------------------------------------------------
// Frames per second and main-thread work per frame, against a bare page with one triangle
// ---------------------------------------------------------------------------------------------

// Room for the bench's plot beside the demo, so that the page is measured with it shown.
const measureViewport = { width: 1600, height: 900 };

async function measure(browser, base) {
  const pages = [
    ['shipdrift page', `${base}/site/index.html`, /^shipdrift: first frame/],
    ['one triangle', `${base}/test-site/triangle.html`, /^triangle: first frame/],
  ];
  const pairs = Number(process.env.PAIRS ?? 8);
  const seconds = Number(process.env.SECONDS_PER_RUN ?? 3);
  const ratios = { wall: [], processor: [] };
  // The two pages in turn, so that a change in the machine's load falls on both alike.
  for (let pair = 1; pair <= pairs; ++pair) {
    const work = { wall: [], processor: [] };
    for (const [name, url, firstLine] of pair % 2 ? pages : [...pages].reverse()) {
      // A context of its own, as every learner's first visit: no service worker from the load before.
      const context = await browser.createBrowserContext();
      const { page, log } = await openPage(context, url, measureViewport);
      await log.waitFor(firstLine);
      await sleep(1000);
      const plotShown = await page.evaluate(() => document.getElementById('plot')?.hidden === false);
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      const before = await metric();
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
  }
  const summary = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length / 2;
    const median = sorted.length % 2 ? sorted[Math.floor(middle)] : (sorted[middle - 1] + sorted[middle]) / 2;
    return `${median.toFixed(2)} (range ${sorted[0].toFixed(2)}-${sorted[sorted.length - 1].toFixed(2)})`;
  };
  // The tasks' wall-clock time counts a main thread that waits too (for the compositor, say, or
  // for a processor while the machine is busy); its processor time counts only what it did.
  console.log(`main-thread work per frame, shipdrift page / one triangle, median of ${pairs} pairs: ${summary(ratios.wall)}`);
  console.log(`main-thread processor time per frame, the same pages: ${summary(ratios.processor)}`);
}

// ---------------------------------------------------------------------------------------------
// The page's pictures in the docs: on a desktop and on a phone, a moment after a burst of thrust
// ---------------------------------------------------------------------------------------------

const pictures = [
  { file: 'web-screenshot.png', viewport: { width: 1040, height: 880, deviceScaleFactor: 1 } },
  { file: 'web-phone.png', viewport: { width: 390, height: 844, deviceScaleFactor: 2 } },
  { file: 'web-phone-landscape.png', viewport: { width: 844, height: 390, deviceScaleFactor: 2 } },
  { file: 'web-bench.png', viewport: { width: 1440, height: 810, deviceScaleFactor: 1 }, query: '?fps=30' },
];

async function takePictures(browser, base, folder) {
  for (const { file, viewport, query = '' } of pictures) {
    const { page, log } = await openPage(browser, `${base}/site/index.html${query}`, viewport);
    await log.waitFor(/^shipdrift: first frame \d+ ms after navigation$/);
    // The app's clock starts within 2 s of the first frame (the calm start); keys before it move nothing.
    await sleep(2500);
    await page.keyboard.down('ArrowUp');
    await sleep(400);
    await page.keyboard.up('ArrowUp');
    await sleep(300);
    await page.screenshot({ path: path.join(folder, file) });
    console.log(`${path.join(folder, file)}: ${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x`);
    await page.close();
  }
}

// ---------------------------------------------------------------------------------------------
// The page for every learner: the readouts as text, accessibility, a strict Content-Security-
// Policy, a lost GPU context, and the site kept for use offline
// ---------------------------------------------------------------------------------------------

// The strings of the app's frame, in the order and colours it draws them, for the eight numbers
// of a probe "readouts" line.
function expectedReadouts(numbers) {
  const [eulerX, eulerY, diffVX, diffVY, diffPX, diffPY, rk4X, rk4Y] = numbers;
  const blue = '#0000ff';
  const black = '#000000';
  const red = '#ff0000';
  return [
    [blue, `Euler Velocity X: ${eulerX}`], [blue, `Euler Velocity Y: ${eulerY}`],
    [black, 'Diff Velocity visualization: '], [black, `Diff Velocity X: ${diffVX}`], [black, `Diff Velocity Y: ${diffVY}`],
    [black, `Diff Position X: ${diffPX}`], [black, `Diff Position Y: ${diffPY}`], [black, 'Diff Position visualization: '],
    [red, `RK4 Velocity X: ${rk4X}`], [red, `RK4 Velocity Y: ${rk4Y}`],
  ].map(([colour, text]) => `${colour} ${text}`);
}

// The page's readouts: each line's colour (as #rrggbb) and text.
const readoutsShown = (page) => page.evaluate(() => [...document.querySelectorAll('#readouts-list li')].map((item) => {
  const [r, g, b] = getComputedStyle(item).color.match(/\d+/g).map(Number);
  return `#${[r, g, b].map((value) => value.toString(16).padStart(2, '0')).join('')} ${item.textContent}`;
}));

// The readouts as text: the app's own strings, in its colours, updated at least ten times a
// second while the frames come, and the last frame's at once when no other follows.
async function testReadoutsText(browser, base) {
  const { page, log } = await openProbe(browser, base, '?clock=keys');
  await page.evaluate(() => {
    window.readoutUpdates = [];
    new MutationObserver(() => window.readoutUpdates.push(performance.now()))
      .observe(document.getElementById('readouts-list'), { childList: true, subtree: true, characterData: true });
  });
  const start = log.lines.length;
  await page.keyboard.down('ArrowUp');
  await page.keyboard.down('ArrowLeft');
  const from = await framesAfter(log, await log.waitFor(/^key 356 down$/, start), 3);
  const watchedFrom = await page.evaluate(() => performance.now());
  const to = await framesAfter(log, from, 90);
  const { updates, span } = await page.evaluate((since) => ({
    updates: window.readoutUpdates.filter((time) => time >= since).length, span: performance.now() - since,
  }), watchedFrom);
  const frames = log.lines.slice(from, to + 1).filter((line) => line.startsWith('frame ')).length;
  // Ten a second, or one a frame where frames come slower than that.
  const wanted = Math.min(frames, Math.floor(span / 100)) - 1;
  check('the readouts as text are updated at least ten times a second while frames come', updates >= wanted,
    `${updates} updates and ${frames} frames in ${Math.round(span)} ms`);

  // Paused while the keys are held, so that the readouts change up to the last frame. Every frame
  // line that the page wrote before the pause comes before the mark.
  await page.evaluate(() => {
    Module.pauseFrames();
    console.log('probe test: paused');
  });
  const paused = await log.waitFor(/^probe test: paused$/, to);
  const lastFrameLine = () => log.lines.findLastIndex((line) => line.startsWith('readouts '));
  const last = lastFrameLine();
  check('the probe drew frames before its pause', last > 0 && last < paused);
  const expected = expectedReadouts(log.lines[last].split(' ').slice(1));
  let shown = [];
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline) {
    shown = await readoutsShown(page);
    if (JSON.stringify(shown) === JSON.stringify(expected)) break;
    await sleep(50);
  }
  check('the readouts as text are the last frame\'s strings, exactly, in the ships\' colours, once the frames stop',
    JSON.stringify(shown) === JSON.stringify(expected) && lastFrameLine() === last,
    JSON.stringify(shown) === JSON.stringify(expected) ? `${shown[0]} ... ${shown[shown.length - 1]}` : `shown ${shown.join(' | ')}; expected ${expected.join(' | ')}`);
  await page.evaluate(() => Module.resumeFrames());
  await page.keyboard.up('ArrowUp');
  await page.keyboard.up('ArrowLeft');
}

// The page's own parts for screen readers, on a phone and on a desktop: a text alternative for
// the canvas, the readouts in a labelled region that is not live, shown large on a phone and
// hidden but there on a desktop.
async function testReadoutsOnThePage(browser, base) {
  const { page, log } = await openPage(browser, `${base}/site/index.html`, { width: 390, height: 844, deviceScaleFactor: 3 });
  await log.waitFor(/^shipdrift: first frame \d+ ms after navigation$/);
  await waitInPage(page, () => document.querySelectorAll('#readouts-list li').length > 0);
  const look = () => page.evaluate(() => {
    const region = document.getElementById('readouts');
    const items = [...document.querySelectorAll('#readouts-list li')];
    const box = region.getBoundingClientRect();
    let live = null;
    for (let element = region; element; element = element.parentElement) live ??= element.getAttribute('aria-live');
    const canvas = document.getElementById('canvas');
    return {
      label: document.getElementById(region.getAttribute('aria-labelledby'))?.textContent,
      tag: region.tagName.toLowerCase(),
      live,
      lines: items.length,
      smallestFont: Math.min(...items.map((item) => parseFloat(getComputedStyle(item).fontSize))),
      box: { width: box.width, height: box.height, bottom: box.bottom },
      display: getComputedStyle(region).display,
      text: region.textContent,
      canvas: `${canvas.getAttribute('role')}: ${canvas.getAttribute('aria-label')}`,
      viewHeight: document.documentElement.clientHeight,
    };
  });
  const phone = await look();
  await page.setViewport({ width: 1100, height: 850 });
  await nextPaint(page);
  const desktop = await look();
  check('the canvas has a text alternative', /^img: The demo: .{60,}/.test(phone.canvas), phone.canvas);
  check('the readouts are a labelled region that is not announced on every change',
    phone.tag === 'section' && phone.label === 'Readouts' && (phone.live === null || phone.live === 'off'), `${phone.tag} "${phone.label}", aria-live ${phone.live}`);
  check('on a phone the readouts show as text at least 12 CSS pixels tall, within the window',
    phone.lines === 10 && phone.smallestFont >= 12 && phone.box.height > phone.lines * 12 && phone.box.bottom <= phone.viewHeight,
    `${phone.lines} lines at ${phone.smallestFont} px, ${phone.box.width.toFixed(0)}x${phone.box.height.toFixed(0)}`);
  check('on a desktop the readouts are hidden but there for screen readers',
    desktop.display !== 'none' && desktop.box.width <= 1 && desktop.box.height <= 1 && /RK4 Velocity Y: -?\d+\.\d{7}/.test(desktop.text),
    `${desktop.box.width}x${desktop.box.height}, ${desktop.text.length} characters`);
  check('the page logs no errors with its readouts', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
}

// Every control by keyboard: Tab reaches each, in order, with a visible focus ring (the page's
// own style), and Space or Enter held on a button is the button held (on the probe, which logs
// the keys the app is given).
async function testKeyboardControls(browser, base) {
  const demo = await openPage(browser, `${base}/site/index.html`);
  await demo.log.waitFor(/^shipdrift: first frame/);
  // Every button and link, in the page's order, each named by its id, address or label.
  const controls = await demo.page.evaluate(() => [...document.querySelectorAll('button, a[href]')]
    .map((control) => control.id || control.getAttribute('href') || control.getAttribute('aria-label')));
  const reached = [];
  for (let tab = 0; tab < controls.length; ++tab) {
    await demo.page.keyboard.press('Tab');
    reached.push(await demo.page.evaluate(() => {
      const focused = document.activeElement;
      const style = getComputedStyle(focused);
      const name = focused.id || focused.getAttribute('href') || focused.getAttribute('aria-label');
      return `${name} ${style.outlineStyle} ${parseFloat(style.outlineWidth)}`;
    }));
  }
  const expected = controls.map((name) => `${name} solid 3`);
  check('Tab reaches every control in order, each with a visible focus ring', JSON.stringify(reached) === JSON.stringify(expected), reached.join(', '));

  const { page, log } = await openProbe(browser, base);
  const held = [];
  for (const [id, key, code] of [['turn-left', ' ', 356], ['thrust', 'Enter', 357], ['turn-right', ' ', 358]]) {
    await page.focus(`#${id}`);
    const mark = log.lines.length;
    await page.keyboard.down(key);
    await log.waitFor(new RegExp(`^key ${code} down$`), mark);
    await page.keyboard.up(key);
    await log.waitFor(new RegExp(`^key ${code} up$`), mark);
    held.push(code);
  }
  check('a button is held by Space or Enter held on it', held.length === 3, `keys ${held.join(', ')} pressed and released`);
}

// axe-core's WCAG 2.x A and AA rules, run in the page.
const axeSource = fs.readFileSync(new URL('node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
const axePages = [
  { name: 'the demo on a phone', file: 'index.html', viewport: { width: 390, height: 844, deviceScaleFactor: 2 }, ready: /^shipdrift: first frame/ },
  { name: 'the demo on a desktop', file: 'index.html', viewport: { width: 1100, height: 850 }, ready: /^shipdrift: first frame/ },
  { name: 'the explanation', file: 'explanation.html', viewport: { width: 1100, height: 850 }, ready: null },
];

async function testAccessibility(browser, base, { name, file, viewport, ready }) {
  const { page, log } = await openPage(browser, `${base}/site/${file}`, viewport);
  if (ready) await log.waitFor(ready);
  if (file === 'index.html') await waitInPage(page, () => document.querySelectorAll('#readouts-list li').length > 0);
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] } });
    return results.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
  check(`axe-core finds no WCAG 2.2 A or AA violation: ${name}`, violations.length === 0, violations.join('; '));
}

// The Content-Security-Policy: no inline script or eval, and nothing the page loads is refused.
// An inline script put in afterwards is refused and reported, so the watch is known to work.
const policyPages = [
  { file: 'index.html', ready: /^shipdrift: offline copy registered$/ },
  { file: 'explanation.html', ready: null },
];

async function testContentSecurityPolicy(browser, base, { file, ready }) {
  const { page, log } = await openPage(browser, `${base}/site/${file}`, undefined, (fresh) => fresh.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.log(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
    });
  }));
  if (ready) await log.waitFor(ready);
  else await waitInPage(page, () => document.readyState === 'complete' && [...document.images].every((image) => image.complete));
  const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '');
  const violations = () => log.lines.filter((line) => line.startsWith('policy violation: '));
  const clean = violations().length === 0;
  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineScriptRan = true;';
    document.body.appendChild(script);
  });
  await until(log, () => violations().length > 0, 'the inline script reported', 10).catch(() => {});
  const inlineRan = await page.evaluate(() => window.inlineScriptRan === true);
  check(`${file}: a strict Content-Security-Policy, and loading the page breaks none of it`,
    clean && /default-src 'none'/.test(policy) && !/'unsafe-inline'|'unsafe-eval'/.test(policy) && !inlineRan && violations().length === 1
      && log.errors.filter((line) => !/Content.Security.Policy|inline/i.test(line)).length === 0,
    `${violations().join(' | ') || 'no violation'}${inlineRan ? '; the inline script ran' : ''}; ${policy}`);
}

// A lost GPU context pauses the demo like a hidden tab; once it is back the renderer draws again
// and the demo goes on from the same state with an ordinary step. Steps: hold (a key), hide,
// show, lose, restore.
const contextLossCases = [
  { name: 'lost and given back, twice in a row', steps: ['lose', 'restore', 'lose', 'restore'] },
  { name: 'lost while a key is held', steps: ['hold', 'lose', 'restore'] },
  { name: 'lost and given back while the tab is hidden', steps: ['hide', 'lose', 'restore', 'show'] },
];

async function testContextLoss(browser, base, { name, steps }) {
  const { page, log } = await openProbe(browser, base);
  await page.evaluate(() => {
    const canvas = Module.canvas;
    window.contextLoser = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextlost', () => console.log('context lost'));
    canvas.addEventListener('webglcontextrestored', () => console.log('context restored'));
  });
  await framesAfter(log, log.lines.length - 1, 5);
  const start = log.lines.length;
  const problems = [];
  let hidden = false;
  let lostAt = -1;
  const resumes = [];
  for (const step of steps) {
    const mark = log.lines.length;
    if (step === 'hold') {
      await page.keyboard.down('ArrowUp');
      await framesAfter(log, await log.waitFor(/^key 357 down$/, mark), 3);
    } else if (step === 'hide' || step === 'show') {
      hidden = step === 'hide';
      await setTabHidden(page, hidden);
      if (!hidden) resumes.push({ lostAt, from: mark });
    } else if (step === 'lose') {
      await page.evaluate(() => window.contextLoser.loseContext());
      lostAt = await log.waitFor(/^context lost$/, mark);
      await sleep(600);
      const frames = log.lines.slice(lostAt).filter((line) => line.startsWith('frame ')).length;
      if (frames > 0) problems.push(`${frames} frames with the context lost`);
    } else {
      await page.evaluate(() => window.contextLoser.restoreContext());
      const restoredAt = await log.waitFor(/^context restored$/, mark);
      if (!hidden) {
        resumes.push({ lostAt, from: restoredAt });
        await framesAfter(log, restoredAt, 3);
      }
    }
  }
  // Each loss lasts 600 ms or more: a clock that went on meanwhile would make a step that long.
  // A busy machine may hold a frame back for a fifth of a second.
  for (const { lostAt: lost, from } of resumes) {
    const before = lastFrameBefore(log, lost);
    const after = await nextFrame(log, from);
    if (after.updates !== before.updates + 1 || after.step >= 0.3) {
      problems.push(`update ${before.updates} before the loss, then update ${after.updates} with a step of ${after.step} s`);
    }
  }
  await framesAfter(log, log.lines.length - 1, 3);
  if (steps.includes('hold')) {
    await page.keyboard.up('ArrowUp');
    await framesAfter(log, log.lines.length - 1, 3);
    const released = keyEvents(log, start, 'up');
    if (!sameCodes(released, [357])) problems.push(`keys released: ${released.join(' ') || 'none'}`);
  }
  const box = await page.evaluate(() => {
    const { left, top, width, height } = document.getElementById('canvas').getBoundingClientRect();
    return { x: left + 1, y: top + 1, width: Math.min(width, innerWidth - left) - 2, height: Math.min(height, innerHeight - top) - 2 };
  });
  const colours = Object.entries(await coloursIn(page, box));
  const all = colours.reduce((sum, [, count]) => sum + count, 0);
  const white = colours.find(([colour]) => Number(colour) === 0xffffff)?.[1] ?? 0;
  if (!(white > 0.8 * all && white < all)) problems.push(`the canvas after: ${white} of ${all} pixels white`);
  if (log.errors.length) problems.push(log.errors[0]);
  check(`the GPU context ${name}: no frames while lost, keys released, then the same state goes on with the next update, not a step as long as the loss, drawn`,
    problems.length === 0 && resumes.length > 0, problems.join('; ') || `${resumes.length} resumptions`);
}

// The site copied to a folder of its own and served on a port of its own: an origin whose
// service worker and caches no other test shares.
async function siteCopy() {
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

const cacheNames = (page) => page.evaluate(() => caches.keys());

// After one visit the page, its explanation and the plot open with no network at all; a new
// build then replaces the old one whole on the next visit.
async function testOffline(browser) {
  const copy = await siteCopy();
  try {
    const first = await openPage(browser, `${copy.base}/site/index.html`);
    await first.log.waitFor(/^shipdrift: offline copy registered$/);
    await waitInPage(first.page, () => navigator.serviceWorker.controller !== null, null, { timeout: 60000, polling: 100 });
    const [oldCache] = await cacheNames(first.page);
    await first.page.close();

    copy.server.kill();
    const offline = await openPage(browser, `${copy.base}/site/index.html?from=an-address`);
    await offline.log.waitFor(/^shipdrift: first frame/);
    await waitInPage(offline.page, () => document.querySelectorAll('#readouts-list li').length > 0);
    await Promise.all([offline.page.waitForNavigation(), offline.page.click('#help a[href="explanation.html"]')]);
    await waitInPage(offline.page, () => document.readyState === 'complete' && [...document.images].every((image) => image.complete));
    const plotWidth = await offline.page.evaluate(() => document.querySelector('img[src="drift.png"]')?.naturalWidth ?? 0);
    check('after one visit the page, the explanation and the plot open with no network',
      plotWidth > 0 && offline.log.errors.length === 0, `plot ${plotWidth} px wide${offline.log.errors.length ? `; ${offline.log.errors[0]}` : ''}`);
    await offline.page.close();

    // Another build: one file changed, the worker written again, as the build does.
    fs.appendFileSync(path.join(copy.site, 'fit.js'), '// another build\n');
    const written = spawnSync('cmake', [`-DSITE=${copy.site}`, `-DTEMPLATE=${fileURLToPath(new URL('../../web/service-worker.js.in', import.meta.url))}`,
      '-P', fileURLToPath(new URL('../../web/offline-cache.cmake', import.meta.url))], { encoding: 'utf8' });
    await copy.restart();
    const next = await openPage(browser, `${copy.base}/site/index.html`);
    await waitInPage(next.page, async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old && navigator.serviceWorker.controller !== null;
    }, oldCache, { timeout: 60000, polling: 200 });
    await next.log.waitFor(/^shipdrift: first frame/, next.log.lines.findLastIndex((line) => /^shipdrift: offline copy registered$/.test(line)) + 1)
      .catch(() => {});
    // The worker itself is the browser's to fetch, and is not kept in the cache.
    const files = fs.readdirSync(copy.site).filter((file) => file !== 'service-worker.js');
    copy.server.kill();
    const served = await next.page.evaluate(async (names) => Promise.all(names.map(async (name) => {
      const response = await fetch(name).catch(() => null);
      return response ? (await response.arrayBuffer()).byteLength : -1;
    })), files);
    const stale = files.filter((file, index) => served[index] !== fs.statSync(path.join(copy.site, file)).size);
    const scriptChanged = await next.page.evaluate(async () => (await (await fetch('fit.js')).text()).includes('another build'));
    check('a new build replaces the old cache on the next visit, every file from the new build and the old cache gone',
      written.status === 0 && stale.length === 0 && scriptChanged,
      `${written.stderr ?? ''}${stale.length ? `stale: ${stale.join(', ')}` : `${files.length} files from ${(await cacheNames(next.page)).join(', ')}`}`);
  } finally {
    copy.remove();
  }
}

// A cache fill that fails (a file of the list is missing) keeps nothing, and the page works from
// the network as before; so does a browser that offers no service workers.
async function testOfflineFaults(browser) {
  const copy = await siteCopy();
  try {
    fs.rmSync(path.join(copy.site, 'drift.png'));
    const failed = await openPage(browser, `${copy.base}/site/index.html`);
    await failed.log.waitFor(/^shipdrift: offline copy registered$/);
    await waitInPage(failed.page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return (!registration || !(registration.installing || registration.waiting || registration.active)) && (await caches.keys()).length === 0;
    }, null, { timeout: 60000, polling: 200 });
    // Counted before the reload: its first frame may come before its load event does.
    const reloadedFrom = failed.log.lines.length;
    await failed.page.reload();
    await failed.log.waitFor(/^shipdrift: first frame/, reloadedFrom);
    const uncontrolled = await failed.page.evaluate(() => navigator.serviceWorker.controller === null);
    check('a failed cache fill keeps no cache and no worker, and the page works online', uncontrolled);

    const without = await openPage(browser, `${copy.base}/site/index.html`, undefined,
      (fresh) => fresh.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; }));
    await without.log.waitFor(/^shipdrift: first frame/);
    await waitInPage(without.page, () => document.querySelectorAll('#readouts-list li').length > 0);
    check('without service workers the page works as before', without.log.errors.length === 0, without.log.errors.slice(0, 3).join(' | '));
  } finally {
    copy.remove();
  }
}

// ---------------------------------------------------------------------------------------------
// The first frame on a slow phone: the demo's page against the one-triangle page, in turn, each
// load on a cold cache under Chromium's slow-phone profile
// ---------------------------------------------------------------------------------------------

const slowPhone = {
  cpuSlowdown: 4,
  network: { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 },
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

async function firstFrameOnASlowPhone(browser, base) {
  const pages = [
    ['shipdrift page', `${base}/site/index.html`],
    ['one triangle', `${base}/test-site/triangle.html`],
  ];
  const loads = Number(process.env.LOADS ?? 7);
  const times = { 'shipdrift page': [], 'one triangle': [] };
  // When the last byte of a page's own files (the page, its scripts, the wasm) arrived: how much
  // of the first frame's time is the network's alone.
  const arrived = { 'shipdrift page': [], 'one triangle': [] };
  const bytes = {};
  // Load 0 of each is not counted: a browser's first pages pay for starting its processes.
  for (let load = 0; load <= loads; ++load) {
    for (const [name, url] of load % 2 ? pages : [...pages].reverse()) {
      // A context of its own: no cache, no service worker, nothing from the load before.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulateCPUThrottling(slowPhone.cpuSlowdown);
      await page.emulateNetworkConditions(slowPhone.network);
      await page.setCacheEnabled(false);
      await page.setViewport(slowPhone.viewport);
      const session = await page.createCDPSession();
      await session.send('Network.enable');
      const wire = new Map();
      session.on('Network.responseReceived', ({ requestId, response }) => wire.set(requestId, { url: response.url, encoding: response.headers['content-encoding'] ?? response.headers['Content-Encoding'] ?? 'none', bytes: 0 }));
      session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
        if (wire.has(requestId)) wire.get(requestId).bytes = encodedDataLength;
      });
      const firstFrame = new Promise((resolve) => page.on('console', (message) => {
        const time = /first frame (\d+) ms after navigation/.exec(message.text());
        if (time) resolve(Number(time[1]));
      }));
      await page.goto(url);
      const ms = await Promise.race([firstFrame, sleep(60000).then(() => NaN)]);
      const filesIn = await page.evaluate(() => Math.round(Math.max(...[
        ...performance.getEntriesByType('navigation'),
        ...performance.getEntriesByType('resource').filter((entry) => /\.(html|js|wasm)$/.test(new URL(entry.name).pathname)),
      ].map((entry) => entry.responseEnd))));
      if (load > 0) {
        times[name].push(ms);
        arrived[name].push(filesIn);
      }
      bytes[name] = [...wire.values()];
      console.log(`load ${load}, ${name}: first frame ${ms} ms after navigation, its files all in at ${filesIn} ms`);
      await context.close();
    }
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  for (const [name, files] of Object.entries(bytes)) {
    const total = files.reduce((sum, file) => sum + file.bytes, 0);
    console.log(`${name}: ${total} bytes on the wire in ${files.length} responses (${files.map((file) => `${file.url.replace(/.*\//, '')} ${file.bytes} ${file.encoding}`).join(', ')})`);
  }
  const demo = median(times['shipdrift page']);
  const triangle = median(times['one triangle']);
  console.log(`first frame on a slow phone, median of ${loads} loads each: shipdrift page ${demo} ms, one triangle ${triangle} ms, `
    + `ratio ${(demo / triangle).toFixed(2)}`);
  const demoFilesIn = median(arrived['shipdrift page']);
  console.log(`the page's files all in (median): shipdrift page ${demoFilesIn} ms (${(demoFilesIn / triangle).toFixed(2)} × the triangle's first frame), `
    + `one triangle ${median(arrived['one triangle'])} ms`);
}

// ---------------------------------------------------------------------------------------------
// The run: every browser test in Chromium and in Firefox, each on its own
// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------
// The bench: pause, step, slow motion, a frame rate, reset, the plot of the gap and the address
// ---------------------------------------------------------------------------------------------

// The demo's page with the bench set by `query`, once its first frame is drawn.
async function openBench(browser, base, query = '', viewport = undefined, prepare = null) {
  const opened = await openPage(browser, `${base}/site/index.html${query}`, viewport, prepare);
  await opened.log.waitFor(/^shipdrift: first frame \d+ ms after navigation$/);
  return opened;
}

// The app's state as float bits, in the order bench-run prints them.
const stateBits = (page) => page.evaluate(() => Array.from({ length: 11 },
  (_, index) => (Module._shipdriftStateBits(index) >>> 0).toString(16).toUpperCase().padStart(8, '0')).join(' '));

const appTime = (page) => page.evaluate(() => Module._shipdriftTime());

// Once the app's clock has passed `seconds`.
const appTimePassed = (page, seconds) => waitInPage(page, (limit) => Module._shipdriftTime() > limit, seconds);

// A bench control pressed from the keyboard: focused, then Enter or Space.
async function pressControl(page, selector, key) {
  await page.focus(selector);
  await page.keyboard.press(key);
}

// One Step, by Enter or Space; resolves once the app has taken it.
async function stepOnce(page, key) {
  const before = await appTime(page);
  await pressControl(page, '#step', key);
  await waitInPage(page, (time) => Module._shipdriftTime() !== time, before);
}

const benchKeys = { u: 'ArrowUp', l: 'ArrowLeft', r: 'ArrowRight' };

// Steps through `frames` updates with the arrows held from the frames the script names
// ([[frame, 'ul'], ...]), pressed while the Step button has the focus.
async function stepScript(page, script, frames) {
  const held = new Set();
  for (let frame = 1; frame <= frames; ++frame) {
    const change = script.find(([from]) => from === frame);
    if (change) {
      const wanted = new Set(change[1]);
      for (const key of held) if (!wanted.has(key)) await page.keyboard.up(benchKeys[key]);
      for (const key of wanted) if (!held.has(key)) await page.keyboard.down(benchKeys[key]);
      held.clear();
      for (const key of wanted) held.add(key);
    }
    await stepOnce(page, frame % 2 ? 'Enter' : ' ');
  }
  for (const key of held) await page.keyboard.up(benchKeys[key]);
}

// The native build stepped as the page's fixed rate steps: its bits, or the failure.
function nativeBits(fps, frames, script) {
  const run = spawnSync(path.resolve(nativeBuild, 'tests', 'bench-run'),
    [String(fps), String(frames), ...script.map(([from, keys]) => `${from}:${keys}`)], { encoding: 'utf8', timeout: 60000 });
  return run.status === 0 ? run.stdout.trim() : `bench-run failed: ${run.stderr}`;
}

// The app's clock at a fixed rate reads floor(n * 1000 / fps) ms after n updates.
function updatesAt(fps, seconds) {
  const milliseconds = Math.round(seconds * 1000);
  for (let frames = 0; frames <= milliseconds; ++frames) if (Math.floor((frames * 1000) / fps) === milliseconds) return frames;
  return -1;
}

// Keys at given frames by Step, a stretch of play, then Reset and the same keys again: at a fixed
// rate the page's ships must hold the native build's bits throughout, play no faster than the
// rate, and Reset must give a fresh load's state with the settings kept.
const fixedRateCases = [
  { fps: 30, speed: 1 },
  { fps: 60, speed: 1 },
  { fps: 60, speed: 0.25 },
];
const benchScript = [[1, ''], [3, 'u'], [9, 'ul'], [12, 'u'], [15, 'r'], [17, '']];
const benchScriptFrames = 20;

async function testFixedRate(browser, base, { fps, speed }) {
  const query = `?fps=${fps}${speed === 1 ? '' : `&speed=${speed}`}&paused=1`;
  const { page, log } = await openBench(browser, base, query);
  const fresh = await stateBits(page);
  await stepScript(page, benchScript, benchScriptFrames);
  const stepped = await stateBits(page);
  check(`${fps} frames/s, keys at given frames by Step: the native build's bits`,
    stepped === nativeBits(fps, benchScriptFrames, benchScript), stepped);

  const startedAt = await page.evaluate(() => performance.now());
  await pressControl(page, '#pause', ' ');
  await appTimePassed(page, (await appTime(page)) + 0.3);
  await pressControl(page, '#pause', 'Enter');
  const playedFor = (await page.evaluate(() => performance.now())) - startedAt;
  const frames = updatesAt(fps, await appTime(page));
  const played = frames - benchScriptFrames;
  const fastest = (fps * speed * playedFor) / 1000 + 2;
  check(`${fps} frames/s${speed === 1 ? '' : ' in slow motion'}, played: the native build's bits, at most the rate's frames`,
    frames > benchScriptFrames && played <= fastest && (await stateBits(page)) === nativeBits(fps, frames, benchScript),
    `${played} frames in ${Math.round(playedFor)} ms, at most ${fastest.toFixed(1)}`);

  await pressControl(page, '#reset', 'Enter');
  await waitInPage(page, () => Module._shipdriftTime() === 0);
  const reset = await stateBits(page);
  await stepScript(page, benchScript, benchScriptFrames);
  const again = await stateBits(page);
  const address = await page.evaluate(() => location.search);
  check(`${fps} frames/s: Reset gives a fresh load's state, keeps the settings, and the same keys give the same bits again`,
    reset === fresh && again === stepped && address === query && log.errors.length === 0,
    `${reset === fresh ? 'fresh' : `${reset} against ${fresh}`}; ${again === stepped ? 'same again' : again}; address ${address}`
      + `${log.errors.length ? `; ${log.errors[0]}` : ''}`);
}

// The app's clock at the next `frames` animation frames, read from the page's own frames.
const appTimesOverFrames = (page, frames) => page.evaluate((count) => new Promise((resolve) => {
  const times = [];
  const real = [];
  const tick = (now) => {
    times.push(Module._shipdriftTime());
    real.push(now);
    if (times.length > count) resolve({ times, real }); else requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}), frames);

// How much longer than its frame's interval any step of the app's clock is, in ms, over the
// frames around `act` (a change of setting): at the display's rate a step follows the frame; a
// step that took in a pause or the time slow motion held back would be seconds longer.
async function stepExcess(page, act) {
  const recording = appTimesOverFrames(page, 20);
  await act();
  const { times, real } = await recording;
  const intervals = real.slice(1).map((now, index) => now - real[index]);
  // The app's update may come before or after the reading in a frame: a step is held against
  // the intervals of its frame and of the frames on either side.
  return Math.max(...intervals.map((_, index) => (times[index + 1] - times[index]) * 1000
    - Math.max(...intervals.slice(Math.max(index - 1, 0), index + 2))));
}

// At the display's own rate: Play after a long pause and leaving slow motion go on with ordinary
// steps; a Step is one 1/60 s step in whole milliseconds; slow motion steps a quarter of the time.
async function testDisplayRateSteps(browser, base) {
  const { page } = await openBench(browser, base);
  await appTimePassed(page, 0.3);
  const holdSeconds = 2;
  await pressControl(page, '#pause', 'Enter');
  const pausedAt = await appTime(page);
  await sleep(holdSeconds * 1000);
  const stood = (await appTime(page)) === pausedAt;
  await pressControl(page, '#step', ' ');
  await waitInPage(page, (time) => Module._shipdriftTime() !== time, pausedAt);
  const stepMs = Math.round(((await appTime(page)) - pausedAt) * 1000);
  await sleep(holdSeconds * 1000);
  const afterPlay = await stepExcess(page, () => pressControl(page, '#pause', 'Enter'));

  await pressControl(page, '#slow', 'Enter');
  const slow = await appTimesOverFrames(page, 30);
  const slowRatio = (slow.times[slow.times.length - 1] - slow.times[0]) * 1000 / (slow.real[slow.real.length - 1] - slow.real[0]);
  await sleep(holdSeconds * 1000);
  const afterSlow = await stepExcess(page, () => pressControl(page, '#slow', ' '));
  const slack = 50;
  check('display rate: paused, the clock stands; a Step is 16 or 17 ms; Play after a long pause and leaving slow motion step no longer than their frames',
    stood && (stepMs === 16 || stepMs === 17) && afterPlay <= slack && afterSlow <= slack,
    `step ${stepMs} ms; steps longer than their frames by at most ${afterPlay.toFixed(1)} ms after Play, `
      + `${afterSlow.toFixed(1)} ms after slow motion (${slack} allowed)`);
  check('display rate in slow motion: the app\'s clock runs at a quarter of the time', slowRatio > 0.2 && slowRatio < 0.3,
    `${slowRatio.toFixed(3)} of the time`);
}

// The plot's trace pixels (either gap's colour): how many, and the highest and lowest of them as
// parts of the plot's height above its zero line.
const plotTrace = (page) => page.evaluate(() => {
  const canvas = document.getElementById('plot-canvas');
  const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const colours = [[0x0b, 0x5c, 0xad], [0xb4, 0x48, 0x0c]];
  let top = height;
  let bottom = -1;
  let count = 0;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      if (!colours.some((colour) => colour.every((value, channel) => Math.abs(data[at + channel] - value) < 24))) continue;
      ++count;
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  return { count, top, bottom, width, height };
});

// The plot is redrawn a few times a second.
const redrawWait = 300;

// The plot follows the gap: flat on its zero line before any motion, and near its top after a
// stall (the page's main thread held for a second right after the first step: one step of a
// second, which throws the ships several units apart).
async function testPlot(browser, base) {
  const { page, log } = await openBench(browser, base, '?paused=1', { width: 1600, height: 900 });
  await waitInPage(page, () => !document.getElementById('plot').hidden);
  await sleep(redrawWait);
  const still = await plotTrace(page);
  const flat = still.count > still.width && still.bottom - still.top <= 4 && still.bottom > 0.8 * still.height;
  // One Step first: it is taken once the app's clock runs (after the calm start), which a stall
  // before would only delay.
  await stepOnce(page, 'Enter');
  await page.evaluate(() => {
    document.getElementById('pause').click();
    const end = performance.now() + 1000;
    while (performance.now() < end);
  });
  await appTimePassed(page, 0.9);
  await pressControl(page, '#pause', 'Enter');
  await sleep(redrawWait);
  const gap = await page.evaluate(() => Module._shipdriftPositionGap());
  const after = await plotTrace(page);
  // Eight decades from the zero line up to the plot's top margin (8 px), the highest from 1 to 10.
  const decade = (still.bottom - 8) / 8;
  check('the plot is flat on its zero line before any motion', flat, JSON.stringify(still));
  check('after a stall the gap is several units and the plot rises to its top decade',
    gap > 1 && after.top < still.top - 7 * decade && log.errors.length === 0,
    `gap ${gap.toPrecision(3)}, trace from ${still.top} px up to ${after.top} px${log.errors.length ? `; ${log.errors[0]}` : ''}`);
}

// Without a 2-D canvas the plot is not drawn, the page says so, and the demo runs.
async function testPlotWithoutCanvas(browser, base) {
  const { page, log } = await openBench(browser, base, '', undefined, (fresh) => fresh.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === '2d' ? null : getContext.call(this, type, ...rest);
    };
  }));
  await appTimePassed(page, 0.3);
  const shown = await page.evaluate(() => ({ notice: document.getElementById('bench-notice').textContent, plot: !document.getElementById('plot').hidden }));
  check('without a 2-D canvas: no plot, one line that says so, and the demo runs',
    /plot cannot be drawn/.test(shown.notice) && !shown.plot && log.errors.length === 0, shown.notice);
}

// Each bad value in the address: one plain line naming it and what the page uses instead, the
// defaults in force, the address cleaned up, and the demo running.
const badAddressCases = [
  { query: '?fps=abc', line: /^fps=abc is not a frame rate the page offers \(15, 30, 60 or 144\): the page uses the display's own rate\.$/ },
  { query: '?fps=-5', line: /^fps=-5 is not a frame rate the page offers .*: the page uses the display's own rate\.$/ },
  { query: '?speed=1e9', line: /^speed=1e9 is not a speed the page offers \(1 or 0\.25\): the page uses full speed\.$/ },
  { query: '?fps=30&fps=60', line: /^fps is given 2 times \(fps=30, fps=60\): the page uses the display's own rate\.$/ },
  { query: `?fps=${'1'.repeat(400)}`, line: /^The address's settings are too long \(404 characters, at most 200\): the page uses its defaults\.$/ },
  { query: '?paused=yes', line: /^paused=yes is not 0 or 1: the page uses playing\.$/ },
  { query: '?zoom=3', line: /^zoom is not a setting of this page: ignored\.$/ },
];

async function testBadAddress(browser, base, { query, line }) {
  const { page, log } = await openBench(browser, base, query);
  await appTimePassed(page, 0.3);
  const shown = await page.evaluate(() => ({
    lines: [...document.querySelectorAll('#bench-notice span')].map((span) => span.textContent),
    pressed: [...document.querySelectorAll('#bench [aria-pressed="true"]')].map((button) => button.textContent),
    search: location.search,
  }));
  check(`address ${query.slice(0, 30)}${query.length > 30 ? '...' : ''}: one line naming the value and what is used, defaults, the demo runs`,
    shown.lines.length === 1 && line.test(shown.lines[0]) && JSON.stringify(shown.pressed) === '["Display","Plot"]'
      && shown.search === '' && log.errors.length === 0,
    `${shown.lines.join(' | ')}; pressed ${shown.pressed.join(', ')}; address "${shown.search}"`);
}

// The address carries every setting there and back, and the controls, reached with Tab and
// pressed with Enter and Space, change it; the arrows still steer with a control focused.
async function testAddressRoundTrip(browser, base) {
  const query = '?fps=30&speed=0.25&paused=1&plot=0';
  const { page, log } = await openBench(browser, base, query);
  const state = () => page.evaluate(() => ({
    pressed: [...document.querySelectorAll('#bench [aria-pressed="true"]')].map((button) => button.textContent),
    pause: document.getElementById('pause').textContent,
    plot: !document.getElementById('plot').hidden,
    search: location.search,
    notice: document.getElementById('bench-notice').hidden,
  }));
  const opened = await state();
  const openedRight = JSON.stringify(opened) === JSON.stringify({ pressed: ['Slow ¼', '30'], pause: 'Play', plot: false, search: query, notice: true });

  // Tab from the top of the page until every control was reached (or the focus would leave the
  // page, past its last control).
  await page.evaluate(() => document.activeElement?.blur());
  const controls = ['pause', 'step', 'slow', 'reset', 'Display', '15', '30', '60', '144', 'plot-shown'];
  const reached = [];
  for (let tab = 0; tab < 14 && controls.some((control) => !reached.includes(control)); ++tab) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement?.id || document.activeElement?.textContent));
  }
  const missing = controls.filter((control) => !reached.includes(control));

  await pressControl(page, '#rates button[data-fps="144"]', ' ');
  await pressControl(page, '#slow', 'Enter');
  await pressControl(page, '#pause', ' ');
  await pressControl(page, '#plot-shown', 'Enter');
  const changed = await state();
  // The arrows steer with a rate button focused, and do not change the rate.
  await page.focus('#rates button[data-fps="60"]');
  const heading = await page.evaluate(() => Module._shipdriftStateBits(5));
  await page.keyboard.down('ArrowLeft');
  await waitInPage(page, (bits) => Module._shipdriftStateBits(5) !== bits, heading);
  await page.keyboard.up('ArrowLeft');
  const steered = await state();

  const { page: reopened } = await openBench(browser, base, changed.search);
  const again = await reopened.evaluate(() => [...document.querySelectorAll('#bench [aria-pressed="true"]')].map((button) => button.textContent));
  check('the address opens the bench it names', openedRight, JSON.stringify(opened));
  check('every bench control is reached with Tab', missing.length === 0, `missing ${missing.join(', ') || 'none'}`);
  check('the controls by Enter and Space change the address; it reopens the same bench; the arrows steer with a control focused',
    changed.search === '?fps=144' && JSON.stringify(steered) === JSON.stringify(changed) && JSON.stringify(again) === '["144","Plot"]'
      && log.errors.length === 0,
    `address ${changed.search}, reopened with ${again.join(', ')}`);
}

// The plot takes the room the canvas leaves: beside it on a desktop screen, under it on a phone
// held upright, and the canvas is as large with the plot as without it.
const plotScreens = [
  { name: 'a desktop screen', viewport: { width: 1920, height: 1080 }, where: 'beside' },
  { name: 'a small desktop screen', viewport: { width: 1366, height: 768 }, where: 'beside' },
  // Its panel lists the readouts as well, which leave no room in view: the page scrolls to the plot.
  { name: 'a phone upright', viewport: { width: 390, height: 844, deviceScaleFactor: 3 }, where: 'under', scrolled: true },
];

async function testPlotPlace(browser, base, { name, viewport, where, scrolled = false }) {
  const boxes = async (query) => {
    const { page } = await openBench(browser, base, query, viewport);
    await nextPaint(page);
    const found = await page.evaluate((onThePage) => {
      const box = (id) => {
        const { left, top, right, bottom } = document.getElementById(id).getBoundingClientRect();
        return { left, top, right, bottom };
      };
      const root = document.documentElement;
      return { canvas: box('canvas'), panel: box('panel'), plot: box('plot'), shown: !document.getElementById('plot').hidden,
        width: root.clientWidth, height: onThePage ? root.scrollHeight : root.clientHeight, scrolls: root.scrollHeight > root.clientHeight };
    }, scrolled);
    await page.close();
    return found;
  };
  const withPlot = await boxes('');
  const without = await boxes('?plot=0');
  const { canvas, panel, plot } = withPlot;
  const inView = plot.left >= 0 && plot.top >= 0 && plot.right <= withPlot.width && plot.bottom <= withPlot.height;
  const placed = where === 'beside' ? plot.left >= canvas.right && plot.top >= panel.bottom - 1 : plot.top >= canvas.bottom && plot.top >= panel.bottom - 1;
  check(`the plot on ${name}: ${where} the canvas, ${scrolled ? 'on the page' : 'in view'}, and the canvas as large as without it`,
    withPlot.shown && !without.shown && inView && placed && withPlot.scrolls === scrolled && canvas.right - canvas.left === without.canvas.right - without.canvas.left,
    `canvas ${canvas.right - canvas.left} px wide (${without.canvas.right - without.canvas.left} without), plot at (${plot.left}, ${plot.top})-(${plot.right}, ${plot.bottom})`);
}

// Each entry opens its own pages and has its own time limit, so that one that fails or hangs
// reports itself and every other still runs.
const browserTests = [
  ['the canvas against the native frames', ({ browser, base }) => testCanvasAgainstNative(browser, base)],
  ...arrowKeyCases.map((keyCase) => [keyCase.name, ({ browser, base }) => testArrowKey(browser, base, keyCase)]),
  ...focusLossCases.map((lossCase) => [lossCase.name, ({ browser, base }) => testFocusLoss(browser, base, lossCase)]),
  ['hidden tab', ({ browser, base }) => testHiddenTab(browser, base)],
  ['a flood of presses', ({ browser, base }) => testPressFlood(browser, base)],
  ['frame cycle and Escape', ({ browser, base }) => testFrameCycleAndEscape(browser, base)],
  ['calm start', ({ browser, base }) => testCalmStart(browser, base)],
  ...buttonScenarios.map((scenario) => [`buttons as keys: ${scenario.name}`,
    ({ browser, base, kind }) => testButtonsAsKeys(browser, base, kind, scenario)]),
  ['multi-touch', ({ browser, base, kind }) => testMultiTouch(browser, base, kind)],
  ...buttonReleaseCases.map((releaseCase) => [`button released: ${releaseCase.name}`,
    ({ browser, base, kind }) => testButtonRelease(browser, base, kind, releaseCase)]),
  ['the page\'s buttons', ({ browser, base, kind }) => testButtonsOnThePage(browser, base, kind)],
  ...earlyEscapeCases.map((escapeCase) => [`Escape ${escapeCase.name}`, ({ browser, base }) => testEarlyEscape(browser, base, escapeCase)]),
  ['without WebGL', ({ browser, base }) => testNoWebGL(browser, base)],
  ['the page', ({ browser, base }) => testPage(browser, base)],
  ['the page fits', ({ browser, base }) => testPageFits(browser, base)],
  ['the explanation page', ({ browser, base }) => testExplanationPage(browser, base)],
  ['readouts as text', ({ browser, base }) => testReadoutsText(browser, base)],
  ['readouts on the page', ({ browser, base }) => testReadoutsOnThePage(browser, base)],
  ['controls by keyboard', ({ browser, base }) => testKeyboardControls(browser, base)],
  ...axePages.map((axePage) => [`axe-core: ${axePage.name}`, ({ browser, base }) => testAccessibility(browser, base, axePage)]),
  ...policyPages.map((policyPage) => [`Content-Security-Policy: ${policyPage.file}`,
    ({ browser, base }) => testContentSecurityPolicy(browser, base, policyPage)]),
  ...contextLossCases.map((lossCase) => [`GPU context ${lossCase.name}`, ({ browser, base }) => testContextLoss(browser, base, lossCase)]),
  ['offline after one visit', ({ browser }) => testOffline(browser)],
  ['offline faults', ({ browser }) => testOfflineFaults(browser)],
  ...fixedRateCases.map((rateCase) => [`bench: ${rateCase.fps} frames/s at speed ${rateCase.speed}`,
    ({ browser, base }) => testFixedRate(browser, base, rateCase)]),
  ['bench: steps at the display\'s rate', ({ browser, base }) => testDisplayRateSteps(browser, base)],
  ['bench: the plot', ({ browser, base }) => testPlot(browser, base)],
  ['bench: no 2-D canvas', ({ browser, base }) => testPlotWithoutCanvas(browser, base)],
  ...badAddressCases.map((addressCase) => [`bench: address ${addressCase.query.slice(0, 20)}`,
    ({ browser, base }) => testBadAddress(browser, base, addressCase)]),
  ['bench: the address round trip', ({ browser, base }) => testAddressRoundTrip(browser, base)],
  ...plotScreens.map((screen) => [`bench: the plot on ${screen.name}`, ({ browser, base }) => testPlotPlace(browser, base, screen)]),
];
const testLimitSeconds = 120;
// WEB_ONLY=pattern runs only the browser tests whose "browser: name" matches it.
const only = process.env.WEB_ONLY ? new RegExp(process.env.WEB_ONLY) : null;

async function runBrowserTest(context, [name, run]) {
  const before = new Set(await context.browser.pages());
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`not finished within ${testLimitSeconds} s`)), testLimitSeconds * 1000);
  });
  try {
    await Promise.race([run(context), limit]);
  } catch (error) {
    check(name, false, String(error.message).split('\n')[0]);
  } finally {
    clearTimeout(timer);
    for (const page of await context.browser.pages()) if (!before.has(page)) await page.close().catch(() => {});
  }
}

const { server, base } = await startServer(buildWeb);
started.server = server;
const benchmarking = measuring || slowPhoneMeasuring;
const runBrowsers = benchmarking || picturing ? browsers.slice(0, 1) : browsers;
for (const { kind, binary, older } of runBrowsers) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), `shipdrift-${kind}-`));
  let browser = null;
  // The installed browsers' checks are named by their kind, an older one's by its version too.
  let name = kind;
  try {
    browser = await launchBrowser({ kind, binary }, userDataDir);
    started.browser = browser;
    const version = await browser.version();
    if (older) name = `${kind} ${/\/(\d+)/.exec(version)?.[1] ?? version}`;
    console.log(`${name}: ${version} (${binary})`);
    if (measuring) {
      await measure(browser, base);
    } else if (slowPhoneMeasuring) {
      await firstFrameOnASlowPhone(browser, base);
    } else if (picturing) {
      await takePictures(browser, base, nativeBuild);
    } else {
      checkPrefix = `${name}: `;
      for (const test of browserTests) {
        if (!only || only.test(`${name}: ${test[0]}`)) await runBrowserTest({ browser, base, kind }, test);
      }
    }
  } catch (error) {
    check(`${name} starts`, false, String(error.message).split('\n')[0]);
  } finally {
    await browser?.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
    checkPrefix = '';
  }
}
server.kill();
if (!benchmarking && !picturing) testUnderNode();
clearTimeout(watchdog);
if (!benchmarking && !picturing) {
  const failed = results.filter((ok) => !ok).length;
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
