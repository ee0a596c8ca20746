// Parity with the native build: the canvas against the native frames, the physics bit for bit in
// the browser, and driftplot, the number formatting, the kit's sine and cosine and the lab's
// exponential under Node.js.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Pixels of lines and triangles that a browser's rasteriser may set differently from a desktop
// driver's, per frame; each of them must also lie on the edge of a drawn shape.
const edgePixelLimit = 200;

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

async function testCanvasAgainstNative(t) {
  // In a phone's window, far smaller than the frame: the app still draws its whole 1024 x 768.
  const { page, log } = await t.openPage(`${t.base}/test-site/scene.html`, { viewport: { width: 390, height: 844, deviceScaleFactor: 3 } });
  await log.waitFor(/^web-scene: frames ready$/);
  const state = log.lines.find((line) => line.startsWith('state '));
  const nativeState = fs.readFileSync(path.join(t.nativeFrames, 'state.txt'), 'utf8').trim();
  t.check('physics in the browser: the scripted run ends in the native state, bit for bit', state === nativeState,
    state === nativeState ? '' : `${state} against ${nativeState}`);
  for (const [name, exact] of [['text', true], ['scene', false], ['shapes', false]]) {
    const encoded = await page.evaluate((frame) => {
      const bytes = Module.frames[frame];
      let text = '';
      for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
      return btoa(text);
    }, name);
    const web = Buffer.from(encoded, 'base64');
    const native = fs.readFileSync(path.join(t.nativeFrames, `${name}.rgba`));
    const { differing, offEdge, drawn, first } = compareFrames(web, native, 1024, 768);
    const detail = `${differing} of ${drawn} drawn pixels differ${first ? `, ${first}` : ''}`;
    if (exact) {
      t.check(`canvas = native frame, pixel for pixel: ${name}`, web.length === native.length && differing === 0 && drawn > 5000, detail);
    } else {
      t.check(`canvas = native frame but for edge pixels of lines and triangles (at most ${edgePixelLimit}): ${name}`,
        drawn > 2000 && differing <= edgePixelLimit && offEdge === 0, `${detail}, ${offEdge} away from any edge`);
    }
  }
  // Its warnings are the browser's notes on drawing 183 frames within one task, which only this
  // test page does.
  t.check('the scene page logs no errors', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
}

export const browserTests = [
  ['the canvas against the native frames', testCanvasAgainstNative],
];

// driftplot and the number formatting under Node.js against the native builds.
export function nodeChecks({ buildWeb, nativeBuild }, check) {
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

  // ofRotate's sine and cosine on the web are the kit's own, for the C library's without its
  // table for huge angles: they must be the library's bits (every float at a stride, and all
  // around each threshold between their branches).
  const sweep = run('node', [path.resolve(buildWeb, 'web', 'sine-cosine-sweep.js')]);
  check("the kit's sine and cosine under Node.js give the C library's sinf and cosf bit for bit",
    sweep.status === 0 && /^[1-9]\d{7,} angles compared, 0 differing$/m.test(sweep.stdout),
    `${sweep.stdout ?? ''}${sweep.stderr ?? ''}`.trim().slice(-300));
  // Likewise the exact ship's e^x, the C library's exp without its table of 2^(k/128).
  const exponential = run('node', [path.resolve(buildWeb, 'web', 'exponential-sweep.js')]);
  check("the lab's exponential under Node.js gives the C library's exp bit for bit",
    exponential.status === 0 && /^[1-9]\d{6,} values compared, 0 differing$/m.test(exponential.stdout),
    `${exponential.stdout ?? ''}${exponential.stderr ?? ''}`.trim().slice(-300));
}
