// The canvas's WebGL: a browser without it, and a context lost and given back.

import { animationFrames, demoFirstFrame, until, withoutContexts } from './lib/harness.mjs';
import { framesAfter, keyEvents, keyLine, kitKeys, lastFrameBefore, nextFrame, sameCodes, setTabHidden } from './lib/input.mjs';
import { canvasWhite } from './lib/pixels.mjs';

// A browser without WebGL: one line that names the program and says what to do, nothing else.
async function testNoWebGL(t) {
  const { page, log } = await t.openPage(`${t.base}/test-site/probe.html`, { prepare: withoutContexts(/webgl/) });
  await until(log, () => log.errors.length > 0, 'an error line');
  // Whatever else the page would print comes within a few frames.
  await animationFrames(page, log, 20);
  t.check('without WebGL: one error line naming the program and what to do, no frame',
    log.errors.length === 1 && /^web-probe: this browser offers no WebGL; turn on hardware acceleration/.test(log.errors[0])
      && !log.lines.some((line) => line.startsWith('frame ')), log.errors.join(' | '));
}

// The demo's page starts the browser's GPU side from a worker (page.js's warmUpGpu, made into a
// blob) and its program waits for the worker's answer before it makes its own context. Whatever
// the worker does, the demo starts, or says that the browser offers no WebGL: a worker that
// answers is waited for, one that fails, answers nothing or cannot be made, and a browser without
// OffscreenCanvas, never leave the page blank. `worker` is the worker's script, where
// "@WARMUP@" stands for the page's own (absent: the page's own; 'refused': making it throws, as
// where a policy forbids it); `prepare` readies the page; `answer` is what the worker says first,
// if anything.
const nullOffscreenContexts = 'OffscreenCanvas.prototype.getContext = function () { return null; };\n@WARMUP@';
const noOffscreenCanvas = (fresh) => fresh.evaluateOnNewDocument(() => { delete window.OffscreenCanvas; });
const gpuWarmupCases = [
  { name: 'answers before the program makes its context', answer: 'true', starts: true },
  { name: 'gets no WebGL context', worker: nullOffscreenContexts, answer: 'false', starts: true },
  { name: 'throws', worker: 'throw new Error("no GPU here");', answer: null, starts: true },
  { name: 'never answers', worker: '', answer: null, starts: true },
  { name: 'cannot be made', worker: 'refused', answer: null, starts: true },
  { name: 'is not started without OffscreenCanvas', prepare: noOffscreenCanvas, answer: null, starts: true },
  { name: 'and the page get no WebGL context', worker: nullOffscreenContexts, prepare: withoutContexts(/webgl/), answer: 'false', starts: false },
];

// Before the page's scripts: the workers' answers and the page's WebGL contexts, as lines with
// their time after navigation in ms; the worker's script replaced as `worker` above says.
function watchWorkersAndContexts(replacement) {
  const PageWorker = window.Worker;
  window.Worker = function (url, options) {
    if (replacement === 'refused') throw new DOMException('refused by the test', 'SecurityError');
    const own = `(${window.warmUpGpu})()`;
    const script = replacement === null ? url : URL.createObjectURL(new Blob([replacement.replace('@WARMUP@', () => own)]));
    const worker = new PageWorker(script, options);
    worker.addEventListener('message', (event) => console.log(`test: the GPU's worker answered ${event.data} ${Math.round(performance.now())}`));
    return worker;
  };
  window.Worker.prototype = PageWorker.prototype;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    if (/webgl/.test(type)) console.log(`test: the page asks for a ${type} context ${Math.round(performance.now())}`);
    return getContext.call(this, type, ...rest);
  };
}

async function testGpuWarmup(t, { name, worker, prepare, answer, starts }) {
  const { page, log } = await t.openPage(`${t.base}/site/index.html`, {
    prepare: async (fresh) => {
      await fresh.evaluateOnNewDocument(watchWorkersAndContexts, worker ?? null);
      if (prepare) await prepare(fresh);
    },
  });
  const noWebGL = /^shipdrift: this browser offers no WebGL; turn on hardware acceleration/;
  await log.waitFor(starts ? demoFirstFrame : noWebGL);
  if (answer !== null) await log.waitFor(/^test: the GPU's worker answered /);
  const help = await page.evaluate(() => document.getElementById('help').textContent);
  const answered = log.lines.findIndex((line) => line.startsWith("test: the GPU's worker answered "));
  const context = log.lines.findIndex((line) => line.startsWith('test: the page asks for a webgl context'));
  const [said, answeredAt] = answered < 0 ? [null, Infinity] : log.lines[answered].split(' ').slice(5).map((word, at) => (at ? Number(word) : word));
  const contextAt = context < 0 ? Infinity : Number(log.lines[context].split(' ').pop());
  const limit = await page.evaluate(() => gpuStartLimit);
  const errors = log.errors.filter((line) => starts || !noWebGL.test(line));
  const problems = [];
  if (said !== answer) problems.push(`the worker answered ${said ?? 'nothing'}`);
  // A worker slower than the limit is not waited for (a browser's first start of its GPU side
  // can take longer).
  if (answer !== null && contextAt < answeredAt && contextAt < limit) problems.push(`the program made its context at ${contextAt} ms, before the worker answered and within ${limit} ms`);
  if (!starts && !noWebGL.test(help)) problems.push(`the help line says "${help.trim()}"`);
  if (errors.length) problems.push(errors[0]);
  t.check(`the GPU's worker ${name}: the demo ${starts ? 'starts' : 'says the browser offers no WebGL'}`,
    problems.length === 0, problems.join('; '));
}

// The demo's page makes the program's context itself while the program is on its way (here held
// back until the test lets it come), white as the program's frames are. Lost before the program
// listens for losses, it pauses the demo from its start, as a later loss does, and once given back
// the demo starts: no frame and no updates while lost, then a drawn canvas, and no error line.
async function testEarlyContextLost(t) {
  const { page, log } = await t.openPage(`${t.base}/site/index.html`, {
    prepare: (fresh) => fresh.evaluateOnNewDocument(() => {
      const fetchFile = window.fetch;
      let letProgramCome;
      const programMayCome = new Promise((resolve) => { letProgramCome = resolve; });
      window.letProgramCome = letProgramCome;
      window.fetch = function (resource, ...rest) {
        const file = fetchFile.call(this, resource, ...rest);
        return String(resource).endsWith('shipdrift.wasm') ? programMayCome.then(() => file) : file;
      };
      const getContext = HTMLCanvasElement.prototype.getContext;
      let asked = 0;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        if (this.id === 'canvas' && /webgl/.test(type)) console.log(`test: the canvas's context asked for ${++asked}`);
        return getContext.call(this, type, ...rest);
      };
    }),
  });
  await log.waitFor(/^test: the canvas's context asked for 1$/);
  await animationFrames(page, log, 3);
  const problems = [];
  // An opaque context shows black until something is drawn in it.
  const waiting = await canvasWhite(page);
  if (waiting.white !== waiting.all) problems.push(`the canvas before the program: ${waiting.white} of ${waiting.all} pixels white`);
  await page.evaluate(() => {
    window.testLoser = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    window.testLoser.loseContext();
    window.letProgramCome();
  });
  const kitAsked = await log.waitFor(/^test: the canvas's context asked for 3$/);
  await animationFrames(page, log, 20);
  // The app's first update comes as it starts, a millisecond or so after its clock's reset: the
  // 20 frames' third of a second would show in it had they run.
  const appTime = await page.evaluate(() => Module._shipdriftTime());
  if (!(appTime < 0.1)) problems.push(`the app's clock at ${appTime} s while lost`);
  if (log.lines.slice(kitAsked).some((line) => demoFirstFrame.test(line))) problems.push('a first frame while lost');
  await page.evaluate(() => window.testLoser.restoreContext());
  await log.waitFor(demoFirstFrame, kitAsked);
  await animationFrames(page, log, 10);
  const { white, all } = await canvasWhite(page);
  if (!(white > 0.8 * all && white < all)) problems.push(`the canvas after: ${white} of ${all} pixels white`);
  if (log.errors.length) problems.push(log.errors[0]);
  t.check("the page's early GPU context, white, lost before the program listens: nothing runs while lost, then the demo starts and draws",
    problems.length === 0, problems.join('; '));
}

// A lost GPU context pauses the demo like a hidden tab; once it is back the renderer draws again
// and the demo goes on from the same state with an ordinary step. Steps: hold (a key), hide,
// show, lose, restore.
const contextLossCases = [
  { name: 'lost and given back, twice in a row', steps: ['lose', 'restore', 'lose', 'restore'] },
  { name: 'lost while a key is held', steps: ['hold', 'lose', 'restore'] },
  { name: 'lost and given back while the tab is hidden', steps: ['hide', 'lose', 'restore', 'show'] },
];

async function testContextLoss(t, { name, steps }) {
  const { page, log } = await t.openProbe();
  const kit = await kitKeys(page);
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
      await framesAfter(log, await log.waitFor(keyLine(kit.OF_KEY_UP, 'down'), mark), 3);
    } else if (step === 'hide' || step === 'show') {
      hidden = step === 'hide';
      await setTabHidden(page, hidden);
      if (!hidden) resumes.push({ lostAt, from: mark });
    } else if (step === 'lose') {
      await page.evaluate(() => window.contextLoser.loseContext());
      lostAt = await log.waitFor(/^context lost$/, mark);
      // The browser's animation frames go on: 36 of them, 0.6 s at 60 a second, are a loss that a
      // clock left running would make one long step.
      const lostTo = await animationFrames(page, log, 36);
      const frames = log.lines.slice(lostAt, lostTo).filter((line) => line.startsWith('frame ')).length;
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
  // A clock that went on through a loss would make a step as long as the loss. A busy machine may
  // hold a frame back for a fifth of a second.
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
    if (!sameCodes(released, [kit.OF_KEY_UP])) problems.push(`keys released: ${released.join(' ') || 'none'}`);
  }
  const { white, all } = await canvasWhite(page);
  if (!(white > 0.8 * all && white < all)) problems.push(`the canvas after: ${white} of ${all} pixels white`);
  if (log.errors.length) problems.push(log.errors[0]);
  t.check(`the GPU context ${name}: no frames while lost, keys released, then the same state goes on with the next update, not a step as long as the loss, drawn`,
    problems.length === 0 && resumes.length > 0, problems.join('; ') || `${resumes.length} resumptions`);
}

export const browserTests = [
  ['without WebGL', testNoWebGL],
  ...gpuWarmupCases.map((warmupCase) => [`GPU's worker ${warmupCase.name}`, (t) => testGpuWarmup(t, warmupCase)]),
  ["page's early GPU context lost", testEarlyContextLost],
  ...contextLossCases.map((lossCase) => [`GPU context ${lossCase.name}`, (t) => testContextLoss(t, lossCase)]),
];
