// Keys and pointers on a page, and the probe page's lines about them (test-site/probe.html logs
// each frame and each key the app is given: tests/drivers/WebProbe.cpp).

// The kit's key codes by name (ofKit.h's, and the page's for the keys that type no sign), as the
// kit hands them to the page: Module.kitKeys.
export const kitKeys = (page) => page.evaluate(() => Module.kitKeys);

// The kit's name of each key the tests press on the page's keyboard.
export const kitKeyNames = { ArrowLeft: 'OF_KEY_LEFT', ArrowUp: 'OF_KEY_UP', ArrowRight: 'OF_KEY_RIGHT' };

// The probe's line for the key `code` going `direction` ("down" or "up").
export const keyLine = (code, direction) => new RegExp(`^key ${code} ${direction}$`);

export function frameAt(log, index) {
  const match = /^frame (\d+) updates (\d+) heading (\S+) position (\S+) (\S+) step (\S+)$/.exec(log.lines[index]);
  return match && { draws: +match[1], updates: +match[2], heading: +match[3], x: +match[4], y: +match[5], step: +match[6] };
}

// The first frame line at or after `from`, once there is one.
export async function nextFrame(log, from) {
  return frameAt(log, await log.waitFor(/^frame /, from));
}

export function lastFrameBefore(log, index) {
  for (let at = index - 1; at >= 0; --at) {
    const frame = frameAt(log, at);
    if (frame) return frame;
  }
  return null;
}

// The index of the `count`th frame line after line `from`.
export async function framesAfter(log, from, count) {
  let seen = from;
  for (let frame = 0; frame < count; ++frame) seen = await log.waitFor(/^frame /, seen + 1);
  return seen;
}

// Holds `key` until the app has seen it down and `frames` more frames were drawn.
export async function holdKey(page, log, key, code, frames) {
  const pressedAt = log.lines.length;
  await page.keyboard.down(key);
  const down = await log.waitFor(keyLine(code, 'down'), pressedAt);
  await framesAfter(log, down, frames);
  const mark = log.lines.length;
  await page.keyboard.up(key);
  return { before: lastFrameBefore(log, down), up: await log.waitFor(keyLine(code, 'up'), mark) };
}

// The codes of the keys that the app saw go `direction` ("down" or "up") from line `from` on.
export function keyEvents(log, from, direction) {
  return log.lines.slice(from).flatMap((line) => {
    const match = /^key (\d+) (down|up)$/.exec(line);
    return match && match[2] === direction ? [+match[1]] : [];
  });
}

export const sameCodes = (a, b) => JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());

export const loseFocus = (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));

// The page told that its tab is hidden (true) or shown (false), for each of `states` in turn,
// all within one task.
export function setTabHidden(page, ...states) {
  return page.evaluate((list) => {
    for (const hide of list) {
      if (hide) {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      } else {
        delete document.hidden;
        delete document.visibilityState;
      }
      document.dispatchEvent(new Event('visibilitychange'));
    }
  }, states);
}

// A control pressed from the keyboard: focused, then Enter or Space.
export async function pressControl(page, selector, key) {
  await page.focus(selector);
  await page.keyboard.press(key);
}

// Touches on the page's buttons, by finger: { id, x, y } in CSS pixels.
// Chromium: real touches through the DevTools protocol, which the browser turns into pointer
// events itself (with its implicit capture, leave and cancel). Firefox: its WebDriver BiDi touch
// actions fail here, so the page is sent the pointer events that a touch screen gives, from the
// page itself; leaving a button is then the pointerleave event that the browser would send.
// Lifting a finger that a cancel has already taken away does nothing.
export async function touchScreen(page, kind) {
  const fingers = new Map();
  const lift = (ids) => {
    const lifted = ids.filter((id) => fingers.has(id)).map((id) => fingers.get(id));
    for (const id of ids) fingers.delete(id);
    return lifted;
  };
  if (kind === 'chromium') {
    const session = await page.createCDPSession();
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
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
        const lifted = lift(ids);
        if (lifted.length) await send('touchEnd', lifted);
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
      const lifted = lift(ids);
      if (lifted.length) await fire('pointerup', lifted);
    },
    async cancel() {
      await fire('pointercancel', [...fingers.values()]);
      fingers.clear();
    },
  };
}

// A pen on the page: in Chromium through the DevTools protocol's mouse events of pointer type
// "pen"; in Firefox, as for touches, the pointer events a pen gives, sent from the page.
export async function pen(page, kind) {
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
export const centreOf = (page, id) => page.evaluate((buttonId) => {
  const box = document.getElementById(buttonId).getBoundingClientRect();
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
}, id);

export async function finger(page, id, buttonId) {
  return { id, ...(await centreOf(page, buttonId)) };
}
