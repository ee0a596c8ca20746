// The page's on-screen buttons by touch, pen and mouse: the same motion as the keys, several
// fingers, every way a held button lets go, and no gesture of the page's own while one is held.

import { animationFrames, until, waitInPage } from './lib/harness.mjs';
import {
  centreOf, finger, framesAfter, keyEvents, keyLine, kitKeyNames, kitKeys, loseFocus, pen, sameCodes, setTabHidden, touchScreen,
} from './lib/input.mjs';

// Once the page's buttons `ids` show as held.
const buttonsHeld = (page, ids) => waitInPage(page, (list) => list.every((id) => document.getElementById(id).classList.contains('held')), ids, { timeout: 10000 });

// The same input by keys and by the buttons gives the same motion, bit for bit: the probe's clock
// advances 16 ms per update from the first key on, so the ships' states after each update can be
// compared exactly. The app's loop is paused while the keys or buttons go down, so that every
// press reaches the same frame (a browser may deliver two touches a frame apart).
const buttonScenarios = [
  { name: 'thrust', keys: ['ArrowUp'], buttons: ['thrust'] },
  { name: 'turn right', keys: ['ArrowRight'], buttons: ['turn-right'] },
  { name: 'turn left while thrusting', keys: ['ArrowLeft', 'ArrowUp'], buttons: ['turn-left', 'thrust'] },
];

async function testButtonsAsKeys(t, { name, keys, buttons }) {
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
        page.touch = await touchScreen(page, t.kind);
        await page.touch.down(...(await Promise.all(buttons.map((button, index) => finger(page, index + 1, button)))));
        await buttonsHeld(page, buttons);
      },
      release: (page) => page.touch.up(...buttons.map((_, index) => index + 1)),
    },
  };
  if (buttons.length === 1) {
    methods.pen = {
      async press(page) {
        page.pen = await pen(page, t.kind);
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
  const motion = {};
  let codes = [];
  for (const [method, { press, release }] of Object.entries(methods)) {
    const { page, log } = await t.openProbe('?clock=keys');
    const kit = await kitKeys(page);
    codes = keys.map((key) => kit[kitKeyNames[key]]);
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
    t.check(`${name} by ${method}: the keys ${codes.join(' and ')} pressed and released once each, and the ships move exactly as with the keys`,
      same && sameCodes(presses, codes) && sameCodes(releases, codes),
      same ? `${heldFrames} frames alike` : `${frames[0] ?? 'no frame'} against ${reference.frames[0]}; presses ${presses}, releases ${releases}`);
  }
}

// Several fingers: each button is held while any finger is on it, and lifting one finger
// releases only what no other finger holds.
async function testMultiTouch(t) {
  const { page, log } = await t.openProbe();
  const { OF_KEY_LEFT: left, OF_KEY_UP: up } = await kitKeys(page);
  const touch = await touchScreen(page, t.kind);
  const start = log.lines.length;
  await touch.down(await finger(page, 1, 'thrust'), await finger(page, 2, 'turn-left'));
  await touch.down(await finger(page, 3, 'thrust'));
  await until(log, () => keyEvents(log, start, 'down').length === 2, 'the presses');
  const steps = [];
  for (const [lift, expected] of [[2, [left]], [1, [left]], [3, [left, up]]]) {
    await touch.up(lift);
    await framesAfter(log, log.lines.length - 1, 3);
    steps.push({ lift, expected, released: keyEvents(log, start, 'up') });
  }
  t.check('several fingers hold several buttons; lifting one releases only what no other finger holds',
    sameCodes(keyEvents(log, start, 'down'), [left, up]) && steps.every(({ expected, released }) => sameCodes(released, expected)),
    steps.map(({ lift, released }) => `finger ${lift} lifted: released ${released.join(' ') || 'none'}`).join('; '));
}

// A held button lets go when its pointer does, in every way a pointer can go, exactly once; where
// the pointer's going is an event of the button's, the button has let go once that event is
// handled. (A browser follows a cancel with the pointer leaving the button, which would release
// the button too, a moment late.)
const buttonReleaseCases = [
  { name: 'a touch cancelled by the browser', touch: true, letGoAt: 'pointercancel', act: ({ touch }) => touch.cancel() },
  {
    name: 'a finger sliding off the button', touch: true, letGoAt: 'pointerleave',
    act: ({ touch, page }) => centreOf(page, 'thrust').then(({ x, y }) => touch.move({ id: 1, x, y: y - 150 })),
  },
  { name: 'the focus lost while a finger holds it', touch: true, letGoAt: null, act: ({ page }) => loseFocus(page) },
  {
    name: 'the tab hidden while a finger holds it', touch: true, letGoAt: null,
    act: async ({ page, log }) => {
      await setTabHidden(page, true);
      await animationFrames(page, log, 12);
      await setTabHidden(page, false);
    },
  },
  {
    name: 'the mouse pointer leaving the button', touch: false, letGoAt: 'pointerleave',
    act: ({ page }) => centreOf(page, 'thrust').then(({ x, y }) => page.mouse.move(x, y - 150)),
  },
];

async function testButtonRelease(t, { name, touch: byTouch, letGoAt, act }) {
  const { page, log } = await t.openProbe();
  const { OF_KEY_UP: thrust } = await kitKeys(page);
  const touch = byTouch ? await touchScreen(page, t.kind) : null;
  const start = log.lines.length;
  if (touch) {
    await touch.down(await finger(page, 1, 'thrust'));
  } else {
    const { x, y } = await centreOf(page, 'thrust');
    await page.mouse.move(x, y);
    await page.mouse.down();
  }
  await log.waitFor(keyLine(thrust, 'down'), start);
  // Whether the button still shows as held after each `letGoAt` event, once the page has handled
  // it: listened to after the page's own listeners, and so called after them.
  await page.evaluate((type) => {
    const thrust = document.getElementById('thrust');
    window.heldAfter = [];
    if (type) thrust.addEventListener(type, () => window.heldAfter.push(thrust.classList.contains('held')));
  }, letGoAt);
  const mark = log.lines.length;
  await act({ page, log, touch });
  await log.waitFor(keyLine(thrust, 'up'), mark);
  await framesAfter(log, log.lines.length - 1, 3);
  // The pointer then goes up as well (where it is still down): that must not release the key a
  // second time.
  if (touch) await touch.up(1);
  else await page.mouse.up();
  await framesAfter(log, log.lines.length - 1, 3);
  const heldAfter = await page.evaluate(() => window.heldAfter);
  const letGo = !letGoAt || (heldAfter.length > 0 && !heldAfter.includes(true));
  t.check(`${name} releases a held button once`,
    sameCodes(keyEvents(log, start, 'up'), [thrust]) && sameCodes(keyEvents(log, start, 'down'), [thrust]) && letGo,
    `pressed ${keyEvents(log, start, 'down').join(' ')}, released ${keyEvents(log, start, 'up').join(' ')}`
      + `${letGoAt ? `; after each ${letGoAt}: ${heldAfter.map((held) => (held ? 'held' : 'let go')).join(', ') || 'none came'}` : ''}`);
}

// The page's buttons: real buttons with names, and while one is held no gesture scrolls, zooms,
// selects text or opens a context menu.
async function testButtonsOnThePage(t) {
  const { page, log } = await t.openDemo();
  const names = await page.evaluate(() => [...document.querySelectorAll('#controls > *')]
    .map((element) => `${element.tagName.toLowerCase()}#${element.id} "${element.getAttribute('aria-label')}"`));
  t.check('the page has three buttons with accessible names',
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
  const touch = await touchScreen(page, t.kind);
  await touch.down(await finger(page, 1, 'thrust'));
  const held = await defaults();
  await touch.up(1);
  const free = await defaults();
  const expectedHeld = { buttonTouch: 'none', buttonSelect: 'none', pageTouch: 'none', contextMenu: true, selectStart: true, touchMove: true };
  const expectedFree = { ...expectedHeld, pageTouch: 'auto', contextMenu: false, selectStart: false, touchMove: false };
  t.check('while a button is held nothing scrolls, zooms, selects text or opens a context menu; after, the page is as before',
    JSON.stringify(held) === JSON.stringify(expectedHeld) && JSON.stringify(free) === JSON.stringify(expectedFree),
    `held ${JSON.stringify(held)}, free ${JSON.stringify(free)}`);
  t.check('the page logs no errors with its buttons used', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
}

export const browserTests = [
  ...buttonScenarios.map((scenario) => [`buttons as keys: ${scenario.name}`, (t) => testButtonsAsKeys(t, scenario)]),
  ['multi-touch', testMultiTouch],
  ...buttonReleaseCases.map((releaseCase) => [`button released: ${releaseCase.name}`, (t) => testButtonRelease(t, releaseCase)]),
  ['the page\'s buttons', testButtonsOnThePage],
];
