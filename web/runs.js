// The runs' module (site/runs.wasm, web/RunsModule.cpp): the C++ that writes and reads the runs'
// files and links and the spring's settings, for Save run, Open run, Copy link, the fields k and
// b, and a run value or a spring in the address. The first frame does not wait for it: it is
// fetched once that frame is on the canvas, or at once, beside the program, when the address
// holds a run value (which the program's first app replays) or k or b (which its spring is):
// page.js then starts the program once the module has come, or failed to. A run crosses
// between the program and the module as bytes (web/FlatRun.h), text through each one's PageText.
// (Built after hub.js, into page.js.)
//   runsModule.load()      a promise of the module, ready to call; a load that failed is tried
//                          again at the next call.
//   runsModule.exports     the module's exports once it has come, else null.
//   runsModule.call(name, ...arguments)  calls its export `name`, once it has come.
//   runsModule.memory()    its memory's bytes as they are now (they move when it grows).
var runsModule = (function () {
  'use strict';
  var loading = null;
  var api = {
    exports: null,
    load: load,
    call: function (name) { return api.exports[name].apply(null, Array.prototype.slice.call(arguments, 1)); },
    memory: function () { return new Uint8Array(api.exports.memory.buffer); },
  };
  // A standalone WebAssembly, with no glue code: besides the note that its memory has grown, its
  // C library asks for the clock, whose reading the module never uses (its Simulation steps to
  // the run's own readings), and for an exit, which only a failed allocation asks for.
  var imports = {
    env: { emscripten_notify_memory_growth: function () {} },
    wasi_snapshot_preview1: {
      clock_time_get: function (id, precision, at) {
        var time = new DataView(api.exports.memory.buffer, at, 8);
        time.setUint32(0, 0);
        time.setUint32(4, 0);
        return 0;
      },
      proc_exit: function (status) { throw new Error('runs.wasm stopped (' + status + ')'); },
    },
  };

  function load() {
    if (!loading) {
      loading = shipdrift.compileWasm('runs.wasm')
        .then(function (module) { return WebAssembly.instantiate(module, imports); })
        .then(function (instance) {
          api.exports = instance.exports;
          api.exports._initialize();
          return api;
        });
      loading.catch(function () {
        api.exports = null;
        loading = null;
      });
    }
    return loading;
  }

  shipdrift.later(load);
  return api;
}());
