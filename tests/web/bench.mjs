// The bench on the demo's page: pause, step, slow motion, a frame rate, reset, the plot of the gap
// and the settings in the address. Every control is pressed from the keyboard.

import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { appTime, appTimePassed, nextPaint, readoutsListed, waitInPage, withoutContexts } from './lib/harness.mjs';
import { pressControl } from './lib/input.mjs';
import { canvasBox, coloursIn } from './lib/pixels.mjs';

// The app's state as float bits, in the order bench-run prints them.
export const stateBits = (page) => page.evaluate(() => Array.from({ length: 11 },
  (_, index) => (Module._shipdriftStateBits(index) >>> 0).toString(16).toUpperCase().padStart(8, '0')).join(' '));

// One Step, by Enter or Space; resolves once the app has taken it.
export async function stepOnce(page, key) {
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
function nativeBits(nativeBuild, fps, frames, script) {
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
// rate, and Reset must give a fresh load's state with the settings kept. With every option of the
// experiment on (its extra ships drawn, the error plot), the program's two ships are the same.
const fixedRateCases = [
  { fps: 30, speed: 1 },
  { fps: 60, speed: 1 },
  { fps: 60, speed: 0.25 },
  { fps: 15, speed: 1, options: '&exact=1&rk4x4=1&errors=1' },
];
const benchScript = [[1, ''], [3, 'u'], [9, 'ul'], [12, 'u'], [15, 'r'], [17, '']];
const benchScriptFrames = 20;

async function testFixedRate(t, { fps, speed, options = '' }) {
  const query = `?fps=${fps}${speed === 1 ? '' : `&speed=${speed}`}&paused=1${options}`;
  const { page, log } = await t.openDemo(query);
  const fresh = await stateBits(page);
  await stepScript(page, benchScript, benchScriptFrames);
  const stepped = await stateBits(page);
  t.check(`${fps} frames/s, keys at given frames by Step: the native build's bits`,
    stepped === nativeBits(t.nativeBuild, fps, benchScriptFrames, benchScript), stepped);

  const startedAt = await page.evaluate(() => performance.now());
  await pressControl(page, '#pause', ' ');
  await appTimePassed(page, (await appTime(page)) + 0.3);
  await pressControl(page, '#pause', 'Enter');
  const playedFor = (await page.evaluate(() => performance.now())) - startedAt;
  const frames = updatesAt(fps, await appTime(page));
  const played = frames - benchScriptFrames;
  const fastest = (fps * speed * playedFor) / 1000 + 2;
  t.check(`${fps} frames/s${speed === 1 ? '' : ' in slow motion'}, played: the native build's bits, at most the rate's frames`,
    frames > benchScriptFrames && played <= fastest && (await stateBits(page)) === nativeBits(t.nativeBuild, fps, frames, benchScript),
    `${played} frames in ${Math.round(playedFor)} ms, at most ${fastest.toFixed(1)}`);

  await pressControl(page, '#reset', 'Enter');
  await waitInPage(page, () => Module._shipdriftTime() === 0);
  const reset = await stateBits(page);
  await stepScript(page, benchScript, benchScriptFrames);
  const again = await stateBits(page);
  const address = await page.evaluate(() => location.search);
  // Paused, the address also holds the run so far.
  const settingsKept = address.startsWith(`${query}&run=1.`);
  t.check(`${fps} frames/s: Reset gives a fresh load's state, keeps the settings, and the same keys give the same bits again`,
    reset === fresh && again === stepped && settingsKept && log.errors.length === 0,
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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// At the display's own rate: Play after a long pause and leaving slow motion go on with ordinary
// steps; a Step is one 1/60 s step in whole milliseconds; slow motion steps a quarter of the time.
async function testDisplayRateSteps(t) {
  const { page } = await t.openDemo();
  await appTimePassed(page, 0.3);
  // The time spent paused, and in slow motion, is what the steps after them are measured against:
  // each a stretch of wall-clock time that a step taking it in would show.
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
  // A step that took in the time held would be longer by all of it; a machine busy enough to
  // stall for a third of a second may make an ordinary step that much longer than the frames the
  // page saw.
  const slack = (holdSeconds * 1000) / 4;
  t.check('display rate: paused, the clock stands; a Step is 16 or 17 ms; Play after a long pause and leaving slow motion step no longer than their frames',
    stood && (stepMs === 16 || stepMs === 17) && afterPlay <= slack && afterSlow <= slack,
    `step ${stepMs} ms; steps longer than their frames by at most ${afterPlay.toFixed(1)} ms after Play, `
      + `${afterSlow.toFixed(1)} ms after slow motion (${slack} allowed)`);
  t.check('display rate in slow motion: the app\'s clock runs at a quarter of the time', slowRatio > 0.2 && slowRatio < 0.3,
    `${slowRatio.toFixed(3)} of the time`);
}

// Puts in the page what the plot tests read: window.plotTrace(), the plot's trace pixels: how
// many, the highest and lowest of them, the leftmost and rightmost, and of each gap's trace the
// rows of its pixels in its last column; window.sampledAt, the app's clock at the latest text of
// a frame that the kit handed the page, when the plot takes a sample and is redrawn; and
// window.samples, the clock and the gaps at each.
const watchPlot = (page) => page.evaluate(() => {
  window.plotTrace = () => {
    const canvas = document.getElementById('plot-canvas');
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const colours = { position: [0x0b, 0x5c, 0xad], velocity: [0xb4, 0x48, 0x0c] };
    const pixels = { position: [], velocity: [] };
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        const at = (y * width + x) * 4;
        for (const [gap, colour] of Object.entries(colours)) {
          if (colour.every((value, channel) => Math.abs(data[at + channel] - value) < 24)) pixels[gap].push([x, y]);
        }
      }
    const all = [...pixels.position, ...pixels.velocity];
    const right = Math.max(-1, ...all.map(([x]) => x));
    const lastColumn = (list) => list.filter(([x]) => x === right).map(([, y]) => y);
    return {
      count: all.length, top: Math.min(height, ...all.map(([, y]) => y)), bottom: Math.max(-1, ...all.map(([, y]) => y)),
      left: Math.min(width, ...all.map(([x]) => x)), right, width, height,
      ends: { position: lastColumn(pixels.position), velocity: lastColumn(pixels.velocity) },
    };
  };
  window.samples = [];
  const handOn = Module.onFrameText;
  Module.onFrameText = (text) => {
    handOn(text);
    window.sampledAt = Module._shipdriftTime();
    window.samples.push({ t: window.sampledAt, position: Module._shipdriftPositionGap(), velocity: Module._shipdriftVelocityGap() });
  };
});

const plotTrace = (page) => page.evaluate(() => window.plotTrace());

// Once the plot shows the app's latest update: with the bench paused, no other follows.
const plotCaughtUp = (page) => waitInPage(page, () => window.sampledAt === Module._shipdriftTime());

// The plot follows the gap: flat on its zero line before any motion, and near its top after a
// stall (the page's main thread held for a second right after the first step: one step of a
// second, which throws the ships several units apart). Then, at 60 frames per second, whose
// steps no stall lengthens: Reset and play past the stall's time, paused, and each trace ends at
// the rows of its own gap's latest samples; Reset has started the plot afresh, so that its
// highest point is the fresh ships' largest gap, where a plot carried over would show the stall.
async function testPlot(t) {
  const { page, log } = await t.openDemo('?paused=1', { viewport: { width: 1600, height: 900 } });
  await watchPlot(page);
  // Paused from the start, the ships do not move: the first trace drawn is the last before the
  // Step.
  await waitInPage(page, () => !document.getElementById('plot').hidden && window.plotTrace().count > 0);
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
  await plotCaughtUp(page);
  const gap = await page.evaluate(() => Module._shipdriftPositionGap());
  const after = await plotTrace(page);
  // Eight decades from the zero line up to the plot's top margin (8 px), the highest from 1 to 10,
  // and the smallest gap drawn above the zero line 1e-7.
  const decade = (still.bottom - 8) / 8;
  const rowOf = (value) => (still.top + still.bottom) / 2 - decade * Math.min(Math.max(Math.log10(value / 1e-7), 0), 8);
  t.check('the plot is flat on its zero line before any motion', flat,
    JSON.stringify({ count: still.count, top: still.top, bottom: still.bottom, width: still.width, height: still.height }));
  t.check('after a stall the gap is several units and the plot rises to its top decade',
    gap > 1 && after.top < still.top - 7 * decade && log.errors.length === 0,
    `gap ${gap.toPrecision(3)}, trace from ${still.top} px up to ${after.top} px${log.errors.length ? `; ${log.errors[0]}` : ''}`);

  await pressControl(page, '#rates button[data-fps="60"]', 'Enter');
  await pressControl(page, '#reset', 'Enter');
  await waitInPage(page, () => Module._shipdriftTime() === 0);
  await page.evaluate(() => { window.samples = []; });
  await pressControl(page, '#pause', ' ');
  // Paused past the time of the stall before the Reset, at once when the two gaps lie half a
  // decade apart or more and each is within a twentieth of a decade of its latest sample's: the
  // traces' last stretch lies flat, each at its own gap.
  await waitInPage(page, () => {
    const [latest] = window.samples.slice(-1);
    const position = Module._shipdriftPositionGap();
    const velocity = Module._shipdriftVelocityGap();
    const decades = (a, b) => Math.abs(Math.log10(a / b));
    if (!latest || Module._shipdriftTime() < 1.4 || decades(velocity, position) < 0.55
      || decades(position, latest.position) > 0.05 || decades(velocity, latest.velocity) > 0.05) return false;
    document.getElementById('pause').click();
    return true;
  });
  await plotCaughtUp(page);
  const afresh = await plotTrace(page);
  const samples = await page.evaluate(() => window.samples);
  // Each trace's last column holds its own gap's row, give or take the line's half width and its
  // smoothing, and not the other gap's.
  const [final] = samples.slice(-1);
  const ends = [['position', 'velocity'], ['velocity', 'position']].map(([gapName, other]) => ({
    gapName, rows: afresh.ends[gapName], own: rowOf(final[gapName]), other: rowOf(final[other]),
  }));
  const holds = (rows, row) => rows.some((at) => Math.abs(at - row) <= 1.5);
  t.check('each trace of the plot ends at its own gap', ends.every(({ rows, own, other }) => holds(rows, own) && !holds(rows, other)),
    ends.map(({ gapName, rows, own }) => `${gapName} at rows ${rows.join(' ') || 'none'}, its gap's ${own.toFixed(1)}`).join('; '));
  const highest = Math.max(...samples.map((sample) => Math.max(sample.position, sample.velocity)));
  t.check('Reset starts the plot afresh: after play past the stall\'s time its highest point is the fresh ships\' largest gap',
    Math.abs(afresh.top + 1 - rowOf(highest)) <= 1.5,
    `largest gap ${highest.toPrecision(3)}, its row ${rowOf(highest).toFixed(1)}; the trace's top ${afresh.top}`);
}

// While frames come the plot follows them, drawn a few times a second but not at every frame's
// text handed to the page (a drawing once its curves have moved by 3 CSS pixels); paused, it
// shows the latest sample at once.
async function testPlotDrawings(t) {
  const { page, log } = await t.openDemo('?fps=60', { viewport: { width: 1600, height: 900 } });
  await waitInPage(page, () => !document.getElementById('plot').hidden && Module._shipdriftTime() > 0.5);
  const counted = await page.evaluate(() => new Promise((resolve) => {
    const pen = document.getElementById('plot-canvas').getContext('2d');
    const counts = { drawings: 0, texts: 0 };
    pen.clearRect = function (...area) {
      ++counts.drawings;
      return CanvasRenderingContext2D.prototype.clearRect.apply(this, area);
    };
    shipdrift.on('frame-text', () => { ++counts.texts; });
    const start = Module._shipdriftTime();
    const look = () => {
      if (Module._shipdriftTime() - start < 2) requestAnimationFrame(look);
      else resolve({ ...counts, seconds: Module._shipdriftTime() - start });
    };
    requestAnimationFrame(look);
  }));
  await pressControl(page, '#pause', 'Enter');
  await waitInPage(page, () => document.getElementById('plot-rate').textContent.endsWith(', paused'));
  await nextPaint(page);
  const caughtUp = await page.evaluate(() => {
    const canvas = document.getElementById('plot-canvas');
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    // The curves' rightmost column, in the position gap's blue, lies at the plot's right edge.
    let right = -1;
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        const at = (y * width + x) * 4;
        if (Math.abs(data[at] - 0x0b) < 24 && Math.abs(data[at + 1] - 0x5c) < 24 && Math.abs(data[at + 2] - 0xad) < 24) right = Math.max(right, x);
      }
    return { right, edge: width - 8 * (window.devicePixelRatio || 1) };
  });
  const perSecond = counted.drawings / counted.seconds;
  t.check('playing, the plot is drawn a few times a second, not at every frame\'s text; paused, up to its right edge',
    perSecond >= 2 && counted.drawings < counted.texts && Math.abs(caughtUp.right - caughtUp.edge) <= 2 && log.errors.length === 0,
    `${counted.drawings} drawings for ${counted.texts} texts in ${counted.seconds.toFixed(2)} s; curves up to x ${caughtUp.right}, the edge at ${caughtUp.edge}`);
}

// Without a 2-D canvas the plot is not drawn, the page says so, and the demo runs.
async function testPlotWithoutCanvas(t) {
  const { page, log } = await t.openDemo('', { prepare: withoutContexts(/^2d$/) });
  await appTimePassed(page, 0.3);
  const shown = await page.evaluate(() => ({ notice: document.getElementById('bench-notice').textContent, plot: !document.getElementById('plot').hidden }));
  t.check('without a 2-D canvas: no plot, one line that says so, and the demo runs',
    /plot cannot be drawn/.test(shown.notice) && !shown.plot && log.errors.length === 0, shown.notice);
}

// Each bad value in the address: one plain line naming it and what the page uses instead, the
// defaults in force, the address cleaned up, and the demo running.
const badAddressCases = [
  { query: '?fps=abc', line: /^fps=abc is not a frame rate the page offers \(0 for the display's own, 15, 30, 60 or 144\): the page uses the display's own rate\.$/ },
  { query: '?fps=-5', line: /^fps=-5 is not a frame rate the page offers .*: the page uses the display's own rate\.$/ },
  { query: '?speed=1e9', line: /^speed=1e9 is not a speed the page offers \(1 or 0\.25\): the page uses full speed\.$/ },
  { query: '?fps=30&fps=60', line: /^fps is given 2 times \(fps=30, fps=60\): the page uses the display's own rate\.$/ },
  { query: `?fps=${'1'.repeat(400)}`, line: /^The address's settings are too long \(404 characters, at most 200\): the page uses its defaults\.$/ },
  { query: '?paused=yes', line: /^paused=yes is not 0 or 1: the page uses playing\.$/ },
  { query: '?plot=2', line: /^plot=2 is not 0 or 1: the page uses the plot shown\.$/ },
  { query: '?zoom=3', line: /^zoom is not a setting of this page: ignored\.$/ },
  { query: '?k=abc', line: /^k=abc is not a stiffness from 1 to 1000: the default 10 is used\.$/ },
  { query: '?k=0', line: /^k=0 is not a stiffness from 1 to 1000: the default 10 is used\.$/ },
  { query: '?k=1e9', line: /^k=1e9 is not a stiffness from 1 to 1000: the default 10 is used\.$/ },
  { query: '?b=-1', line: /^b=-1 is not a damping from 0 to 10: the default 1 is used\.$/ },
  { query: '?k=40&k=50', line: /^k is given 2 times \(k=40, k=50\): the page uses the default 10\.$/ },
  { query: '?exact=2', line: /^exact=2 is not 0 or 1: the page uses the exact ship hidden\.$/ },
  { query: '?exact=1&exact=1', line: /^exact is given 2 times \(exact=1, exact=1\): the page uses the exact ship hidden\.$/ },
  { query: '?rk4x4=on', line: /^rk4x4=on is not 0 or 1: the page uses the four-stage RK4 ship hidden\.$/ },
  { query: '?errors=-1', line: /^errors=-1 is not 0 or 1: the page uses the gap plotted\.$/ },
];

async function testBadAddress(t, { query, line }) {
  const { page, log } = await t.openDemo(query);
  await appTimePassed(page, 0.3);
  const shown = await page.evaluate(() => ({
    lines: [...document.querySelectorAll('#bench-notice span')].map((span) => span.textContent),
    pressed: [...document.querySelectorAll('#bench [aria-pressed="true"]')].map((button) => button.textContent),
    search: location.search,
  }));
  t.check(`address ${query.slice(0, 30)}${query.length > 30 ? '...' : ''}: one line naming the value and what is used, defaults, the demo runs`,
    shown.lines.length === 1 && line.test(shown.lines[0]) && JSON.stringify(shown.pressed) === '["Display","Plot"]'
      && shown.search === '' && log.errors.length === 0,
    `${shown.lines.join(' | ')}; pressed ${shown.pressed.join(', ')}; address "${shown.search}"`);
}

// fps=0 is the Display button's own value: the display's rate, with no line about it; and the
// address writer keeps a #fragment as it writes the settings.
async function testDisplayRateAndFragmentInTheAddress(t) {
  const { page, log } = await t.openDemo('?fps=0&paused=1#readouts');
  await readoutsListed(page);
  const opened = await page.evaluate(() => ({
    notice: document.getElementById('bench-notice').hidden,
    pressed: [...document.querySelectorAll('#rates [aria-pressed="true"]')].map((button) => button.textContent),
    address: location.search + location.hash,
  }));
  await pressControl(page, '#slow', 'Enter');
  const changed = await page.evaluate(() => location.search + location.hash);
  t.check('fps=0 is the display\'s rate, named by no line', opened.notice && JSON.stringify(opened.pressed) === '["Display"]'
    && log.errors.length === 0, JSON.stringify(opened));
  t.check('the address keeps its #fragment as the settings are written',
    opened.address === '?paused=1#readouts' && changed === '?speed=0.25&paused=1#readouts', `${opened.address}, then ${changed}`);
}

// The address carries every setting there and back, and the controls, reached with Tab and
// pressed with Enter and Space, change it; the arrows still steer with a control focused.
async function testAddressRoundTrip(t) {
  const query = '?fps=30&speed=0.25&paused=1&plot=0';
  const { page, log } = await t.openDemo(query);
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
  const controls = ['exact', 'rk4x4', 'k', 'b', 'errors', 'pause', 'step', 'slow', 'reset', 'Display', '15', '30', '60', '144', 'replay',
    'save-run', 'open-run', 'copy-link', 'plot-shown'];
  const reached = [];
  for (let tab = 0; tab < 30 && controls.some((control) => !reached.includes(control)); ++tab) {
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

  const { page: reopened } = await t.openDemo(changed.search);
  const again = await reopened.evaluate(() => [...document.querySelectorAll('#bench [aria-pressed="true"]')].map((button) => button.textContent));
  t.check('the address opens the bench it names', openedRight, JSON.stringify(opened));
  t.check('every bench control is reached with Tab', missing.length === 0, `missing ${missing.join(', ') || 'none'}`);
  t.check('the controls by Enter and Space change the address; it reopens the same bench; the arrows steer with a control focused',
    changed.search === '?fps=144' && JSON.stringify(steered) === JSON.stringify(changed) && JSON.stringify(again) === '["144","Plot"]'
      && log.errors.length === 0,
    `address ${changed.search}, reopened with ${again.join(', ')}`);
}

// The plot takes the room the canvas leaves: beside it on a desktop screen, under it on a phone
// held upright, and the canvas is as large with the plot as without it. In view means within the
// page's width, not in the room kept for a scroll bar, where Chromium clips it.
const plotScreens = [
  { name: 'a desktop screen', viewport: { width: 1920, height: 1080 }, where: 'beside' },
  // Narrower than the plot's widest beside the panel: the room left decides its width.
  { name: 'a desktop screen of 1600 x 900', viewport: { width: 1600, height: 900 }, where: 'beside' },
  { name: 'a small desktop screen', viewport: { width: 1366, height: 768 }, where: 'beside' },
  // Its panel lists the readouts as well, which leave no room in view: the page scrolls to the plot.
  { name: 'a phone upright', viewport: { width: 390, height: 844, deviceScaleFactor: 3 }, where: 'under', scrolled: true },
];

async function testPlotPlace(t, { name, viewport, where, scrolled = false }) {
  const boxes = async (query) => {
    const { page } = await t.openDemo(query, { viewport });
    await nextPaint(page);
    const found = await page.evaluate((onThePage) => {
      const box = (id) => {
        const { left, top, right, bottom } = document.getElementById(id).getBoundingClientRect();
        return { left, top, right, bottom };
      };
      const root = document.documentElement;
      return { canvas: box('canvas'), panel: box('panel'), plot: box('plot'), shown: !document.getElementById('plot').hidden,
        width: document.getElementById('page').clientWidth, height: onThePage ? root.scrollHeight : root.clientHeight, scrolls: root.scrollHeight > root.clientHeight };
    }, scrolled);
    await page.close();
    return found;
  };
  const withPlot = await boxes('');
  const without = await boxes('?plot=0');
  const { canvas, panel, plot } = withPlot;
  const inView = plot.left >= 0 && plot.top >= 0 && plot.right <= withPlot.width && plot.bottom <= withPlot.height;
  const placed = where === 'beside' ? plot.left >= canvas.right && plot.top >= panel.bottom - 1 : plot.top >= canvas.bottom && plot.top >= panel.bottom - 1;
  t.check(`the plot on ${name}: ${where} the canvas, ${scrolled ? 'on the page' : 'in view'}, and the canvas as large as without it`,
    withPlot.shown && !without.shown && inView && placed && withPlot.scrolls === scrolled && canvas.right - canvas.left === without.canvas.right - without.canvas.left,
    `canvas ${canvas.right - canvas.left} px wide (${without.canvas.right - without.canvas.left} without), plot at (${plot.left}, ${plot.top})-(${plot.right}, ${plot.bottom})`);
}

// The spring from the address: taken with no line, shown beside the rate, kept in the address;
// at k=40 and 15 frames per second the RK4 step is unstable (its step past 2b/k), so the red
// ship's swings grow past where it started while Euler's die away.
async function testSpringInTheAddress(t) {
  const { page, log } = await t.openDemo('?fps=15&k=40');
  await appTimePassed(page, 4);
  const shown = await page.evaluate(() => {
    const float = (index) => new Float32Array(new Uint32Array([Module._shipdriftStateBits(index)]).buffer)[0];
    return {
      lines: document.getElementById('bench-notice').textContent,
      rate: document.getElementById('plot-rate').textContent,
      search: location.search,
      spring: [Module._shipdriftStiffness(), Module._shipdriftDamping()],
      euler: Math.hypot(float(1), float(2)),
      rk4: Math.hypot(float(6), float(7)),
    };
  });
  t.check('k=40 in the address: no line, shown beside the rate, kept in the address, the program\'s spring',
    shown.lines === '' && /^15 frames per second, k 40, b 1/.test(shown.rate) && shown.search === '?fps=15&k=40'
      && JSON.stringify(shown.spring) === '[40,1]' && log.errors.length === 0,
    `${shown.lines}; "${shown.rate}"; ${shown.search}; spring ${shown.spring}`);
  t.check('k=40 at 15 frames/s: the RK4 ship swings out past its start while Euler\'s settles',
    shown.rk4 > Math.SQRT2 && shown.euler < Math.SQRT2, `RK4 ${shown.rk4.toPrecision(3)} from the centre, Euler ${shown.euler.toPrecision(3)}`);
}

// Steps the paused bench, one update a frame, until the app's clock has passed `seconds`.
const stepPast = (page, seconds) => waitInPage(page, (limit) => {
  if (Module._shipdriftTime() > limit) return true;
  Module._ofkitBenchStep();
  return false;
}, seconds, { timeout: 60000 });

// The experiment's extra ships, drawn with the kit: at the start every ship is at (1, 1), and
// the two extra ones, drawn under the program's, do not show; at k=40 and 15 frames per second,
// 1.2 s in, the program's ships lie apart from the exact motion, and each extra ship shows in its
// colour (each alone: the four-stage RK4 lies almost on the exact ship). Without the flags
// neither colour is on the canvas.
const exactGrey = 0xb0b4b8;
const fourStageAmber = 0xe69f00;

async function testExperimentShips(t) {
  const shipPixels = async (flags, seconds) => {
    const { page, log } = await t.openDemo(`?fps=15&paused=1&k=40${flags}`);
    if (seconds) await stepPast(page, seconds);
    await nextPaint(page);
    const colours = await coloursIn(page, await canvasBox(page));
    const rate = await page.evaluate(() => document.getElementById('plot-rate').textContent);
    const pressed = await page.evaluate(() => [...document.querySelectorAll('#experiment [aria-pressed="true"]')].map((button) => button.id));
    await page.close();
    return { grey: colours[exactGrey] ?? 0, amber: colours[fourStageAmber] ?? 0, rate, pressed, errors: log.errors.length };
  };
  const atStart = await shipPixels('&exact=1&rk4x4=1', 0);
  const exact = await shipPixels('&exact=1', 1.15);
  const fourStage = await shipPixels('&rk4x4=1', 1.15);
  const without = await shipPixels('', 1.15);
  t.check('exact=1&rk4x4=1: shown beside the rate and pressed', atStart.rate === '15 frames per second, k 40, b 1, Exact, RK4 four stages, paused'
    && JSON.stringify(atStart.pressed) === '["exact","rk4x4"]', `"${atStart.rate}"; pressed ${atStart.pressed}`);
  t.check('at the start the exact and four-stage ships lie under the program\'s, unseen; once apart, each shows in its colour; without the flags neither',
    atStart.grey === 0 && atStart.amber === 0 && exact.grey > 100 && exact.amber === 0 && fourStage.amber > 100 && fourStage.grey === 0
      && without.grey === 0 && without.amber === 0 && [atStart, exact, fourStage, without].every((shot) => shot.errors === 0),
    `grey/amber pixels: start ${atStart.grey}/${atStart.amber}, Exact ${exact.grey}/${exact.amber}, four-stage ${fourStage.grey}/${fourStage.amber}, `
      + `neither ${without.grey}/${without.amber}`);
}

// An unstable method's ship flies off: the page names it in one line once it has left the world
// and, in the same line, once its numbers are no longer finite; Euler's ship, stable there, stays
// finite and in the world; Reset brings every ship back and the line goes.
const unstableCases = [
  { query: '?fps=15&k=40&paused=1', seconds: 30, line: /^The red RK4 ship has left the world \(more than 100 units out\): the other ships run on; Reset brings every ship back\.$/ },
  { query: '?fps=15&k=400&paused=1', seconds: 21, line: /^The red RK4 ship has left the world \(more than 100 units out\), and its numbers are no longer finite: the other ships run on; Reset brings every ship back\.$/ },
];

async function testUnstable(t, { query, seconds, line }) {
  const { page, log } = await t.openDemo(query);
  await stepPast(page, seconds);
  await nextPaint(page);
  const state = () => page.evaluate(() => ({
    lines: [...document.querySelectorAll('#bench-notice span')].map((span) => span.textContent),
    health: [0, 1, 2, 3].map((ship) => Module._shipdriftShipHealth(ship)),
    time: Module._shipdriftTime(),
  }));
  const flown = await state();
  await pressControl(page, '#reset', 'Enter');
  await waitInPage(page, () => Module._shipdriftTime() === 0 && document.getElementById('bench-notice').hidden);
  const reset = await state();
  t.check(`${query}: one line names the red ship that left the world; Euler's ship stays finite; Reset brings all back`,
    flown.lines.length === 1 && line.test(flown.lines[0]) && flown.health[0] === 0 && flown.health[3] === 0
      && reset.lines.length === 0 && reset.health.every((health) => health === 0) && log.errors.length === 0,
    `${flown.lines.join(' | ')}; health ${flown.health} at ${flown.time.toFixed(2)} s, after Reset ${reset.health}${log.errors.length ? `; ${log.errors[0]}` : ''}`);
}

// The error plot: each ship's distance from the exact one, in its own colour, with its legend;
// the four-stage RK4, a far better method, lies far below Euler's.
async function testErrorPlot(t) {
  const { page, log } = await t.openDemo('?fps=60&paused=1&rk4x4=1&errors=1', { viewport: { width: 1600, height: 900 } });
  await stepPast(page, 1);
  await pressControl(page, '#reset', 'Enter');
  await waitInPage(page, () => Module._shipdriftTime() === 0);
  await stepPast(page, 1.5);
  await waitInPage(page, () => !document.getElementById('plot').hidden);
  await nextPaint(page);
  const found = await page.evaluate(() => {
    const canvas = document.getElementById('plot-canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const colours = { euler: [0x0b, 0x5c, 0xad], rk4: [0xc8, 0x10, 0x2e], rk4x4: [0xe6, 0x9f, 0x00] };
    const counts = { euler: 0, rk4: 0, rk4x4: 0 };
    for (let at = 0; at < data.length; at += 4)
      for (const [name, colour] of Object.entries(colours)) if (colour.every((value, channel) => Math.abs(data[at + channel] - value) < 24)) ++counts[name];
    return {
      counts,
      caption: document.querySelector('#plot figcaption').innerText.split('\n')[0],
      errors: [0, 1, 2, 3].map((ship) => Module._shipdriftPositionError(ship)),
    };
  });
  t.check('errors=1: each ship\'s error drawn in its colour, with its legend; the four-stage RK4\'s far below Euler\'s, the exact ship\'s 0',
    Object.values(found.counts).every((count) => count > 50)
      && /^Each ship's distance from the exact one, log scale, .*Euler, RK4 and RK4 four stages \(dashed\), at 60 frames per second/.test(found.caption)
      && found.errors[2] < found.errors[0] / 100 && found.errors[3] === 0 && log.errors.length === 0,
    `${JSON.stringify(found.counts)}; "${found.caption}"; errors ${found.errors.map((error) => error.toPrecision(3))}`);
}

// The spring's fields: a new value starts a new run and goes into the address; Reset keeps it;
// a value the program refuses gets its line, and the field shows the value used.
async function testSpringFields(t) {
  const { page, log } = await t.openDemo('?fps=30&paused=1');
  await stepPast(page, 0.5);
  const enter = async (id, text) => {
    await page.focus(`#${id}`);
    await page.evaluate((field) => { document.getElementById(field).value = ''; }, id);
    await page.keyboard.type(text);
    await page.keyboard.press('Tab');
  };
  const state = () => page.evaluate(() => ({
    time: Module._shipdriftTime(), spring: [Module._shipdriftStiffness(), Module._shipdriftDamping()],
    fields: [document.getElementById('k').value, document.getElementById('b').value], search: location.search,
    lines: [...document.querySelectorAll('#bench-notice span')].map((span) => span.textContent),
  }));
  await enter('k', '40');
  await enter('b', '0.5');
  const changed = await state();
  await stepPast(page, 0.5);
  await pressControl(page, '#reset', 'Enter');
  await waitInPage(page, () => Module._shipdriftTime() === 0);
  const reset = await state();
  await enter('b', '11');
  const refused = await state();
  // The keys pressed in a field are its own, and a key held as the focus moved into one is let
  // go there: does the next step turn the ships?
  const stepTurns = async () => {
    const before = await page.evaluate(() => ({ time: Module._shipdriftTime(), heading: Module._shipdriftStateBits(5) }));
    await page.evaluate(() => Module._ofkitBenchStep());
    await waitInPage(page, (time) => Module._shipdriftTime() > time, before.time);
    return page.evaluate((heading) => Module._shipdriftStateBits(5) !== heading, before.heading);
  };
  await page.focus('#k');
  await page.keyboard.down('ArrowLeft');
  const turnedInField = await stepTurns();
  await page.keyboard.up('ArrowLeft');
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.down('ArrowLeft');
  const turnedHeld = await stepTurns();
  await page.focus('#k');
  await page.keyboard.up('ArrowLeft');
  const turnedAfterRelease = await stepTurns();
  t.check('k and b fields: a new run on the new spring, in the address; Reset keeps it',
    changed.time === 0 && JSON.stringify(changed.spring) === '[40,0.5]' && changed.search === '?fps=30&paused=1&k=40&b=0.5'
      && JSON.stringify(reset.spring) === '[40,0.5]' && reset.search === changed.search && changed.lines.length === 0,
    JSON.stringify({ changed, reset }));
  t.check('a refused field value: its line, the default used and shown',
    JSON.stringify(refused.lines) === '["b=11 is not a damping from 0 to 10: the default 1 is used."]'
      && JSON.stringify(refused.fields) === '["40","1"]' && refused.search === '?fps=30&paused=1&k=40' && log.errors.length === 0,
    JSON.stringify(refused));
  t.check('an arrow pressed in a field does not steer; one held as the focus moves into a field is let go there',
    !turnedInField && turnedHeld && !turnedAfterRelease,
    `in the field ${turnedInField ? 'turned' : 'did not turn'}; held ${turnedHeld ? 'turned' : 'did not turn'}; `
      + `released in the field ${turnedAfterRelease ? 'still turned' : 'let go'}`);
}

export const browserTests = [
  ...fixedRateCases.map((rateCase) => [`bench: ${rateCase.fps} frames/s at speed ${rateCase.speed}`, (t) => testFixedRate(t, rateCase)]),
  ['bench: steps at the display\'s rate', testDisplayRateSteps],
  ['bench: the plot', testPlot],
  ['bench: the plot\'s drawings', testPlotDrawings],
  ['bench: no 2-D canvas', testPlotWithoutCanvas],
  ...badAddressCases.map((addressCase) => [`bench: address ${addressCase.query.slice(0, 20)}`, (t) => testBadAddress(t, addressCase)]),
  ['bench: the address round trip', testAddressRoundTrip],
  ['bench: the spring in the address', testSpringInTheAddress],
  ['bench: the spring\'s fields', testSpringFields],
  ['bench: the exact and four-stage ships', testExperimentShips],
  ...unstableCases.map((unstableCase) => [`bench: unstable at ${unstableCase.query}`, (t) => testUnstable(t, unstableCase)]),
  ['bench: the error plot', testErrorPlot],
  ['bench: fps=0 and a #fragment in the address', testDisplayRateAndFragmentInTheAddress],
  ...plotScreens.map((screen) => [`bench: the plot on ${screen.name}`, (t) => testPlotPlace(t, screen)]),
];
