// The page's one door to the demo's program: every other script of the page hears of the program
// and calls into it through here, so that it does not matter in which order they run. The kit's
// side of it is kit/include/ofKitWeb.h; docs/web.md lists both.
//
//   shipdrift.on(event, listener)  listens to one of the program's events:
//     'ready'          the program is loaded, before its main() and the app's setup: the first
//                      moment it can be called into;
//     'first-frame'    its first frame is on the canvas;
//     'clock-started'  the app's clock has started, once its first frames came at a steady pace;
//     'frame-text'     (text) the latest frame's text, one "#rrggbb text" line per string;
//     'exit'           (status) Escape has ended the demo;
//     'replay-ended'   a replay has reached its run's end, and the program has paused the bench.
//   An event that happens once is handed to a listener that comes after it at once.
//   shipdrift.afterFirstFrame(job)  runs job once the first frame is on the canvas, in a task of
//     its own after the one that drew it: work that the first frame need not wait for, which
//     then neither holds that frame back from the screen nor makes its task a longer one.
//   shipdrift.later(load)  a part of the page that the first frame does not need, fetched by
//     load() (a promise of it): after the first frame, or at once where the address holds what
//     the program's first app needs it for (a run value, k or b).
//   shipdrift.firstAppWaits()  a promise that settles once every part that the program's first
//     app needs has come, or failed to: page.js starts the program then.
//   shipdrift.call(name, ...arguments)  calls the program's export Module._name, once it is
//     ready and until the demo has ended; otherwise it does nothing and returns undefined.
//   shipdrift.key(name)  the kit's code for a key, by ofKit.h's name (OF_KEY_LEFT, ...) or the
//     page's (Escape, Enter, ...), once the program is ready.
//   shipdrift.ended()  whether the demo has ended.
//   shipdrift.compileWasm(file)  a promise of the site's WebAssembly file `file` compiled: as its
//     bytes arrive, or, in a browser that cannot compile a download as it comes, once all have.
var Module = typeof Module === 'object' ? Module : {};
var shipdrift = (function () {
  'use strict';
  var listeners = {};
  var once = {};  // the events that happen once, that have come: their value
  var repeated = ['frame-text', 'replay-ended'];
  var address = new URLSearchParams(location.search);
  var neededAtOnce = ['run', 'k', 'b'].some(function (name) { return address.has(name); });
  var firstAppParts = [];

  function emit(event, value) {
    if (repeated.indexOf(event) < 0) once[event] = value;
    (listeners[event] || []).slice().forEach(function (listener) { listener(value); });
  }

  Module.onRuntimeInitialized = function () { emit('ready'); };
  Module.onFirstFrame = function () { emit('first-frame'); };
  Module.onClockStarted = function () { emit('clock-started'); };
  Module.onFrameText = function (text) { emit('frame-text', text); };
  Module.onExit = function (status) { emit('exit', status); };
  Module.onReplayEnded = function () { emit('replay-ended'); };

  function ended() { return 'exit' in once; }

  function on(event, listener) {
    (listeners[event] = listeners[event] || []).push(listener);
    if (event in once) listener(once[event]);
  }

  function afterFirstFrame(job) {
    on('first-frame', function () { setTimeout(job, 0); });
  }

  return {
    on: on,
    afterFirstFrame: afterFirstFrame,
    later: function (load) {
      var loaded = function () { return load().catch(function () {}); };
      if (neededAtOnce) firstAppParts.push(loaded()); else afterFirstFrame(loaded);
    },
    firstAppWaits: function () { return Promise.all(firstAppParts); },
    call: function (name) {
      if (!('ready' in once) || ended()) return undefined;
      return Module['_' + name].apply(null, Array.prototype.slice.call(arguments, 1));
    },
    key: function (name) { return Module.kitKeys[name]; },
    ended: ended,
    compileWasm: function (file) {
      var download = function () { return fetch(file, { credentials: 'same-origin' }); };
      return (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(download()) : Promise.reject())
        .catch(function () {
          return download()
            .then(function (response) { return response.arrayBuffer(); })
            .then(function (bytes) { return WebAssembly.compile(bytes); });
        });
    },
  };
}());
