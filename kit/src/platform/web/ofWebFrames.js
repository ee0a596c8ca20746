// The web window's loop, linked into the program with --js-library: the core's pass once per
// animation frame while the frames run, and none while the core says the loop can rest. emscripten's
// own main loop runs a pass every frame, with far more glue code around it (a good part of what a
// slow phone downloads and compiles before the first frame) and more work per frame.
//
// Each pass returns how long the loop may rest (frame::restAfterPass): 0 asks for the next
// animation frame; more asks for animation frames again a little before that time, by a timer;
// a negative number asks for nothing, and the page rests until ofkitWakeFrames() wakes it (a
// key, a control, a resize). So a paused bench costs the page nothing, and a fixed rate below the
// display's costs only the frames it shows.
//
// Each pass runs through the glue code's callUserCallback, which ends quietly when the pass
// ends the program (exit() unwinds by throwing) and reports any other failure as the glue code
// reports every failure of a callback.
//
// Module.pauseFrames() and Module.resumeFrames() hold the frames and let them go on, as
// emscripten's Module.pauseMainLoop() and Module.resumeMainLoop() do for its main loop: the kit
// is not told, so the key events that come meanwhile wait in its queue for the next pass.
mergeInto(LibraryManager.library, {
  // `lead`: how long before a pass is due the loop asks for animation frames again, in ms. A pass
  // up to 4 ms early is on time (ofFrameBench.cpp), so the animation frame after a timer a few ms
  // late is still the first one on time.
  $ofkitFrames: { pass: 0, running: false, requested: false, timer: 0, lead: 8 },
  $ofkitFrames__postset: "Module['pauseFrames'] = _ofkitStopFrames;\n"
    + "Module['resumeFrames'] = function () { if (ofkitFrames.pass) _ofkitRunFrames(ofkitFrames.pass); };",

  // The next animation frame runs the pass. Never two animation frames asked for at once.
  $ofkitRequestFrame__deps: ['$ofkitFrames', '$callUserCallback'],
  $ofkitRequestFrame: function () {
    if (ofkitFrames.requested) return;
    ofkitFrames.requested = true;
    requestAnimationFrame(function () {
      ofkitFrames.requested = false;
      if (!ofkitFrames.running) return;
      var rest = 0;
      callUserCallback(function () {
        rest = {{{ makeDynCall('d', 'ofkitFrames.pass') }}}();
      });
      if (!ofkitFrames.running || rest < 0) return;
      if (rest <= ofkitFrames.lead) {
        ofkitRequestFrame();
        return;
      }
      ofkitFrames.timer = setTimeout(function () {
        ofkitFrames.timer = 0;
        if (ofkitFrames.running) ofkitRequestFrame();
      }, rest - ofkitFrames.lead);
    });
  },

  // Starts the frames, or lets them go on after ofkitStopFrames(): the next animation frame runs
  // `pass`.
  ofkitRunFrames__deps: ['$ofkitFrames', 'ofkitWakeFrames'],
  ofkitRunFrames: function (pass) {
    ofkitFrames.pass = pass;
    ofkitFrames.running = true;
    _ofkitWakeFrames();
  },

  // Frames that run but rest: the next animation frame runs the pass after all (something came
  // that may change what it does). Frames that are stopped stay stopped.
  ofkitWakeFrames__deps: ['$ofkitFrames', '$ofkitRequestFrame'],
  ofkitWakeFrames: function () {
    if (!ofkitFrames.running) return;
    clearTimeout(ofkitFrames.timer);
    ofkitFrames.timer = 0;
    ofkitRequestFrame();
  },

  // No pass runs until ofkitRunFrames() is called again.
  ofkitStopFrames__deps: ['$ofkitFrames'],
  ofkitStopFrames: function () {
    ofkitFrames.running = false;
    clearTimeout(ofkitFrames.timer);
    ofkitFrames.timer = 0;
  },
});
