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
// The browser's GPU side started off the main thread (gpu-warmup.js), while the program is on its
// way: the program's first WebGL context then need not hold the main thread while it starts. The
// program waits for the worker's answer, never longer than gpuStartLimit ms from here, and not at
// all where a worker cannot make a WebGL context or fails. The worker is kept for as long as the
// page, since ending it would hold the main thread (gpu-warmup.js).
var gpuStartLimit = 300;
var gpuWarmup = null;
var gpuStarted = new Promise(function (resolve) {
  if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') return resolve();
  setTimeout(resolve, gpuStartLimit);
  try {
    gpuWarmup = new Worker('gpu-warmup.js');
    gpuWarmup.onmessage = resolve;
    // A worker that fails (a script missing, a broken one) is no error of the page's.
    gpuWarmup.onerror = function (event) {
      event.preventDefault();
      resolve();
    };
  } catch (error) {
    resolve();
  }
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
