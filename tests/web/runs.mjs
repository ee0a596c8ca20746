// Runs on the demo's page: recording, Replay at the same and at another rate, run files saved,
// opened and replayed, links, the plot beside earlier runs, and every bad run value and file,
// against the native driftplot, whose file for a run and rate the page's must equal byte for byte.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { stateBits, stepOnce } from './bench.mjs';
import { appTime, nextPaint, waitInPage } from './lib/harness.mjs';
import { pressControl } from './lib/input.mjs';

// The run of docs/runs.md's example: 30 frames per second, 1000 ms, up from 100 to 500 ms, left
// pressed at 500 ms.
const exampleRun = '1.HugHA8UMhDIBmZo';

// A run value as docs/runs.md lays it out, for values whose check holds but whose meaning is wrong.
// events: [time, key (0 left, 1 right, 2 up, ...), pressed (0 or 1)].
function runValue(rate, length, events) {
  const varint = (number) => {
    const bytes = [];
    do {
      const low = number % 128;
      number = Math.floor(number / 128);
      bytes.push(number ? low + 128 : low);
    } while (number);
    return bytes;
  };
  const bytes = [...varint(rate), ...varint(length), ...varint(events.length)];
  let previous = 0;
  for (const [time, key, pressed] of events) {
    const delta = time - previous;
    bytes.push(...varint((delta >= 0 ? 2 * delta : -2 * delta - 1) * 8 + key * 2 + pressed));
    previous = time;
  }
  let sum = 0;
  let sums = 0;
  for (const byte of bytes) {
    sum = (sum + byte) % 255;
    sums = (sums + sum) % 255;
  }
  return `1.${Buffer.from([...bytes, sums, sum]).toString('base64url')}`;
}

// driftplot replay RUN [--fps N] [--k K] [--b B]: its output, or its one line without the program's name.
function driftplot(t, ...args) {
  const run = spawnSync(path.resolve(t.nativeBuild, 'tools', 'driftplot'), ['replay', ...args], { encoding: 'utf8', timeout: 60000 });
  return run.status === 0 ? { file: run.stdout } : { line: run.stderr.trim().replace(/^driftplot: /, ''), status: run.status };
}

function tempFile(text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'shipdrift-run-'));
  const file = path.join(folder, 'run.csv');
  fs.writeFileSync(file, text);
  return file;
}

const notice = (page) => page.evaluate(() => document.getElementById('bench-notice').textContent);
const noticeSays = (page, pattern) => waitInPage(page, (source) => new RegExp(source).test(document.getElementById('bench-notice').textContent), pattern.source);
const address = (page) => page.evaluate(() => location.search);

// What Save run downloads from now on: the page's Blobs in window.savedRuns, caught as the page
// hands them to the browser, whose download (a dialog in Firefox) is left out.
const catchSaves = (page) => page.evaluate(() => {
  window.savedRuns = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    window.savedRuns.push(blob);
    return make.call(URL, blob);
  };
  HTMLAnchorElement.prototype.click = function () { window.savedName = this.download; };
});
const firstSaved = (page) => page.evaluate(async () => (window.savedRuns.length && /^shipdrift-run-\w+\.csv$/.test(window.savedName) ? window.savedRuns[0].text() : null));

async function savedFile(page) {
  await catchSaves(page);
  await pressControl(page, '#save-run', 'Enter');
  return firstSaved(page);
}

const keyNames = { u: 'ArrowUp', l: 'ArrowLeft', r: 'ArrowRight' };
// Keys held from the given updates on: [[update, 'ul'], ...].
const script = [[2, 'u'], [6, 'ul'], [9, 'r'], [11, '']];
const scriptUpdates = 14;

// Steps through the script's updates with its keys held by the keyboard (or, during a replay,
// the left arrow held throughout, which must not steer), returning the state bits after each.
async function stepThrough(page, { keys = true } = {}) {
  const held = new Set();
  const bits = [];
  const hold = async (wanted) => {
    for (const key of held) if (!wanted.has(key)) await page.keyboard.up(keyNames[key]);
    for (const key of wanted) if (!held.has(key)) await page.keyboard.down(keyNames[key]);
    held.clear();
    for (const key of wanted) held.add(key);
  };
  if (!keys) await hold(new Set('l'));
  for (let update = 1; update <= scriptUpdates; ++update) {
    const change = script.find(([at]) => at === update);
    if (keys && change) await hold(new Set(change[1]));
    await stepOnce(page, update % 2 ? 'Enter' : ' ');
    bits.push(await stateBits(page));
  }
  await hold(new Set());
  return bits;
}

async function replayFromStart(page) {
  await pressControl(page, '#replay', 'Enter');
  await waitInPage(page, () => Module._shipdriftTime() === 0 && Module._shipdriftReplaying() === 1);
}

// At each fixed rate, recorded by Step, then replayed by Step with the left arrow held: the same
// bits after every update, the replay's line while it runs, and at its end a pause and its line.
async function testSameRate(t, fps) {
  const { page, log } = await t.openDemo(`?fps=${fps}&paused=1`);
  const recorded = await stepThrough(page);
  await replayFromStart(page);
  const running = await notice(page);
  const replayed = await stepThrough(page, { keys: false });
  await noticeSays(page, /The replay has ended/);
  const paused = await page.evaluate(() => document.getElementById('pause').textContent === 'Play');
  const differ = replayed.findIndex((bits, index) => bits !== recorded[index]);
  t.check(`${fps} frames/s: a replay by Step has the recorded bits after every update, the arrows held during it steering nothing`,
    differ < 0 && replayed.length === scriptUpdates, differ < 0 ? `${replayed.length} updates alike` : `update ${differ + 1}: ${replayed[differ]} against ${recorded[differ]}`);
  t.check(`${fps} frames/s: a replay says so while it runs, and at its end pauses and says that`,
    /Play replays it|A replay is running/.test(running) && paused && log.errors.length === 0, `${running} | ${await notice(page)}`);
}

// Recorded at 60 by Step, the page's file is driftplot's for the run; replayed (played through)
// at 15, 30 and 144 (whose several updates a frame must stop at the run's end), its file is
// driftplot's for the run at that rate. On the program's spring and on another, which the file
// carries to driftplot.
const springQueries = ['', '&k=40&b=0.5'];

async function testOtherRates(t, spring) {
  const { page } = await t.openDemo(`?fps=60&paused=1${spring}`);
  await stepThrough(page);
  const recorded = await savedFile(page);
  const runFile = tempFile(recorded ?? '');
  const native = driftplot(t, runFile);
  t.check(`the file saved at 60 frames/s${spring} is driftplot replay's for the run, byte for byte`,
    recorded !== null && native.file === recorded && recorded.startsWith(`# shipdrift run v2 fps=60 k=${spring ? '40 b=0.5' : '10 b=1'} `), `${recorded?.length ?? 'no'} bytes, driftplot ${native.file?.length ?? native.line}`);
  for (const fps of [15, 30, 144]) {
    await pressControl(page, `#rates button[data-fps="${fps}"]`, 'Enter');
    await replayFromStart(page);
    await pressControl(page, '#pause', 'Enter');
    await noticeSays(page, /The replay has ended/);
    const replayed = await savedFile(page);
    const expected = driftplot(t, runFile, '--fps', String(fps));
    t.check(`the run replayed at ${fps} frames/s${spring}, played through: its file is driftplot replay --fps ${fps}'s, byte for byte`,
      replayed !== null && replayed === expected.file,
      `${replayed?.split('\n').length ?? 'no'} lines, driftplot ${expected.file?.split('\n').length ?? expected.line}`);
  }
}

// A file given to the page as the picker or a drop gives it: built in the page from `text`, or of
// `megabytes` MiB of one repeated block, which a browser keeps once.
async function giveFile(page, way, { text = '', bytes = null, megabytes = 0 }) {
  await page.evaluate(async (how, content, raw, size) => {
    window.fileReads = 0;
    for (const name of ['text', 'arrayBuffer', 'stream', 'slice']) {
      const own = Blob.prototype[name];
      Blob.prototype[name] = function (...args) {
        window.fileReads += 1;
        return own.apply(this, args);
      };
    }
    const block = new Blob([new Uint8Array(1 << 20)]);
    const parts = size ? Array.from({ length: size }, () => block) : [raw ? new Uint8Array(raw) : content];
    const transfer = new DataTransfer();
    transfer.items.add(new File(parts, 'run.csv', { type: 'text/csv' }));
    if (how === 'picker') {
      const input = document.getElementById('run-file');
      input.files = transfer.files;
      input.dispatchEvent(new Event('change'));
    } else {
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, way, text, bytes, megabytes);
}

// A file from driftplot, opened by the picker and by a drop: loaded paused at its start at its
// rate and on its spring (the program's, or another that replaces the address's); Play replays it
// to its end, and the page saves the same file again.
const openFileCases = [
  { way: 'picker', spring: [], query: '', address: '?fps=30&paused=1' },
  { way: 'drop', spring: ['--k', '40', '--b', '0.5'], query: '?k=20', address: '?fps=30&paused=1&k=40&b=0.5' },
];

async function testOpenFile(t, { way, spring, query, address: expectedAddress }) {
  const file = driftplot(t, exampleRun, ...spring).file;
  const { page, log } = await t.openDemo(query);
  await giveFile(page, way, { text: file });
  await noticeSays(page, /A run is loaded/);
  await waitInPage(page, () => Module._shipdriftReplaying() === 1 && Module._shipdriftTime() === 0);
  const rate = await page.evaluate(() => document.querySelector('#rates [aria-pressed="true"]').dataset.fps);
  const opened = (await address(page)).replace(/&run=.*/, '');
  await pressControl(page, '#pause', 'Enter');
  await noticeSays(page, /The replay has ended/);
  const saved = await savedFile(page);
  t.check(`a run file opened by ${way === 'picker' ? 'the file picker' : 'a drop'}${spring.length ? ' on another spring' : ''}: loaded paused at its rate and spring, replayed, and saved again byte for byte`,
    rate === '30' && opened === expectedAddress && saved === file && log.errors.length === 0,
    `rate ${rate}, address ${opened}, ${saved === file ? 'the same file' : `${saved?.length ?? 'no'} bytes against ${file.length}`}`);
}

// The address's run: paused at the start with it loaded and the address kept; played, it ends
// where it was recorded, and the address then holds the run the replay recorded, the one whose
// file driftplot writes (its events of one update in the order left, right, up, where the
// example has up first). Copy link puts it on the clipboard or says how to copy it.
async function testLink(t) {
  const { page, log } = await t.openDemo(`?fps=30&run=${exampleRun}`);
  await noticeSays(page, /A run is loaded/);
  await waitInPage(page, () => location.search.includes('run='));
  const opened = await address(page);
  await pressControl(page, '#pause', ' ');
  await noticeSays(page, /The replay has ended/);
  const ended = await address(page);
  const saved = await savedFile(page);
  const native = driftplot(t, exampleRun).file;
  const recordedRun = /run=(\S+)/.exec(native)[1];
  t.check('a link opens paused with its run loaded; played, the address holds the run the replay recorded, and the file is driftplot\'s',
    opened === `?fps=30&paused=1&run=${exampleRun}` && ended === `?fps=30&paused=1&run=${recordedRun}` && saved === native
      && (await appTime(page)) === 1, `opened ${opened}, ended ${ended}`);
  await pressControl(page, '#copy-link', 'Enter');
  await noticeSays(page, /copied|did not let the page copy/);
  t.check('Copy link copies the link, or says to copy it from the address bar, which holds it',
    (await address(page)) === ended && log.errors.length === 0, await notice(page));
}

// Each bad run value in the address and each bad file: the native tool's one line (or the size
// line), no run loaded, the demo running on.
const badValues = [
  // driftplot takes these two for a file's name, which it cannot open: their lines are docs/runs.md's.
  ['empty', '', 'The run value is empty.'],
  ['no version', 'HugHA8UMhDIBmZo', 'The run value is garbled: it does not start with its version, as in "1.".'],
  ['another version', '2.HugHA8UMhDIBmZo'],
  ['a character outside the alphabet', '1.Hug*A8UMhDIBmZo'],
  ['truncated', '1.HugHA8UMhDI'],
  ['garbled check', '1.HugHA8UMhDIBmZp'],
  ['an unknown rate', runValue(25, 1000, [])],
  ['events out of time order', runValue(30, 1000, [[500, 2, 1], [400, 0, 1]])],
  ['an unknown key', runValue(30, 1000, [[500, 3, 1]])],
  ['a time past any run', runValue(30, 3600000, [[3600001, 2, 1]])],
  ['a release never pressed', runValue(30, 1000, [[500, 2, 0]])],
];

async function testBadValues(t) {
  t.check('the tests\' run values are laid out as docs/runs.md says', runValue(30, 1000, [[100, 2, 1], [500, 2, 0], [500, 0, 1]]) === exampleRun,
    runValue(30, 1000, [[100, 2, 1], [500, 2, 0], [500, 0, 1]]));
  const { page, log } = await t.openDemo();
  for (const [what, value, documented] of badValues) {
    const line = documented ?? driftplot(t, value).line;
    await page.goto(`${t.base}/site/index.html?fps=30&run=${value}`);
    // Counted from this page's load: the page before may still have been filling its offline copy,
    // whose requests the navigation cut short.
    const errorsBefore = log.errors.length;
    await waitInPage(page, () => document.getElementById('bench-notice').textContent !== '' && Module._shipdriftTime() > 0);
    const said = await notice(page);
    const before = await appTime(page);
    await waitInPage(page, (time) => Module._shipdriftTime() > time, before);
    const loaded = await page.evaluate(() => Module._shipdriftReplaying());
    t.check(`a run value with ${what}: the native tool's one line, no run loaded, the demo running`,
      said === `${line} The page loads no run.` && loaded === 0 && log.errors.length === errorsBefore, said);
  }
}

const badFiles = (file) => [
  ['not CSV', { text: 'hello, world\n' }],
  ['another header', { text: file.replace('frame,time_ms', 'frame,clock_ms') }],
  ['a NUL byte', { text: `${file.slice(0, 10)}\u0000${file.slice(10)}` }],
  ['invalid UTF-8', { bytes: [...Buffer.from(file.slice(0, 7)), 0xff, ...Buffer.from(file.slice(7))] }],
  ['a size past any run file', { megabytes: 449 }],
];

async function testBadFiles(t) {
  const file = driftplot(t, exampleRun).file;
  const { page, log } = await t.openDemo();
  for (const [what, content] of badFiles(file)) {
    const bytes = content.bytes ? Buffer.from(content.bytes) : Buffer.from(content.text ?? '');
    const expected = content.megabytes ? `The file is too large for a run file: ${content.megabytes << 20} bytes, at most ${448 << 20}.`
      : driftplot(t, tempFile(bytes)).line;
    await page.evaluate(() => { document.getElementById('bench-notice').textContent = ''; });
    await giveFile(page, 'picker', content);
    await noticeSays(page, /No run is loaded/);
    const said = await notice(page);
    const reads = await page.evaluate(() => window.fileReads);
    t.check(`a file with ${what}: the native tool's one line, no run loaded${content.megabytes ? ', refused before it is read' : ''}`,
      said === `${expected} No run is loaded.` && (await page.evaluate(() => Module._shipdriftReplaying())) === 0
        && (!content.megabytes || reads === 0) && log.errors.length === 0, `${said}${content.megabytes ? `; ${reads} reads` : ''}`);
  }
}

// A `prepare` for openDemo: the page's fetch of its runs module (runs.wasm) waits until the test
// calls window.openRunsModule(), or, `failing`, fails until then. window.runsModuleAsked counts
// the fetches held or failed.
const runsModuleGate = ({ failing }) => (fresh) => fresh.evaluateOnNewDocument((fails) => {
  const fetchFile = window.fetch;
  let open;
  const opened = new Promise((resolve) => { open = resolve; });
  window.runsModuleAsked = 0;
  window.openRunsModule = () => {
    window.runsModuleOpen = true;
    open();
  };
  window.fetch = function (resource, ...rest) {
    if (!String(resource).endsWith('runs.wasm') || window.runsModuleOpen) return fetchFile.call(this, resource, ...rest);
    window.runsModuleAsked += 1;
    return fails ? Promise.reject(new TypeError('the network is down')) : opened.then(() => fetchFile.call(this, resource, ...rest));
  };
}, failing);

const runsModuleMissing = 'The page could not load its runs module (runs.wasm), which Save run, Open run, Copy link, k, b and a '
  + 'run in the address need: a click on one of them tries again.';

// Save run and Copy link clicked, and a file opened, while the runs module is still on its way:
// each waits for it, then does what it does once it has come (the file saved is driftplot's for
// its run, and its run is the link's).
async function testClicksBeforeTheRunsModule(t) {
  const { page, log } = await t.openDemo('?fps=60&paused=1', { prepare: runsModuleGate({ failing: false }) });
  await stepThrough(page);
  await catchSaves(page);
  await pressControl(page, '#save-run', 'Enter');
  await pressControl(page, '#copy-link', 'Enter');
  const waiting = await page.evaluate(() => ({ asked: window.runsModuleAsked, saved: window.savedRuns.length, notice: document.getElementById('bench-notice').textContent }));
  await page.evaluate(() => window.openRunsModule());
  await waitInPage(page, () => window.savedRuns.length > 0);
  await noticeSays(page, /copied|did not let the page copy/);
  const saved = await firstSaved(page);
  const link = /[?&]run=([^&]+)/.exec(await address(page))?.[1];
  t.check('Save run and Copy link clicked before the runs module has come wait for it, then save the run\'s file and link to its run',
    waiting.asked > 0 && waiting.saved === 0 && waiting.notice === '' && saved !== null && driftplot(t, tempFile(saved)).file === saved
      && link !== undefined && saved.split('\n')[0].endsWith(` run=${link}`) && log.errors.length === 0,
    `while waiting: ${JSON.stringify(waiting)}; then ${saved?.length ?? 'no'} bytes, link ${link}`);

  const file = driftplot(t, exampleRun).file;
  const { page: another, log: anotherLog } = await t.openDemo('', { prepare: runsModuleGate({ failing: false }) });
  await giveFile(another, 'picker', { text: file });
  const before = await notice(another);
  await another.evaluate(() => window.openRunsModule());
  await noticeSays(another, /A run is loaded/);
  t.check('a file opened before the runs module has come waits for it, then is loaded',
    before === '' && (await another.evaluate(() => Module._shipdriftReplaying())) === 1 && anotherLog.errors.length === 0, before);
}

// Without its runs module the page says so in one plain line: for a spring and a run in the
// address, neither of which it reads (the demo runs on with the default spring), and for a
// click, after which a click tries again.
async function testRunsModuleMissing(t) {
  const { page, log } = await t.openDemo(`?fps=30&k=20&run=${exampleRun}`, { prepare: runsModuleGate({ failing: true }) });
  await waitInPage(page, () => document.getElementById('bench-notice').textContent !== '');
  const said = await notice(page);
  const before = await appTime(page);
  await waitInPage(page, (time) => Module._shipdriftTime() > time, before);
  t.check('without its runs module, a spring and a run in the address get one plain line, and the demo runs without them',
    said === `${runsModuleMissing} The page loads no run.` && (await page.evaluate(() => Module._shipdriftReplaying())) === 0
      && (await page.evaluate(() => Module._shipdriftStiffness())) === 10 && log.errors.length === 0, said);
  await catchSaves(page);
  await pressControl(page, '#save-run', 'Enter');
  await waitInPage(page, (line) => document.getElementById('bench-notice').textContent === line, runsModuleMissing);
  await page.evaluate(() => window.openRunsModule());
  await pressControl(page, '#save-run', 'Enter');
  await waitInPage(page, () => window.savedRuns.length > 0);
  const saved = await firstSaved(page);
  t.check('Save run without the runs module says so in one line, and the next click, once it can come, saves the run',
    saved?.startsWith('# shipdrift run v2 fps=30 ') && log.errors.length === 0, `${saved?.length ?? 'no'} bytes`);
}

// Two runs before the current one keep their curves, each named in the legend by its rate and
// whether it was a replay; Clear older curves leaves the current one alone.
async function testCompare(t) {
  // A desktop's screen, where the plot has room beside the demo under the bench's lines.
  const { page } = await t.openDemo('?fps=60', { viewport: { width: 1920, height: 1080 } });
  await page.keyboard.down('ArrowUp');
  await waitInPage(page, () => Module._shipdriftTime() > 0.4);
  await page.keyboard.up('ArrowUp');
  await waitInPage(page, () => Module._shipdriftTime() > 0.6);
  await pressControl(page, '#pause', 'Enter');
  await pressControl(page, '#rates button[data-fps="15"]', 'Enter');
  await replayFromStart(page);
  await pressControl(page, '#pause', 'Enter');
  await noticeSays(page, /The replay has ended/);
  // The runs before are drawn where their clock read what the current run's does.
  await pressControl(page, '#reset', 'Enter');
  await pressControl(page, '#pause', 'Enter');
  await waitInPage(page, () => document.querySelectorAll('#plot-legend li').length === 2 && window.Module._shipdriftTime() > 0.7);
  // Paused, the plot shows the latest sample (while frames come it may lag by a few pixels).
  await pressControl(page, '#pause', 'Enter');
  await waitInPage(page, () => document.getElementById('plot-rate').textContent.endsWith(', paused'));
  await nextPaint(page);
  const legend = await page.evaluate(() => [...document.querySelectorAll('#plot-legend li')].map((item) => item.textContent));
  const olderDrawn = await page.evaluate(() => {
    const canvas = document.getElementById('plot-canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const near = (at, [r, g, b]) => Math.abs(data[at] - r) < 24 && Math.abs(data[at + 1] - g) < 24 && Math.abs(data[at + 2] - b) < 24;
    const count = (colour) => { let n = 0; for (let at = 0; at < data.length; at += 4) n += near(at, colour); return n; };
    return [count([0x11, 0x77, 0x33]), count([0x88, 0x22, 0x55])];
  });
  t.check('the plot keeps the runs before, each named by its rate and whether a replay, in its own colour',
    legend.join('|') === 'before: 15 fps, replay|2 before: 60 fps' && olderDrawn.every((pixels) => pixels > 0),
    `${legend.join('; ')}; pixels ${olderDrawn.join(', ')}`);
  await pressControl(page, '#clear-curves', 'Enter');
  t.check('Clear older curves empties the legend', await page.evaluate(() => document.querySelectorAll('#plot-legend li').length === 0));
}

export const browserTests = [
  ...[15, 30, 60, 144].map((fps) => [`runs: recorded and replayed at ${fps} frames/s`, (t) => testSameRate(t, fps)]),
  ...springQueries.map((spring) => [`runs: replayed at other rates${spring}, against driftplot`, (t) => testOtherRates(t, spring)]),
  ...openFileCases.map((fileCase) => [`runs: a file opened by ${fileCase.way}`, (t) => testOpenFile(t, fileCase)]),
  ['runs: the link round trip', testLink],
  ['runs: bad run values', testBadValues],
  ['runs: bad files', testBadFiles],
  ['runs: clicks before the runs module has come', testClicksBeforeTheRunsModule],
  ['runs: the runs module missing', testRunsModuleMissing],
  ['runs: the plot beside the runs before', testCompare],
];
