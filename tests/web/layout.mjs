// The page at any screen size: the whole frame in view, scaled with its aspect kept, the
// controls and the help beside or under it, and no scrolling.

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

// The panel's content changes with no change of the window: a notice of the bench comes, on a
// phone held upright, from a bad address (put in after the page's first fitting) or at the first
// frame (no 2-D canvas for the plot), and the readouts' lines come. The page is fitted again: it
// fits, and the canvas has exactly the size that a resize of the window gives it.
const contentChanges = [
  { name: 'a notice of two lines from the address', query: '?fps=abc&zoom=3', prepare: null },
  { name: 'a notice at the first frame', query: '', prepare: withoutContexts(/^2d$/) },
];

async function testFitsItsContent(t, { name, query, prepare }) {
  const screen = screens.find(({ name: screenName }) => screenName === 'a phone upright');
  const { page } = await t.openDemo(query, { viewport: screen, prepare });
  await waitInPage(page, () => !document.getElementById('bench-notice').hidden);
  await readoutsListed(page);
  await nextPaint(page);
  const { problems } = await layoutProblems(page, screen);
  const size = () => page.evaluate(() => `${document.getElementById('canvas').style.width} x ${document.getElementById('canvas').style.height}`);
  const fitted = await size();
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  const refitted = await size();
  if (fitted !== refitted) problems.push(`canvas ${fitted}, and ${refitted} once the window is resized`);
  t.check(`the page fits ${screen.name} with ${name}: whole frame, controls and help in view, no scrolling, the canvas as a resize makes it`,
    problems.length === 0, problems.join('; ') || `canvas ${fitted}`);
}

export const browserTests = [
  ['the page fits', testPageFits],
  ...contentChanges.map((change) => [`the page fits its content: ${change.name}`, (t) => testFitsItsContent(t, change)]),
];
