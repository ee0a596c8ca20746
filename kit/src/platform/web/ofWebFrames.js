// The web window's loop, linked into the program with --js-library: the core's pass once per
// animation frame while the frames run. emscripten's own main loop does the same with far more
// glue code around it (a good part of what a slow phone downloads and compiles before the first
// frame) and more work per frame.
//
// Each pass runs through the glue code's callUserCallback, which ends quietly when the pass
// ends the program (exit() unwinds by throwing) and reports any other failure as the glue code
// reports every failure of a callback.
//
// Module.pauseFrames() and Module.resumeFrames() hold the frames and let them go on, as
// emscripten's Module.pauseMainLoop() and Module.resumeMainLoop() do for its main loop: the kit
// is not told, so the key events that come meanwhile wait in its queue for the next pass.
mergeInto(LibraryManager.library, {
  $ofkitFrames: { pass: 0, running: false, requested: false },
  $ofkitFrames__postset: "Module['pauseFrames'] = _ofkitStopFrames;\n"
    + "Module['resumeFrames'] = function () { if (ofkitFrames.pass) _ofkitRunFrames(ofkitFrames.pass); };",

  // Starts the frames, or lets them go on after ofkitStopFrames(): the next animation frame
  // runs `pass`. Never two animation frames asked for at once.
  ofkitRunFrames__deps: ['$ofkitFrames', '$callUserCallback'],
  ofkitRunFrames: function (pass) {
    ofkitFrames.pass = pass;
    ofkitFrames.running = true;
    if (ofkitFrames.requested) return;
    function frame() {
      ofkitFrames.requested = false;
      if (!ofkitFrames.running) return;
      callUserCallback(function () {
        {{{ makeDynCall('v', 'ofkitFrames.pass') }}}();
      });
      if (ofkitFrames.running && !ofkitFrames.requested) {
        ofkitFrames.requested = true;
        requestAnimationFrame(frame);
      }
    }
    ofkitFrames.requested = true;
    requestAnimationFrame(frame);
  },

  // No pass runs until ofkitRunFrames() is called again.
  ofkitStopFrames__deps: ['$ofkitFrames'],
  ofkitStopFrames: function () {
    ofkitFrames.running = false;
  },
});
