// The demo's page itself: its weight, its first frame and its end, the explanation page made from
// docs/physics.md and the README's section on what you see, and the Content-Security-Policy.

import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { appTime, appTimePassed, nextPaint, pageLoaded, panelGate, panelReady, readoutsListed, siteCopy, until, waitInPage } from './lib/harness.mjs';

const pageWeightLimit = 160 * 1024;

async function testPage(t) {
  const site = path.join(t.buildWeb, 'site');
  // The page with its style and first scripts, every file it names for loading (the preloaded
  // wasm), and the runs' module and the panel's scripts that page.js fetches.
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const loaded = [...html.matchAll(/<(?:script [^>]*src|link rel="(?:stylesheet|preload)" href)="([^"]+)"/g)].map((match) => match[1])
    .concat('runs.wasm', 'panel.js');
  const weight = ['index.html', ...loaded].reduce((sum, file) => sum + fs.statSync(path.join(site, file)).size, 0);
  t.check(`page weight at most ${pageWeightLimit / 1024} KB (html + css + js + both wasm files)`, weight <= pageWeightLimit && loaded.includes('shipdrift.wasm'),
    `${weight} bytes: index.html, ${loaded.join(', ')}`);

  const { page, log, line } = await t.openDemo();
  console.log(`      ${line}`);
  const mark = log.lines.length;
  await page.keyboard.press('Escape');
  await log.waitFor(/^shipdrift: the demo has ended$/, mark);
  const help = await page.evaluate(() => document.getElementById('help').textContent);
  t.check('Escape ends the demo and the page says so', /demo has ended/.test(help), help.trim());
  // Every button that calls into the program is disabled then, and says why.
  const buttons = await page.evaluate(() => ['turn-left', 'thrust', 'turn-right', 'pause', 'step', 'slow', 'reset']
    .map((id) => ({ id, disabled: document.getElementById(id).disabled, title: document.getElementById(id).title })));
  const live = buttons.filter(({ disabled, title }) => !disabled || !/^The demo has ended \(Escape\): start it again to (steer|use the bench)\.$/.test(title));
  t.check('after Escape the steering and bench buttons are disabled and say why', live.length === 0,
    live.map(({ id, disabled, title }) => `${id}: ${disabled ? 'disabled' : 'enabled'}, "${title}"`).join('; '));
  t.check('the page logs no errors or warnings', log.errors.length + log.warnings.length === 0,
    [...log.errors, ...log.warnings].slice(0, 3).join(' | '));
}

// Before the page's scripts: what the first frame need not wait for is noted as it starts, as
// begun in the first frame's task or after it. That task runs from the line page.js logs at the
// first frame to a timer set then, which comes before any that the task sets later.
function watchTheFirstFrame() {
  window.firstFrameTask = false;
  window.started = { during: [], after: [] };
  const log = console.log;
  console.log = function (text, ...rest) {
    if (/^shipdrift: first frame /.test(text)) {
      window.firstFrameTask = true;
      setTimeout(() => { window.firstFrameTask = false; }, 0);
    }
    return log.call(this, text, ...rest);
  };
  const note = (what) => window.started[window.firstFrameTask ? 'during' : 'after'].push(what);
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    if (type === '2d' && this.id === 'plot-canvas') note('the plot');
    return getContext.call(this, type, ...rest);
  };
  const register = ServiceWorkerContainer.prototype.register;
  ServiceWorkerContainer.prototype.register = function (...rest) {
    note('the offline copy');
    return register.apply(this, rest);
  };
}

// The plot's start and the offline copy's registration come in tasks after the first frame's,
// so that the first frame goes to the screen without them.
async function testAfterTheFirstFrame(t) {
  const { page } = await t.openDemo('', { prepare: (fresh) => fresh.evaluateOnNewDocument(watchTheFirstFrame) });
  await waitInPage(page, () => window.started.during.length + window.started.after.length >= 2);
  const { during, after } = await page.evaluate(() => window.started);
  t.check('the plot and the offline copy start after the first frame\'s task, not in it',
    during.length === 0 && after.includes('the plot') && after.includes('the offline copy'),
    `in it: ${during.join(', ') || 'nothing'}; after it: ${after.join(', ')}`);
}

// The page's scripts in another order: those that follow the program's glue code put before it,
// last first, and the panel's last first too. Each hears of the program through the hub whatever
// its place: a pause in the address reaches the kit before the app's first update, the readouts
// are listed, Step steps, a click alone on Turn left turns the ships in that step, and Escape
// disables the buttons.
async function testScriptOrder(t) {
  const copy = await siteCopy(t.buildWeb);
  try {
    const web = fileURLToPath(new URL('../../web/', import.meta.url));
    const read = (file) => fs.readFileSync(path.join(web, file), 'utf8');
    const glue = fs.readFileSync(path.join(t.buildWeb, 'program', 'shipdrift.js'), 'utf8');
    const reordered = path.join(copy.root, 'shipdrift.js');
    fs.writeFileSync(reordered, [read('readouts.js'), read('bench-start.js'), glue].join('\n'));
    const firstScripts = ['fit.js', 'page.js'].map((file) => path.join(t.buildWeb, 'page-scripts', file));
    const written = spawnSync('cmake', [`-DPAGE=${web}index.html`, `-DSTYLE=${web}page.css`,
      `-DSCRIPTS=${[...firstScripts, reordered].join(';')}`, `-DOUTPUT=${path.join(copy.site, 'index.html')}`,
      '-P', `${web}inline-page.cmake`], { encoding: 'utf8' });
    if (written.status !== 0) throw new Error(`inline-page.cmake: ${written.stderr}`);
    fs.writeFileSync(path.join(copy.site, 'panel.js'), ['bench.js', 'offline.js', 'controls.js', 'panel.js'].map(read).join('\n'));
    const { page, log } = await t.openDemo('?paused=1', { base: copy.base });
    await readoutsListed(page);
    const start = await appTime(page);
    for (let frame = 0; frame < 10; ++frame) await nextPaint(page);
    const held = (await appTime(page)) === start;
    const heading = await page.evaluate(() => Module._shipdriftStateBits(0));
    await page.evaluate(() => document.getElementById('turn-left').click());
    await page.click('#step');
    await waitInPage(page, (time) => Module._shipdriftTime() > time, start);
    const turned = await page.evaluate((bits) => Module._shipdriftStateBits(0) !== bits, heading);
    await page.keyboard.press('Escape');
    await log.waitFor(/^shipdrift: the demo has ended$/);
    const enabled = await page.evaluate(() => ['turn-left', 'thrust', 'turn-right', 'pause', 'step', 'slow', 'reset']
      .filter((id) => !document.getElementById(id).disabled));
    t.check('the scripts in another order: the address, the readouts, Step, a click alone and Escape all work',
      held && turned && enabled.length === 0 && log.errors.length === 0,
      `${held ? 'held' : 'not held'} by the address, ${turned ? 'turned' : 'not turned'}, enabled after Escape: ${enabled.join(', ') || 'none'}${log.errors.length ? `; ${log.errors[0]}` : ''}`);
  } finally {
    copy.remove();
  }
}

function markdownHeadings(text) {
  return [...text.matchAll(/^#+ (.+)$/gm)].map((match) => match[1].replace(/[*`]/g, '').trim());
}

async function testExplanationPage(t) {
  const { page, log } = await t.openDemo();
  const hrefsOf = () => page.evaluate(() => [...document.links].map((link) => link.href));
  const demoLinks = await hrefsOf();
  const link = await page.$('#help a[href="explanation.html"]');
  t.check('the page links to the explanation', link !== null, demoLinks.join(', '));
  if (!link) return;
  const [response] = await Promise.all([page.waitForNavigation(), link.click()]);
  t.check('the explanation is served as UTF-8 HTML', response.status() === 200 && response.headers()['content-type'] === 'text/html; charset=utf-8',
    `${response.status()} ${response.headers()['content-type']}`);

  const physics = fs.readFileSync(new URL('../../docs/physics.md', import.meta.url), 'utf8');
  const shown = await page.evaluate(() => ({
    headings: [...document.querySelectorAll('h2, h3')].map((heading) => heading.textContent.replace(/\s+/g, ' ').trim()),
    tables: [...document.querySelectorAll('table')].map((table) => ({
      headers: table.querySelectorAll('thead th').length, rows: table.querySelectorAll('tbody tr').length,
    })),
    images: [...document.images].map((image) => ({ src: image.getAttribute('src'), width: image.complete ? image.naturalWidth : 0 })),
    text: document.body.innerText,
    charset: document.characterSet,
    brokenAnchors: [...document.querySelectorAll('a[href^="#"]')].map((link) => link.getAttribute('href'))
      .filter((href) => !document.getElementById(decodeURIComponent(href.slice(1)))),
  }));
  // First the README's section on what the screen shows (web/CMakeLists.txt names it), then
  // docs/physics.md.
  const readme = fs.readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
  const readmeSections = [...readme.matchAll(/^## (.+)$/gm)].map((match) => match[1].trim());
  const [fromReadme, ...fromPhysics] = shown.headings;
  const physicsHeadings = markdownHeadings(physics);
  t.check('the explanation has a section of the README, then every heading of docs/physics.md, in order',
    readmeSections.includes(fromReadme) && JSON.stringify(fromPhysics) === JSON.stringify(physicsHeadings), shown.headings.join(' / '));
  const sourceTables = physics.match(/^\|[-| :]+\|$/gm)?.length ?? 0;
  t.check('the explanation has every table of docs/physics.md, each with its header and rows',
    sourceTables > 0 && shown.tables.length === sourceTables && shown.tables.every((table) => table.headers >= 3 && table.rows >= 3),
    `${shown.tables.length} tables on the page, ${sourceTables} in the source`);
  t.check('the explanation\'s drift plot loads', shown.images.length > 0 && shown.images.every((image) => image.width > 0),
    shown.images.map((image) => `${image.src} ${image.width} px wide`).join(', '));
  const signs = ['—', '×', '−', '≈', '√'];
  const missing = signs.filter((sign) => !shown.text.includes(sign));
  const garbled = /â€|Ã|Â/.test(shown.text);
  t.check('the explanation reads in UTF-8: —, ×, −, ≈ and √ come out right', shown.charset === 'UTF-8' && missing.length === 0 && !garbled,
    `${shown.charset}${missing.length ? `, missing ${missing.join(' ')}` : ''}${garbled ? ', garbled text' : ''}`);
  const explanationLinks = await hrefsOf();
  const toMarkdown = [...demoLinks, ...explanationLinks].filter((href) => /\.(md|txt)(#.*)?$/i.test(href));
  t.check('no raw Markdown: none in the explanation\'s text, no link to a Markdown or text file, links within the page land, and one goes back to the demo',
    !/\*\*|^#|\|---/m.test(shown.text) && toMarkdown.length === 0 && shown.brokenAnchors.length === 0
      && explanationLinks.includes(`${t.base}/site/index.html`),
    [...toMarkdown, ...shown.brokenAnchors].join(', '));
  t.check('the explanation loads with no errors', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
}

// The Content-Security-Policy: no inline script but the page's own, no eval, and nothing the page
// loads is refused. An inline script put in afterwards is refused and reported, so the watch is
// known to work. The policy is, directive by directive, exactly the sources the page needs:
// `sources(digests)` gives them, from the digests of the page's own <style> and inline scripts.
const policyPages = [
  {
    file: 'index.html',
    ready: /^shipdrift: offline copy registered$/,
    sources: ({ style, scripts }) => ({
      'default-src': "'none'",
      'script-src': ["'self'", ...scripts.map((digest) => `'sha256-${digest}'`), "'wasm-unsafe-eval'"].join(' '),
      'style-src': `'sha256-${style}'`,
      'img-src': "'self'",
      'connect-src': "'self'",
      'manifest-src': "'self'",
      'worker-src': "'self' blob:",
      'base-uri': "'none'",
      'form-action': "'none'",
    }),
  },
  {
    file: 'explanation.html',
    ready: null,
    sources: () => ({
      'default-src': "'none'",
      'style-src': "'self'",
      'img-src': "'self'",
      // For Lighthouse, which reads robots.txt from inside the page; the page runs no script.
      'connect-src': "'self'",
      'manifest-src': "'self'",
      'base-uri': "'none'",
      'form-action': "'none'",
    }),
  },
];

async function testContentSecurityPolicy(t, { file, ready, sources }) {
  const { page, log } = await t.openPage(`${t.base}/site/${file}`, {
    prepare: (fresh) => fresh.evaluateOnNewDocument(() => {
      document.addEventListener('securitypolicyviolation', (event) => {
        console.log(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
      });
    }),
  });
  if (ready) await log.waitFor(ready);
  else await pageLoaded(page);
  const { policy, style, scripts } = await page.evaluate(() => ({
    policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '',
    style: document.querySelector('style')?.textContent ?? '',
    scripts: [...document.querySelectorAll('script:not([src])')].map((script) => script.textContent),
  }));
  const violations = () => log.lines.filter((line) => line.startsWith('policy violation: '));
  const clean = violations().length === 0;
  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineScriptRan = true;';
    document.body.appendChild(script);
  });
  await until(log, () => violations().length > 0, 'the inline script reported', 10);
  const inlineRan = await page.evaluate(() => window.inlineScriptRan === true);
  t.check(`${file}: a strict Content-Security-Policy, and loading the page breaks none of it`,
    clean && /default-src 'none'/.test(policy) && !/'unsafe-inline'|'unsafe-eval'/.test(policy) && !inlineRan && violations().length === 1
      && log.errors.filter((line) => !/Content.Security.Policy|inline/i.test(line)).length === 0,
    `${violations().join(' | ') || 'no violation'}${inlineRan ? '; the inline script ran' : ''}; ${policy}`);

  const given = Object.fromEntries(policy.split(';').map((directive) => directive.trim().split(/\s+/))
    .filter(([name]) => name).map(([name, ...list]) => [name, list.join(' ')]));
  const digest = (text) => createHash('sha256').update(text).digest('base64');
  const wanted = sources({ style: digest(style), scripts: scripts.map(digest) });
  const names = [...new Set([...Object.keys(wanted), ...Object.keys(given)])];
  const wrong = names.filter((name) => given[name] !== wanted[name])
    .map((name) => `${name}: ${given[name] ?? 'missing'}${wanted[name] ? ` where the page needs ${wanted[name]}` : ', not needed'}`);
  t.check(`${file}: the policy names exactly the sources the page needs, directive by directive`, wrong.length === 0,
    wrong.join('; ') || `${names.length} directives`);
}

// The site served as a host that does not know WebAssembly may serve it: as the site's server
// does, but with the .wasm as application/octet-stream, and nothing compressed.
function startPlainHost(site) {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.wasm': 'application/octet-stream',
  };
  const server = http.createServer((request, response) => {
    const file = path.join(site, path.normalize(decodeURIComponent(new URL(request.url, 'http://host').pathname)));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' }).end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The page compiles its WebAssembly as it arrives, which a browser refuses unless it is served as
// application/wasm; served otherwise, the page compiles the whole file once it is in and starts
// all the same.
const wasmTypes = [
  { type: 'application/wasm', plainHost: false },
  { type: 'application/octet-stream', plainHost: true },
];

async function testWasmType(t, { type, plainHost }) {
  const host = plainHost ? await startPlainHost(path.join(t.buildWeb, 'site')) : null;
  try {
    const url = host ? `http://127.0.0.1:${host.address().port}/index.html` : `${t.base}/site/index.html`;
    const { log } = await t.openPage(url, {
      prepare: (fresh) => fresh.evaluateOnNewDocument(() => {
        const compile = WebAssembly.compile;
        WebAssembly.compile = (...args) => {
          console.log('test: the whole file compiled');
          return compile(...args);
        };
      }),
    });
    const started = await log.waitFor(/^shipdrift: first frame \d+ ms after navigation$|could not be loaded/);
    const wholeFile = log.lines.includes('test: the whole file compiled');
    t.check(`the .wasm served as ${type}: the page starts, ${plainHost ? 'through its whole-file compile' : 'compiling it as it arrives'}`,
      /first frame/.test(log.lines[started]) && wholeFile === plainHost && log.errors.length === 0,
      `${log.lines[started]}${wholeFile ? ', the whole file compiled' : ''}${log.errors.length ? `; ${log.errors[0]}` : ''}`);
  } finally {
    host?.close();
  }
}

// Nothing of the page is painted over the demo's canvas: Chromium puts what lies over it (the
// canvas's outline, once) in a layer of its own above the canvas's, and in some loads painted that
// layer again with every frame the canvas showed. Asked of Chromium's layer tree; other browsers
// are not asked.
async function testNothingOverTheCanvas(t) {
  if (t.kind !== 'chromium') return;
  const { page } = await t.openDemo('', { viewport: { width: 1600, height: 900 } });
  const session = await page.createCDPSession();
  const { root } = await session.send('DOM.getDocument');
  const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#canvas' });
  const { node } = await session.send('DOM.describeNode', { nodeId });
  // The tree as it stands after 30 of the demo's frames, each of which sends it anew.
  let layers = [];
  session.on('LayerTree.layerTreeDidChange', (change) => { if (change.layers) layers = change.layers; });
  await session.send('LayerTree.enable');
  await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const tick = () => (++frames < 30 ? requestAnimationFrame(tick) : resolve());
    requestAnimationFrame(tick);
  }));
  const canvasLayers = layers.filter((layer) => layer.backendNodeId === node.backendNodeId);
  const reasons = await Promise.all(canvasLayers.map(async (layer) => (await session.send('LayerTree.compositingReasons', { layerId: layer.layerId })).compositingReasonIds.join('+')));
  t.check('nothing of the page is painted over the demo\'s canvas in a layer of its own', reasons.length > 0 && reasons.every((reason) => reason === 'Canvas'),
    `the canvas's layers, by their reasons: ${reasons.join(', ') || 'none'}`);
}

// Every control of the panel, by its id or its text, that is enabled.
const enabledControls = (page) => page.evaluate(() => [...document.querySelectorAll('#panel button, #panel input')]
  .filter((control) => control.type !== 'file' && !control.disabled).map((control) => control.id || control.textContent));

const panelMissing = 'The page could not load its buttons and bench (panel.js): the keys still steer the demo; '
  + 'reloading the page tries again.';

// Whether the arrow keys still turn the ships: Euler's ship's state before and after a held left
// arrow differ.
async function keysTurn(page) {
  const before = await page.evaluate(() => Module._shipdriftStateBits(0));
  await page.keyboard.down('ArrowLeft');
  await waitInPage(page, (bits) => Module._shipdriftStateBits(0) !== bits, before, { timeout: 10000 }).catch(() => false);
  await page.keyboard.up('ArrowLeft');
  return (await page.evaluate(() => Module._shipdriftStateBits(0))) !== before;
}

// The panel's scripts come after the first frame. Until they have, every control of the panel is
// disabled, so that a tap on one is impossible rather than lost, while the keys steer at once;
// once they have come every control works, and the taps before did nothing. If they cannot come,
// one line says so, and the demo plays on and steers by the keys.
async function testPanelAfterTheFirstFrame(t) {
  const { page, log } = await t.openDemo('?fps=60', { whole: false, prepare: panelGate({ failing: false }) });
  const whileWaiting = await enabledControls(page);
  await page.click('#pause');
  await page.click('#turn-right');
  const turned = await keysTurn(page);
  const playing = await appTime(page);
  await page.evaluate(() => window.openPanel());
  await log.waitFor(panelReady);
  const afterwards = await page.evaluate(() => [...document.querySelectorAll('#panel button, #panel input')].filter((control) => control.disabled).length);
  await appTimePassed(page, playing);
  const { label, address } = await page.evaluate(() => ({ label: document.getElementById('pause').textContent, address: location.search }));
  await page.click('#pause');
  await waitInPage(page, () => document.getElementById('pause').textContent === 'Play', null, { timeout: 10000 }).catch(() => {});
  const pausedNow = await page.evaluate(() => document.getElementById('pause').textContent);
  t.check('until the panel\'s scripts have come every control is disabled and a tap on one does nothing, while the keys turn the ships; then every control works',
    whileWaiting.length === 0 && turned && afterwards === 0 && label === 'Pause' && address === '?fps=60' && pausedNow === 'Play' && log.errors.length === 0,
    `enabled while waiting: ${whileWaiting.join(', ') || 'none'}; ${turned ? 'turned' : 'not turned'} by the keys; then ${afterwards} disabled, `
      + `"${label}" before the click and "${pausedNow}" after, address ${address}${log.errors.length ? `; ${log.errors[0]}` : ''}`);

  const missing = await t.openDemo('?speed=2', { whole: false, prepare: panelGate({ failing: true }) });
  await missing.log.waitFor(/^shipdrift: no panel$/);
  const said = await missing.page.evaluate(() => [...document.getElementById('bench-notice').children].map((line) => line.textContent));
  const time = await appTime(missing.page);
  await appTimePassed(missing.page, time);
  const steers = await keysTurn(missing.page);
  const enabled = await enabledControls(missing.page);
  t.check('without the panel\'s scripts one line says so beside the address\'s, the demo plays on, the keys steer, and no control is enabled',
    said.length === 2 && said[0] === 'speed=2 is not a speed the page offers (1 or 0.25): the page uses full speed.' && said[1] === panelMissing && steers && enabled.length === 0 && missing.log.errors.length === 0,
    `${said.join(' | ')}; ${steers ? 'steers' : 'does not steer'}; enabled: ${enabled.join(', ') || 'none'}`);
}

// Notes, each time the page adds its panel's script, whether the page's own scripts, the bench's
// start among them, have run by then.
const notePanelScript = (fresh) => fresh.evaluateOnNewDocument(() => {
  const append = Node.prototype.appendChild;
  window.panelAddedAfterBenchStart = [];
  Node.prototype.appendChild = function (node) {
    if (node instanceof HTMLScriptElement && node.src.endsWith('/panel.js')) window.panelAddedAfterBenchStart.push(typeof benchStart === 'object');
    return append.call(this, node);
  };
});

// A spring in the address brings the panel's scripts at once, beside the program, which waits for
// them: they still run only after the bench's start, which comes with the glue code and may come
// later, and the first app has the spring.
async function testPanelAtOnce(t) {
  const { page, log } = await t.openDemo('?k=20', { prepare: notePanelScript });
  const { added, stiffness } = await page.evaluate(() => ({ added: window.panelAddedAfterBenchStart, stiffness: Module._shipdriftStiffness() }));
  t.check('the panel\'s scripts fetched at once run after the bench\'s start, and the first app has the address\'s spring',
    added.length === 1 && added[0] && stiffness === 20 && log.errors.length === 0,
    `added after the bench's start: ${JSON.stringify(added)}; k ${stiffness}${log.errors.length ? `; ${log.errors[0]}` : ''}`);
}

export const browserTests = [
  ['the page', testPage],
  ['nothing over the canvas', testNothingOverTheCanvas],
  ['the explanation page', testExplanationPage],
  ['the scripts in another order', testScriptOrder],
  ['what waits for the first frame', testAfterTheFirstFrame],
  ['the panel after the first frame', testPanelAfterTheFirstFrame],
  ['the panel at once', testPanelAtOnce],
  ...policyPages.map((policyPage) => [`Content-Security-Policy: ${policyPage.file}`, (t) => testContentSecurityPolicy(t, policyPage)]),
  ...wasmTypes.map((wasmType) => [`the .wasm as ${wasmType.type}`, (t) => testWasmType(t, wasmType)]),
];
