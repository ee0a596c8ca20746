// Keys, focus, a hidden tab, the frame cycle and Escape, on the probe page (the demo with both
// ships at rest at the origin, logging each frame and each key the app is given), and Escape on
// the demo's page while it loads.

import { animationFrames, until } from './lib/harness.mjs';
import {
  frameAt, framesAfter, holdKey, keyEvents, keyLine, kitKeyNames, kitKeys, loseFocus, nextFrame, sameCodes, setTabHidden,
} from './lib/input.mjs';
import { canvasWhite } from './lib/pixels.mjs';

// The frame lines from line `from` to line `to`.
const frameLinesBetween = (log, from, to) => log.lines.slice(from, to).filter((line) => line.startsWith('frame ')).length;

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

async function testArrowKey(t, { name, key, frames, moved, detail }) {
  const { page, log } = await t.openProbe();
  const held = await holdKey(page, log, key, (await kitKeys(page))[kitKeyNames[key]], frames);
  const after = await nextFrame(log, held.up);
  t.check(name, moved(held.before, after), detail(held.before, after));
}

// Keys held (each pressed `presses` times, as auto-repeat does) when the page loses the focus or
// its tab is hidden: the app sees each held key released exactly once, and nothing more when the
// keys then come up on the page.
const focusLossCases = [
  { name: 'three keys held, then the focus lost', keys: ['ArrowLeft', 'ArrowUp', 'ArrowRight'], presses: 1, hide: false },
  { name: 'a key repeated five times, then the focus lost', keys: ['ArrowLeft'], presses: 5, hide: false },
  { name: 'two keys held, then the tab hidden', keys: ['ArrowUp', 'ArrowRight'], presses: 1, hide: true },
];

async function testFocusLoss(t, { name, keys, presses, hide }) {
  const { page, log } = await t.openProbe();
  const kit = await kitKeys(page);
  const codes = keys.map((key) => kit[kitKeyNames[key]]);
  const start = log.lines.length;
  for (const key of keys) for (let press = 0; press < presses; ++press) await page.keyboard.down(key);
  await until(log, () => keyEvents(log, start, 'down').length === keys.length * presses, 'the presses');
  const lost = log.lines.length;
  await (hide ? setTabHidden(page, true) : loseFocus(page));
  await until(log, () => keyEvents(log, lost, 'up').length >= codes.length, 'the releases');
  if (hide) {
    await animationFrames(page, log, 12);
    await setTabHidden(page, false);
  }
  await framesAfter(log, log.lines.length - 1, 3);
  for (const key of keys) await page.keyboard.up(key);
  await framesAfter(log, log.lines.length - 1, 3);
  const released = keyEvents(log, start, 'up');
  t.check(`${name}: each key released once, no stray release`, sameCodes(released, codes),
    `pressed ${keyEvents(log, start, 'down').join(' ')}, released ${released.join(' ') || 'none'}`);
}

// A hidden tab runs no frames, and the first step when it shows again is an ordinary frame's.
// The browser's own animation frames go on meanwhile (only the page is told it is hidden): 36 of
// them, 0.6 s at 60 a second, are a stretch that a clock left running would make one long step.
async function testHiddenTab(t) {
  const { page, log } = await t.openProbe();
  await setTabHidden(page, true);
  const hiddenFrom = await animationFrames(page, log, 1);
  const hiddenAt = Date.now();
  const hiddenTo = await animationFrames(page, log, 36);
  const hiddenFor = Date.now() - hiddenAt;
  const framesWhileHidden = frameLinesBetween(log, hiddenFrom, hiddenTo);
  const mark = log.lines.length;
  await setTabHidden(page, false);
  const back = await nextFrame(log, mark);
  t.check('a hidden tab runs no frames', framesWhileHidden === 0, `${framesWhileHidden} frames in ${hiddenFor} ms hidden`);
  // The clock stood still while the tab was hidden.
  t.check('coming back to the tab is not one long step', back.step < 0.1, `first step back ${back.step} s after ${hiddenFor} ms hidden`);
}

// A flood of repeated presses within one frame, then the release: the release still arrives.
async function testPressFlood(t) {
  const { page, log } = await t.openProbe();
  const mark = log.lines.length;
  await page.evaluate(() => {
    for (let repeat = 0; repeat < 100; ++repeat)
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', repeat: repeat > 0 }));
    window.dispatchEvent(new KeyboardEvent('keyup', { key: 'ArrowRight' }));
  });
  const released = await log.waitFor(keyLine((await kitKeys(page)).OF_KEY_RIGHT, 'up'), mark, 10).then(() => true, () => false);
  t.check('a release after a flood of repeated presses in one frame still arrives', released);
}

// Until the app's clock starts, each frame shows the app's first state again; from then on each
// frame follows exactly one update. Escape ends the app, and no frame follows.
async function testFrameCycleAndEscape(t) {
  const { page, log } = await t.openProbe();
  const started = log.lines.indexOf('probe: clock started');
  await framesAfter(log, started, 20);
  const framesOf = (lines, offset) => lines.map((_, index) => frameAt(log, offset + index)).filter(Boolean);
  const waiting = framesOf(log.lines.slice(0, started), 0);
  const running = framesOf(log.lines.slice(started), started);
  const repainted = waiting.filter((frame) => frame.updates !== 1);
  t.check('before the clock starts, frames show the first update\'s state again', waiting.length >= 1 && repainted.length === 0,
    `${waiting.length} frames${repainted.length ? `, first off: ${JSON.stringify(repainted[0])}` : ''}`);
  const broken = running.filter((frame, index) => index > 0
    && (frame.updates !== running[index - 1].updates + 1 || frame.draws !== running[index - 1].draws + 1));
  t.check('once the clock runs, one update per drawn frame', running.length >= 20 && broken.length === 0,
    `${running.length} frames${broken.length ? `, first off: ${JSON.stringify(broken[0])}` : ''}`);

  const mark = log.lines.length;
  await page.keyboard.press('Escape');
  await log.waitFor(/^exit after \d+ frames$/, mark);
  const endedAt = await log.waitFor(/^probe: ended$/, mark);
  const settled = await animationFrames(page, log, 20);
  t.check('Escape ends the app and stops the loop', frameLinesBetween(log, endedAt, settled) === 0);
  t.check('the probe page logs no errors or warnings', log.errors.length + log.warnings.length === 0,
    [...log.errors, ...log.warnings].slice(0, 3).join(' | '));
}

// The kit's frames stopped and let go on again while the animation frame they asked for is still
// to come: from then on, still one pass of the kit (one frame line) per animation frame.
const stopAndGoCases = [
  { name: 'paused and resumed in one task', act: (page) => page.evaluate(() => { Module.pauseFrames(); Module.resumeFrames(); }) },
  { name: 'the tab hidden and shown in one task', act: (page) => setTabHidden(page, true, false) },
];

async function testOnePassPerFrame(t, { name, act }) {
  const { page, log } = await t.openProbe();
  await act(page);
  // The kit's pass of each animation frame comes between the page's lines of two of them. Its
  // callback and the page's may change places once, when the kit's frame is asked for anew from
  // outside its own callback (a wake): that shows as one gap with no pass, never as two passes.
  const from = log.lines.length;
  const last = await animationFrames(page, log, 30);
  const marks = log.lines.flatMap((line, index) => (index >= from && index <= last && line.startsWith('test: animation frame ') ? [index] : []));
  const passes = marks.slice(1).map((mark, index) => frameLinesBetween(log, marks[index], mark));
  t.check(`the frames ${name}: one pass of the kit per animation frame`, passes.length === 29 && passes.every((frames) => frames <= 1) && passes.filter((frames) => frames === 0).length <= 1,
    `frame lines between animation frames: ${passes.join(' ')}`);
}

// A calm start: over several loads, the app's first steps are ordinary frame times, not the
// browser's uneven first frames taken as one long step, which a start that is not calm takes at
// almost every load.
async function testCalmStart(t) {
  const loads = 5;
  const firstSteps = 3;
  const laterSteps = 120;
  const summaries = [];
  let calmLoads = 0;
  for (let load = 0; load < loads; ++load) {
    const { page, log } = await t.openProbe();
    const started = log.lines.indexOf('probe: clock started');
    const last = await framesAfter(log, started, firstSteps + laterSteps + 1);
    // The frame that starts the clock shows the first update's state once more.
    const steps = log.lines.slice(started, last + 1).map((_, index) => frameAt(log, started + index))
      .filter((frame) => frame && frame.updates > 1).map((frame) => frame.step);
    await page.close();
    const later = steps.slice(firstSteps);
    const median = [...later].sort((a, b) => a - b)[later.length >> 1];
    // A machine busy enough to let ordinary frames come late now and then may do so to the first
    // ones too, by a few milliseconds more than any later one: no first step may be longer than
    // both three times the median and half as long again as the longest later one. A start that
    // is not calm takes a step of a fifth of a second or more. A machine busy enough to stall
    // for a third of a second now and then may stall in the first frames of a load or two: most
    // loads must be calm.
    const limit = Math.max(3 * median, 1.5 * Math.max(...later));
    const first = steps.slice(0, firstSteps);
    if (first.every((step) => step <= limit && step > 0)) ++calmLoads;
    summaries.push(`first ${first.join(', ')} s, median ${median} s, longest later ${Math.max(...later)} s`);
  }
  t.check(`a calm start: over ${loads} loads, the first steps are ordinary frame times in most`, calmLoads > loads / 2,
    `${calmLoads} calm: ${summaries.join('; ')}`);
}

// Escape while the page is still loading ends the demo as it does later: the page says so, and
// the canvas shows the app's frame, never a plain one of the kit's.
const earlyEscapeCases = [
  { name: 'while its program is still loading', holdProgram: true },
  { name: 'at its first frame', holdProgram: false },
];

// The program's download waits until the test lets it go.
const holdTheProgram = (fresh) => fresh.evaluateOnNewDocument(() => {
  const fetchNow = window.fetch;
  const released = new Promise((resolve) => { window.releaseProgram = resolve; });
  window.fetch = (...request) => released.then(() => fetchNow(...request));
});

async function testEarlyEscape(t, { name, holdProgram }) {
  const { page, log } = holdProgram
    ? await t.openPage(`${t.base}/site/index.html`, { prepare: holdTheProgram })
    : await t.openDemo();
  const mark = log.lines.length;
  await page.keyboard.press('Escape');
  if (holdProgram) await page.evaluate(() => window.releaseProgram());
  await log.waitFor(/^shipdrift: the demo has ended$/, mark);
  const help = await page.evaluate(() => document.getElementById('help').textContent);
  const { white, all } = await canvasWhite(page);
  // The app's frame is white but for its ships, lines and readouts.
  const appFrame = white > 0.9 * all && white < all;
  t.check(`Escape ${name}: the demo ends, the page says so, and the canvas shows the app's frame`,
    /The demo has ended/.test(help) && appFrame && log.errors.length === 0,
    `${help.trim()}; ${white} of ${all} pixels white${log.errors.length ? `; ${log.errors[0]}` : ''}`);
}

export const browserTests = [
  ...arrowKeyCases.map((keyCase) => [keyCase.name, (t) => testArrowKey(t, keyCase)]),
  ...focusLossCases.map((lossCase) => [lossCase.name, (t) => testFocusLoss(t, lossCase)]),
  ['hidden tab', testHiddenTab],
  ['a flood of presses', testPressFlood],
  ['frame cycle and Escape', testFrameCycleAndEscape],
  ...stopAndGoCases.map((stopCase) => [`one pass per frame: ${stopCase.name}`, (t) => testOnePassPerFrame(t, stopCase)]),
  ['calm start', testCalmStart],
  ...earlyEscapeCases.map((escapeCase) => [`Escape ${escapeCase.name}`, (t) => testEarlyEscape(t, escapeCase)]),
];
