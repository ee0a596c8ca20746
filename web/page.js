// The page's side of the demo's program: where its lines go, and what the page says when it
// cannot start or has ended. (Built after hub.js, into the same file.)
var help = document.getElementById('help');
function say(text) {
  help.textContent = text + ' ';
  var again = document.createElement('a');
  again.href = '';
  again.textContent = 'Start again';
  help.appendChild(again);
}
Module.canvas = document.getElementById('canvas');
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.error(text); say(text); };
Module.onAbort = function () { say('shipdrift could not start in this browser.'); };
shipdrift.on('first-frame', function () {
  console.log('shipdrift: first frame ' + Math.round(performance.now()) + ' ms after navigation');
});
// A page cannot end its process: Escape stops the loop and the last frame stays in view.
shipdrift.on('exit', function () {
  say('The demo has ended (Escape).');
  console.log('shipdrift: the demo has ended');
});
// The panel's scripts (site/panel.js: the on-screen buttons, the bench, the offline copy) are no
// part of the first frame, and come after it (hub.js, later); until they have, the controls they
// act on are disabled (index.html). If they cannot come, the bench's notice says so in one line,
// and the keys steer the demo as ever. They run after the page's own scripts, whose bench's start
// (in shipdrift.js) they build on, even where they are fetched at once and come first.
var panelMissing = 'The page could not load its buttons and bench (panel.js): the keys still steer the demo; '
  + 'reloading the page tries again.';
var pageScriptsRun = new Promise(function (resolve) { document.addEventListener('DOMContentLoaded', resolve); });
shipdrift.later(function () {
  var fetching = document.createElement('link');
  fetching.rel = 'preload';
  fetching.as = 'script';
  fetching.href = 'panel.js';
  document.head.appendChild(fetching);
  return pageScriptsRun.then(function () {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = 'panel.js';
      script.onload = function () {
        console.log('shipdrift: the panel is ready');
        resolve();
      };
      script.onerror = function () {
        console.log('shipdrift: no panel');
        benchStart.problem(panelMissing);
        reject();
      };
      document.head.appendChild(script);
    });
  });
});
// The WebGL context's attributes as the program asks for them (the kit's ofPlatformWeb.cpp:
// opaque, a depth buffer, no smoothing, WebGL 1); the kit checks that a context made here has them.
var programContextAttributes = { alpha: false, depth: true, stencil: false, antialias: false };
// The browser's GPU side started off the main thread, while the program is on its way: the
// program's first WebGL context then need not hold the main thread while it starts. The program
// waits for the worker's answer, never longer than gpuStartLimit ms from here, and not at all where
// a worker cannot make a WebGL context or fails. The worker is kept for as long as the page, since
// ending it would hold the main thread (warmUpGpu).
//
// The worker's script is this page's own function, handed over as a blob rather than fetched as a
// file of its own: on a slow network that file's round trip came after the program's last byte,
// and the program waited for it.
var gpuStartLimit = 300;
var gpuWarmup = null;
var gpuStarted = new Promise(function (resolve) {
  if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') return resolve();
  setTimeout(resolve, gpuStartLimit);
  try {
    var script = '(' + warmUpGpu + ')(' + JSON.stringify(programContextAttributes) + ')';
    gpuWarmup = new Worker(URL.createObjectURL(new Blob([script], { type: 'text/javascript' })));
    gpuWarmup.onmessage = resolve;
    // A worker that fails (refused, or broken) is no error of the page's.
    gpuWarmup.onerror = function (event) {
      event.preventDefault();
      resolve();
    };
  } catch (error) {
    resolve();
  }
});
// The worker: it makes one WebGL context with the program's attributes on a canvas of its own,
// and says whether it got one. The browser's first context of a session can wait tens of
// milliseconds for its GPU side to start; here that wait is the worker's thread's, not the page's
// main thread's. It runs in the worker alone, so it uses nothing of this file's.
//
// The context is then let go, but the worker stays, idle: a worker that ends, by itself or ended
// by the page, has the main thread wait for its thread to stop, some 50 ms in Chromium while its
// GPU side is new, in the middle of the page's start.
function warmUpGpu(attributes) {
  var context = null;
  try {
    context = new OffscreenCanvas(1, 1).getContext('webgl', attributes);
  } catch (error) {
    // No WebGL here: the page's own context creation says what the browser lacks.
  }
  postMessage(context !== null);
  var loser = context && context.getExtension('WEBGL_lose_context');
  if (loser) loser.loseContext();
}
// Once the GPU's side is up, the program's own context is made here, while its bytes are still on
// their way and the main thread has nothing else to do: a canvas hands the context it has made to
// every later request, the kit's included. It is cleared at once to the white of the program's
// frames, which has the browser show it (an opaque context shows black until then, and one lost
// before it was ever shown stays blank once given back, in Firefox). Lost before the kit listens,
// it is still kept to be given back, as the kit keeps it from then on.
gpuStarted.then(function () {
  var context = Module.canvas.getContext('webgl', programContextAttributes);
  if (!context) return;
  context.clearColor(1, 1, 1, 1);
  context.clear(context.COLOR_BUFFER_BIT);
  Module.canvas.addEventListener('webglcontextlost', function (event) { event.preventDefault(); }, { once: true });
});
// The WebAssembly compiles from here as its bytes arrive (the page's head asks for it early),
// rather than once the glue code has arrived and run: the glue code is handed the compiled
// module. The program starts once the runs' module and the panel's scripts have come too where
// its first app needs them (hub.js, later).
if (typeof WebAssembly === 'object') {
  var compiling = shipdrift.compileWasm('shipdrift.wasm');
  Module.instantiateWasm = function (imports, receiveInstance) {
    Promise.all([compiling, gpuStarted, shipdrift.firstAppWaits()]).then(function (ready) {
      var module = ready[0];
      return WebAssembly.instantiate(module, imports).then(function (instance) { receiveInstance(instance, module); });
    }).catch(function (error) {
      console.error('shipdrift: its program could not be loaded (' + error + ')');
      Module.onAbort();
    });
    return {};
  };
}
