// The page for every learner: the readouts as text, every control by keyboard, and axe-core's
// accessibility rules.

import fs from 'node:fs';
import { framesAfter, keyEvents, keyLine, kitKeys, lastFrameBefore, nextFrame } from './lib/input.mjs';
import { nextPaint, panelGate, readoutsListed, waitInPage } from './lib/harness.mjs';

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

// The readouts as text: the app's own strings, in its colours, updated at least ten times a
// second while the frames come, and the last frame's at once when no other follows.
async function testReadoutsText(t) {
  const { page, log } = await t.openProbe('?clock=keys');
  await page.evaluate(() => {
    window.readoutUpdates = [];
    new MutationObserver(() => window.readoutUpdates.push(performance.now()))
      .observe(document.getElementById('readouts-list'), { childList: true, subtree: true, characterData: true });
    // Each line's colour (as #rrggbb) and text.
    window.readoutsShown = () => [...document.querySelectorAll('#readouts-list li')].map((item) => {
      const [r, g, b] = getComputedStyle(item).color.match(/\d+/g).map(Number);
      return `#${[r, g, b].map((value) => value.toString(16).padStart(2, '0')).join('')} ${item.textContent}`;
    });
  });
  const kit = await kitKeys(page);
  const start = log.lines.length;
  await page.keyboard.down('ArrowUp');
  await page.keyboard.down('ArrowLeft');
  const from = await framesAfter(log, await log.waitFor(keyLine(kit.OF_KEY_LEFT, 'down'), start), 3);
  const watchedFrom = await page.evaluate(() => performance.now());
  const to = await framesAfter(log, from, 90);
  const { updates, span } = await page.evaluate((since) => ({
    updates: window.readoutUpdates.filter((time) => time >= since).length, span: performance.now() - since,
  }), watchedFrom);
  const frames = log.lines.slice(from, to + 1).filter((line) => line.startsWith('frame ')).length;
  // Ten a second, or one a frame where frames come slower than that.
  const wanted = Math.min(frames, Math.floor(span / 100)) - 1;
  t.check('the readouts as text are updated at least ten times a second while frames come', updates >= wanted,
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
  t.check('the probe drew frames before its pause', last > 0 && last < paused);
  const expected = expectedReadouts(log.lines[last].split(' ').slice(1));
  const arrived = await waitInPage(page, (wanted) => JSON.stringify(window.readoutsShown()) === JSON.stringify(wanted), expected, { timeout: 10000 })
    .then(() => true, () => false);
  const shown = await page.evaluate(() => window.readoutsShown());
  t.check('the readouts as text are the last frame\'s strings, exactly, in the ships\' colours, once the frames stop',
    arrived && lastFrameLine() === last,
    arrived ? `${shown[0]} ... ${shown[shown.length - 1]}` : `shown ${shown.join(' | ')}; expected ${expected.join(' | ')}`);
  await page.evaluate(() => Module.resumeFrames());
  await page.keyboard.up('ArrowUp');
  await page.keyboard.up('ArrowLeft');
}

// The page's own parts for screen readers, on a phone and on a desktop: a text alternative for
// the canvas, the readouts in a labelled region that is not live, shown large on a phone and
// hidden but there on a desktop.
async function testReadoutsOnThePage(t) {
  const { page, log } = await t.openDemo('', { viewport: { width: 390, height: 844, deviceScaleFactor: 3 } });
  await readoutsListed(page);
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
  t.check('the canvas has a text alternative', /^img: The demo: .{60,}/.test(phone.canvas), phone.canvas);
  t.check('the readouts are a labelled region that is not announced on every change',
    phone.tag === 'section' && phone.label === 'Readouts' && (phone.live === null || phone.live === 'off'), `${phone.tag} "${phone.label}", aria-live ${phone.live}`);
  t.check('on a phone the readouts show as text at least 12 CSS pixels tall, within the window',
    phone.lines === 10 && phone.smallestFont >= 12 && phone.box.height > phone.lines * 12 && phone.box.bottom <= phone.viewHeight,
    `${phone.lines} lines at ${phone.smallestFont} px, ${phone.box.width.toFixed(0)}x${phone.box.height.toFixed(0)}`);
  t.check('on a desktop the readouts are hidden but there for screen readers',
    desktop.display !== 'none' && desktop.box.width <= 1 && desktop.box.height <= 1 && /RK4 Velocity Y: -?\d+\.\d{7}/.test(desktop.text),
    `${desktop.box.width}x${desktop.box.height}, ${desktop.text.length} characters`);
  t.check('the page logs no errors with its readouts', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
}

// Every control by keyboard: Tab reaches each, in order, with a visible focus ring (the page's
// own style), and Space or Enter held on a button is the button held (on the probe, which logs
// the keys the app is given).
async function testKeyboardControls(t) {
  const demo = await t.openDemo();
  // Every button, field and link shown, in the page's order, each named by its id, address or
  // label (the plot's button is not shown where the plot has no room).
  const controls = await demo.page.evaluate(() => [...document.querySelectorAll('button, input, a[href]')]
    .filter((control) => !control.closest('[hidden]'))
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
  t.check('Tab reaches every control in order, each with a visible focus ring', JSON.stringify(reached) === JSON.stringify(expected), reached.join(', '));

  const { page, log } = await t.openProbe();
  const kit = await kitKeys(page);
  const held = [];
  for (const [id, key, code] of [['turn-left', ' ', kit.OF_KEY_LEFT], ['thrust', 'Enter', kit.OF_KEY_UP], ['turn-right', ' ', kit.OF_KEY_RIGHT]]) {
    await page.focus(`#${id}`);
    const mark = log.lines.length;
    await page.keyboard.down(key);
    await log.waitFor(keyLine(code, 'down'), mark);
    await page.keyboard.up(key);
    await log.waitFor(keyLine(code, 'up'), mark);
    held.push(code);
  }
  t.check('a button is held by Space or Enter held on it', held.length === 3, `keys ${held.join(', ')} pressed and released`);
}

// A button held by Space lets go when the focus moves away while Space is still down, by Tab or
// by the page: its key is released then, once, the button no longer shows as held, and Space on
// it presses it again. (The kit releases every key the app holds when the focus moves, so a
// button that kept its own hold would show only there.)
const focusMoves = [
  { name: 'Tab', move: (page) => page.keyboard.press('Tab') },
  { name: 'the page', move: (page) => page.focus('#turn-left') },
];

async function testFocusMovesOffAHeldButton(t) {
  const { page, log } = await t.openProbe();
  const { OF_KEY_UP: thrust } = await kitKeys(page);
  const outcomes = [];
  for (const { name, move } of focusMoves) {
    await page.focus('#thrust');
    const start = log.lines.length;
    await page.keyboard.down(' ');
    const pressed = await log.waitFor(keyLine(thrust, 'down'), start, 10).then(() => true, () => false);
    const moved = log.lines.length;
    await move(page);
    const released = await log.waitFor(keyLine(thrust, 'up'), moved, 10).then(() => true, () => false);
    await page.keyboard.up(' ');
    await framesAfter(log, log.lines.length - 1, 3);
    const shownHeld = await page.evaluate(() => document.getElementById('thrust').classList.contains('held'));
    const count = (direction) => keyEvents(log, start, direction).filter((key) => key === thrust).length;
    outcomes.push({ name, pressed, released, shownHeld, presses: count('down'), releases: count('up') });
  }
  t.check('a button held by Space lets go once when the focus moves away, by Tab or by the page, and presses again',
    outcomes.every(({ pressed, released, shownHeld, presses, releases }) => pressed && released && !shownHeld && presses === 1 && releases === 1),
    outcomes.map(({ name, pressed, released, shownHeld, presses, releases }) => `${name}: ${pressed ? 'pressed' : 'not pressed'}, `
      + `${released ? 'released' : 'not released'}, ${shownHeld ? 'shown held after' : 'not shown held after'}, ${presses} presses, ${releases} releases`).join('; '));
}

// A click with no press of the button's own, as a screen reader or voice control activates a
// button: a tap, its key held for exactly one update and then let go, once. Each button in turn.
async function testClickAlone(t) {
  const { page, log } = await t.openProbe();
  const kit = await kitKeys(page);
  const taps = [];
  for (const [id, code] of [['turn-left', kit.OF_KEY_LEFT], ['thrust', kit.OF_KEY_UP], ['turn-right', kit.OF_KEY_RIGHT]]) {
    const start = log.lines.length;
    await page.evaluate((button) => document.getElementById(button).click(), id);
    const down = await log.waitFor(keyLine(code, 'down'), start);
    // A pass shows what its own update did: the frame after the press shows the tap's update,
    // the frame after the release the next update, which must not turn.
    const before = lastFrameBefore(log, down);
    const held = await nextFrame(log, down);
    const up = await log.waitFor(keyLine(code, 'up'), down);
    const after = await nextFrame(log, up);
    await framesAfter(log, up, 3);
    taps.push({ id, updates: held.updates - before.updates, turned: held.heading !== before.heading,
      turnedAfter: after.heading !== held.heading,
      keys: keyEvents(log, start, 'down').length + keyEvents(log, start, 'up').length });
  }
  t.check('a click alone on Turn or Thrust holds its key for one update, then lets it go',
    taps.every(({ id, updates, turned, turnedAfter, keys }) => updates === 1 && keys === 2 && turned === (id !== 'thrust') && !turnedAfter),
    taps.map(({ id, updates, turned, turnedAfter, keys }) => `${id}: ${updates} updates held, ${turned ? 'turned' : 'not turned'}, `
      + `${turnedAfter ? 'turned after the release' : 'not after'}, ${keys} key events`).join('; '));
}

// The hidden readouts are there for screen readers, but their text, changed a dozen times a
// second, lays nothing out: before, each hand-over laid out the list, the largest part of the
// text's cost to the page's frames. Chromium counts its layouts (DevTools' metrics); other
// browsers are not asked.
async function testHiddenReadoutsLayNothingOut(t) {
  if (t.kind !== 'chromium') return;
  const { page } = await t.openDemo('', { viewport: { width: 1600, height: 900 } });
  await readoutsListed(page);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const layouts = async () => (await session.send('Performance.getMetrics')).metrics.find((metric) => metric.name === 'LayoutCount').value;
  const textBefore = await page.evaluate(() => document.getElementById('readouts-list').textContent);
  const before = await layouts();
  const handOvers = await page.evaluate(() => new Promise((resolve) => {
    let count = 0;
    shipdrift.on('frame-text', () => { if (++count === 12) resolve(count); });
  }));
  const laidOut = (await layouts()) - before;
  const changed = await page.evaluate((text) => document.getElementById('readouts-list').textContent !== text, textBefore);
  t.check('the hidden readouts\' text changes without laying out the page each time',
    changed && laidOut * 4 < handOvers, `${laidOut} layouts in ${handOvers} hand-overs of the frame's text, ${changed ? 'which changed' : 'which never changed'}`);
}

// axe-core's WCAG 2.x A and AA rules, run in the page.
const axeSource = fs.readFileSync(new URL('node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
const axePages = [
  { name: 'the demo on a phone', demo: true, viewport: { width: 390, height: 844, deviceScaleFactor: 2 } },
  { name: 'the demo on a phone, its panel\'s scripts still on their way', demo: true, panelHeld: true, viewport: { width: 390, height: 844, deviceScaleFactor: 2 } },
  { name: 'the demo on a desktop', demo: true, viewport: { width: 1100, height: 850 } },
  { name: 'the explanation', demo: false, viewport: { width: 1100, height: 850 } },
];

async function testAccessibility(t, { name, demo, panelHeld, viewport }) {
  const held = panelHeld ? { whole: false, prepare: panelGate({ failing: false }) } : {};
  const { page } = demo ? await t.openDemo('', { viewport, ...held }) : await t.openPage(`${t.base}/site/explanation.html`, { viewport });
  if (demo) await readoutsListed(page);
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] } });
    return results.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
  t.check(`axe-core finds no WCAG 2.2 A or AA violation: ${name}`, violations.length === 0, violations.join('; '));
}

export const browserTests = [
  ['readouts as text', testReadoutsText],
  ['readouts on the page', testReadoutsOnThePage],
  ['hidden readouts lay nothing out', testHiddenReadoutsLayNothingOut],
  ['controls by keyboard', testKeyboardControls],
  ['the focus moved off a button held by Space', testFocusMovesOffAHeldButton],
  ['a click alone on a steering button', testClickAlone],
  ...axePages.map((axePage) => [`axe-core: ${axePage.name}`, (t) => testAccessibility(t, axePage)]),
];
