// The page at any screen size: the whole frame in view, scaled with its aspect kept, the
// controls and the help beside or under it, and no scrolling; and nothing on it moves as it loads.

import { nextPaint, readoutsListed, waitInPage, withoutContexts } from './lib/harness.mjs';
import { shadesIn } from './lib/pixels.mjs';

const screens = [
  { name: 'a small desktop window', width: 800, height: 600, deviceScaleFactor: 1, landscapeHint: false },
  { name: 'a small window on a 2x screen', width: 800, height: 600, deviceScaleFactor: 2, landscapeHint: false },
  { name: 'a large window on a 2x screen', width: 1100, height: 850, deviceScaleFactor: 2, landscapeHint: false },
  { name: 'a phone upright', width: 390, height: 844, deviceScaleFactor: 3, landscapeHint: true },
  { name: 'a phone on its side', width: 844, height: 390, deviceScaleFactor: 3, landscapeHint: false },
];

// What is wrong with the page's layout as it stands on `screen`, and the canvas's box.
async function layoutProblems(page, screen) {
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
  return { problems, canvas };
}

async function testPageFits(t) {
  const { page, log } = await t.openDemo();
  const canvasWidths = {};
  for (const screen of screens) {
    await page.setViewport(screen);
    await nextPaint(page);
    const { problems, canvas } = await layoutProblems(page, screen);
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
    t.check(`the page fits ${screen.name} (${screen.width}x${screen.height} at ${screen.deviceScaleFactor}x): whole frame, controls and help in view, `
      + `4:3, no scrolling, ${enlarged ? 'enlarged without smoothing' : 'shrunk with smoothing'}`,
      problems.length === 0, problems.length ? problems.join('; ') : `canvas ${canvas.width.toFixed(1)}x${canvas.height.toFixed(1)}`);
  }
  t.check('a phone shows the demo larger on its side, as the page tells it',
    canvasWidths['a phone on its side'] > 1.2 * canvasWidths['a phone upright'],
    `${canvasWidths['a phone on its side']} against ${canvasWidths['a phone upright']} CSS pixels wide`);
  t.check('the page logs no errors or warnings at any size', log.errors.length + log.warnings.length === 0,
    [...log.errors, ...log.warnings].slice(0, 3).join(' | '));
}

// The page as it loads, from the navigation to 3 s after its first frame: what arrives late (the
// scripts, the readouts' lines, the bench's notice, the plot) moves nothing already shown. A
// notice of the bench's that is there from the start is one that its script writes as it runs.
const loadScreens = [
  { name: 'a phone upright', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: 'a phone on its side', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: 'a desktop', viewport: { width: 1366, height: 768, deviceScaleFactor: 1 } },
  { name: 'a phone upright with a bad address', query: '?fps=abc&paused=1',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: 'a desktop without a 2-D canvas', noCanvas2d: true, viewport: { width: 1366, height: 768, deviceScaleFactor: 1 } },
];
const layoutShiftLimit = 0.01;

// Before the page's own scripts: the Layout Instability API's entries where the browser has it
// (Chromium), and otherwise the boxes of the canvas and of the panel's parts at every animation
// frame from the first one they are laid out in, the first paint's. Without a 2-D canvas,
// getContext('2d') gives none.
function watchTheLoad({ noCanvas2d }) {
  window.loadWatch = { shifts: null, boxes: [] };
  if (PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
    window.loadWatch.shifts = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.loadWatch.shifts.push({ value: entry.value, at: Math.round(entry.startTime),
          moved: entry.sources.map((source) => source.node?.id || source.node?.nodeName).join('+') });
      }
    }).observe({ type: 'layout-shift', buffered: true });
  } else {
    const ids = ['canvas', 'panel', 'controls', 'bench', 'help'];
    const look = () => {
      const elements = ids.map((id) => document.getElementById(id));
      if (elements.every(Boolean)) {
        // Where each starts, and the canvas's size; the panel may grow at its foot.
        window.loadWatch.boxes.push(elements.map((element, index) => {
          const box = element.getBoundingClientRect();
          return `${ids[index]} ${box.left},${box.top}${index === 0 ? ` ${box.width}x${box.height}` : ''}`;
        }).join('; '));
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }
  if (noCanvas2d) {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === '2d' ? null : getContext.call(this, type, ...rest);
    };
  }
}

async function testNoLayoutShift(t, screen) {
  const { page, line } = await t.openDemo(screen.query, {
    viewport: t.kind === 'chromium' ? screen.viewport : { ...screen.viewport, isMobile: false, hasTouch: false },
    prepare: (fresh) => fresh.evaluateOnNewDocument(watchTheLoad, { noCanvas2d: Boolean(screen.noCanvas2d) }),
  });
  const firstFrame = Number(/(\d+) ms/.exec(line)[1]);
  await waitInPage(page, (until) => performance.now() >= until, firstFrame + 3000, { timeout: 10000, polling: 100 });
  const { shifts, boxes, notice } = await page.evaluate(() => ({
    ...window.loadWatch, notice: [...document.querySelectorAll('#bench-notice span')].map((span) => span.textContent).join(' '),
  }));
  const noticeShown = screen.query || screen.noCanvas2d ? `; the notice: ${notice || 'none'}` : '';
  if (shifts) {
    const sum = shifts.reduce((total, shift) => total + shift.value, 0);
    t.check(`no layout shift as the page loads on ${screen.name}: at most ${layoutShiftLimit} until 3 s after the first frame`,
      sum <= layoutShiftLimit && (notice !== '') === Boolean(screen.query || screen.noCanvas2d),
      `${sum.toFixed(4)}${shifts.map((shift) => `; ${shift.value.toFixed(4)} at ${shift.at} ms (${shift.moved})`).join('')}${noticeShown}`);
  } else {
    const moved = boxes.filter((laidOut) => laidOut !== boxes[0]);
    t.check(`nothing moves as the page loads on ${screen.name} (no Layout Instability API): the canvas's and the panel's boxes `
      + 'stay where they were first laid out until 3 s after the first frame',
      boxes.length > 0 && moved.length === 0 && (notice !== '') === Boolean(screen.query || screen.noCanvas2d),
      `${boxes.length} frames; first ${boxes[0]}${moved.length ? `; then ${moved[0]}` : ''}${noticeShown}`);
  }
}

// The panel's content changes with no change of the window: a notice of the bench comes from a bad address (put in after the page's first fitting) or at the first
// frame (no 2-D canvas for the plot), and the readouts' lines come. The page is fitted again: it
// fits, and the canvas has exactly the size that a resize of the window gives it.
const contentChanges = [
  { name: 'a notice of two lines from the address', query: '?fps=abc&zoom=3', prepare: null },
  { name: 'a notice at the first frame', query: '', prepare: withoutContexts(/^2d$/) },
];

// A window wide enough for the panel beside the canvas: under it, the notice hangs below the
// panel and the page scrolls to it, as it does to the plot.
const wideWindow = { name: 'a wide desktop window', width: 1366, height: 768, deviceScaleFactor: 1, landscapeHint: false };

async function testFitsItsContent(t, { name, query, prepare }) {
  const screen = wideWindow;
  const { page } = await t.openDemo(query, { viewport: screen, prepare });
  await waitInPage(page, () => !document.getElementById('bench-notice').hidden);
  await readoutsListed(page);
  await nextPaint(page);
  const { problems } = await layoutProblems(page, screen);
  // The frame's size on screen: the canvas's box less the padding that places the frame in it.
  const size = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const style = getComputedStyle(canvas);
    const box = canvas.getBoundingClientRect();
    const width = box.width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = box.height - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    return `${width.toFixed(2)} x ${height.toFixed(2)}`;
  });
  const fitted = await size();
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  const refitted = await size();
  if (fitted !== refitted) problems.push(`canvas ${fitted}, and ${refitted} once the window is resized`);
  t.check(`the page fits ${screen.name} with ${name}: whole frame, controls and help in view, no scrolling, the canvas as a resize makes it`,
    problems.length === 0, problems.join('; ') || `canvas ${fitted}`);
}

export const browserTests = [
  ['the page fits', testPageFits],
  ...loadScreens.map((screen) => [`no layout shift: ${screen.name}`, (t) => testNoLayoutShift(t, screen)]),
  ...contentChanges.map((change) => [`the page fits its content: ${change.name}`, (t) => testFitsItsContent(t, change)]),
];
