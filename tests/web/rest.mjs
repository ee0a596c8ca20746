// The page at rest: while nothing can change (the bench paused, the demo ended) it asks for no
// animation frame and sets no timer; every event that can change something wakes it for the
// frames it needs; and at a fixed rate below the display's it wakes only around the rate's own
// frames.

import { appTime, waitInPage } from './lib/harness.mjs';
import { pressControl } from './lib/input.mjs';
import { canvasWhite } from './lib/pixels.mjs';

// A `prepare` for openPage: from the page's start, counts the animation-frame callbacks that run
// and the timers that are set, in window.wakes.
const countWakes = (page) => page.evaluateOnNewDocument(() => {
  window.wakes = { frames: 0, timers: 0 };
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    window.wakes.frames += 1;
    callback(time);
  });
  for (const name of ['setTimeout', 'setInterval']) {
    const set = window[name].bind(window);
    window[name] = (...args) => {
      window.wakes.timers += 1;
      return set(...args);
    };
  }
});

const wakes = (page) => page.evaluate(() => ({ ...window.wakes }));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's wakes over `ms`: a stretch of time is what is measured here, so this sleeps.
async function wakesOver(page, ms) {
  const before = await wakes(page);
  await sleep(ms);
  const after = await wakes(page);
  return { frames: after.frames - before.frames, timers: after.timers - before.timers };
}

// Once the page has asked for nothing for a second, or 15 s have passed: the animation frames it
// took from `since` (a count of wakes) until then. A browser's window may still be placed, and so
// resized, a while after the first frame.
async function settled(page, since = null) {
  const start = since ?? (await wakes(page));
  for (let tries = 0, quiet = 0; tries < 60 && quiet < 4; ++tries) {
    const { frames, timers } = await wakesOver(page, 250);
    quiet = frames === 0 && timers === 0 ? quiet + 1 : 0;
  }
  return (await wakes(page)).frames - start.frames;
}

const restCases = [
  { name: 'paused from the address', query: '?paused=1', act: async () => {} },
  { name: 'paused by its control', query: '', act: (page) => pressControl(page, '#pause', 'Enter') },
  {
    name: 'ended by Escape',
    query: '',
    act: async (page, log) => {
      await page.keyboard.press('Escape');
      await log.waitFor(/^shipdrift: the demo has ended$/);
    },
  },
];

async function testRest(t, { name, query, act }) {
  const { page, log } = await t.openDemo(query, { prepare: countWakes });
  await act(page, log);
  await settled(page);
  const rest = await wakesOver(page, 1500);
  t.check(`${name}: no animation frame and no timer over 1.5 s at rest`, rest.frames === 0 && rest.timers === 0,
    `${rest.frames} animation frames, ${rest.timers} timers`);
}

// Paused, then each event that can change what the page shows: it wakes for the frames it needs
// and rests again, with nothing lost.
async function testWaking(t) {
  const { page, log } = await t.openDemo('?paused=1', { prepare: countWakes });
  await settled(page);
  const problems = [];
  const drawn = async (what) => {
    const { white, all } = await canvasWhite(page);
    if (!(white > 0.8 * all && white < all)) problems.push(`${what}: ${white} of ${all} pixels of the canvas white`);
  };

  // A step: one update of one frame's time, drawn, then rest.
  const before = await appTime(page);
  const beforeStep = await wakes(page);
  await pressControl(page, '#step', 'Enter');
  await waitInPage(page, (time) => Module._shipdriftTime() !== time, before, { polling: 20 });
  const step = Math.round(((await appTime(page)) - before) * 1000);
  const stepFrames = await settled(page, beforeStep);
  if (step < 16 || step > 17) problems.push(`a step of ${step} ms`);
  if (stepFrames < 1) problems.push('the step woke no animation frame to update and draw in');

  // A key held at rest reaches the app: the next step turns the ships.
  await page.keyboard.down('ArrowLeft');
  const heading = await page.evaluate(() => Module._shipdriftStateBits(0));
  await pressControl(page, '#step', ' ');
  await waitInPage(page, (bits) => Module._shipdriftStateBits(0) !== bits, heading, { polling: 20 });
  await page.keyboard.up('ArrowLeft');
  await settled(page);

  // A new size redraws the last frame.
  const time = await appTime(page);
  const beforeResize = await wakes(page);
  await page.setViewport({ width: 900, height: 700 });
  if ((await settled(page, beforeResize)) === 0) problems.push('a resize woke no animation frame');
  await drawn('after a resize');

  // The GL context lost and given back: the last frame drawn again, the clock where it was.
  await page.evaluate(() => {
    const loser = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    Module.canvas.addEventListener('webglcontextlost', () => {
      console.log('test: context lost');
      setTimeout(() => loser.restoreContext(), 100);
    });
    Module.canvas.addEventListener('webglcontextrestored', () => console.log('test: context restored'));
    loser.loseContext();
  });
  await log.waitFor(/^test: context restored$/);
  await settled(page);
  await drawn('after the GL context came back');
  if ((await appTime(page)) !== time) problems.push('the clock moved while paused');

  // Escape at rest ends the demo.
  await page.keyboard.press('Escape');
  await log.waitFor(/^shipdrift: the demo has ended$/, 0, 5).catch(() => problems.push('Escape at rest did not end the demo'));
  t.check('paused: a step, a held key, a resize, a GL context given back and Escape each wake the page, then it rests',
    problems.length === 0 && log.errors.length === 0, problems.concat(log.errors).join('; ') || `step of ${step} ms in ${stepFrames} frames`);
}

// At 15 frames a second in slow motion, an update every 267 ms, the page wakes for each update,
// the frame that shows it and a few more on a busy machine, not for the 16 frames of a 60 Hz
// display in between.
async function testFixedRateWakes(t) {
  const { page } = await t.openDemo('?fps=15&speed=0.25', { prepare: countWakes });
  const from = await appTime(page);
  const { frames } = await wakesOver(page, 4000);
  const updates = Math.round(((await appTime(page)) - from) * 15);
  t.check('15 frames/s in slow motion: at most eight animation frames for each update', updates > 0 && frames <= 8 * (updates + 1),
    `${frames} animation frames for ${updates} updates in 4 s`);
}

export const browserTests = [
  ...restCases.map((restCase) => [`at rest: ${restCase.name}`, (t) => testRest(t, restCase)]),
  ['at rest: waking', testWaking],
  ['at rest: a fixed rate', testFixedRateWakes],
];
