// The web window's loop, linked into the program with --js-library: the core's pass once per
// animation frame while the frames run, and none while the core says the loop can rest. emscripten's
// own main loop runs a pass every frame, with far more glue code around it (a good part of what a
// slow phone downloads and compiles before the first frame) and more work per frame.
//
// Each pass returns how long the loop may rest (frame::restAfterPass): 0 asks for the next
// animation frame; more asks, by a timer, for the first animation frame at or after that time; a
// negative number asks for nothing, and the page rests until ofkitWakeFrames() wakes it (a key,
// a control, a resize). So a paused bench costs the page nothing, and a fixed rate below the
// display's costs only the frames it shows.
//
// Each pass runs through the glue code's callUserCallback, which ends quietly when the pass
// ends the program (exit() unwinds by throwing) and reports any other failure as the glue code
// reports every failure of a callback.
//
// Module.pauseFrames() and Module.resumeFrames() hold the frames and let them go on, as
// emscripten's Module.pauseMainLoop() and Module.resumeMainLoop() do for its main loop: the app
// is not told, so the key events that come meanwhile wait in its queue for the next pass; the
// page is handed the last frame's text (ofkitWebFramesHeld).
mergeInto(LibraryManager.library, {
  // `period`: the display's frame interval in ms, as two animation frames in a row last measured
  // it (`previous`: the last one's time, or -1 when the frame after it was not asked for at once).
  // `pass` is the core's pass as the program names it, `passFunction` the same as a function,
  // looked up once, and `rest` what the last pass returned. `request` is the animation frame asked
  // for, and `woken` says that ofkitWakeFrames() came since the last animation frame began.
  $ofkitFrames: { pass: 0, passFunction: null, rest: 0, running: false, requested: false, timer: 0, request: 0, woken: false, period: 1000 / 60, previous: -1 },
  $ofkitFrames__deps: ['ofkitWebFramesHeld'],
  $ofkitFrames__postset: "Module['pauseFrames'] = function () { _ofkitStopFrames(); _ofkitWebFramesHeld(); };\n"
    + "Module['resumeFrames'] = function () { if (ofkitFrames.pass) _ofkitRunFrames(ofkitFrames.pass); };",

  // The next animation frame runs the pass. Never two animation frames asked for at once.
  $ofkitRequestFrame__deps: ['$ofkitFrames', '$ofkitAnimationFrame'],
  $ofkitRequestFrame: function () {
    if (ofkitFrames.requested) return;
    ofkitFrames.requested = true;
    ofkitFrames.request = requestAnimationFrame(ofkitAnimationFrame);
  },

  // The pass, as callUserCallback runs it: one function made once, as for the animation frames.
  $ofkitRunPass__deps: ['$ofkitFrames'],
  $ofkitRunPass: function () { ofkitFrames.rest = ofkitFrames.passFunction(); },

  // One function for every animation frame, made once: not a new closure each frame. (It and
  // ofkitFrameDue ask for the next frame through ofkitRequestFrame, which depends on them.)
  $ofkitAnimationFrame__deps: ['$ofkitFrames', '$ofkitFrameDue', '$ofkitRunPass', '$callUserCallback'],
  $ofkitAnimationFrame: function (time) {
    ofkitFrames.requested = false;
    if (!ofkitFrames.running) return;
    var interval = time - ofkitFrames.previous;
    if (ofkitFrames.previous >= 0 && interval >= 4 && interval <= 50) ofkitFrames.period = interval;
    // Frames that follow one another (the last pass asked for this one at once) ask for the next
    // before the pass, and let it go after it if the pass rests: Chromium's requestAnimationFrame
    // costs about half as much there as after the pass's WebGL calls (a profile of the page
    // playing: 17-19 us a frame against 24-36). After a rest the next is asked for after the pass,
    // as a request let go still brings the browser's next frame, with nothing in it.
    var asked = ofkitFrames.previous >= 0;
    ofkitFrames.previous = -1;
    if (asked) ofkitRequestFrame();
    ofkitFrames.woken = false;
    ofkitFrames.rest = 0;
    callUserCallback(ofkitRunPass);
    var rest = ofkitFrames.rest;
    var next = ofkitFrames.running && rest >= 0 && rest <= ofkitFrames.period;
    if (next) ofkitFrames.previous = time;
    if (next || ofkitFrames.woken) {
      ofkitRequestFrame();
      return;
    }
    if (asked) cancelAnimationFrame(ofkitFrames.request);
    ofkitFrames.requested = false;
    if (!ofkitFrames.running || rest < 0) return;
    // The next pass is due later than the next frame: a timer asks for an animation frame once it
    // is due. Chromium runs an animation frame asked for between frames at once, so a timer set
    // earlier (to catch the display's frame before) would bring a pass that comes too soon and
    // another one after it; Firefox waits for its next refresh, so the pass comes on the first
    // display frame at or after the time due. The timer is set from the pass's end and a
    // millisecond late, as the core reads its clock in whole milliseconds.
    ofkitFrames.timer = setTimeout(ofkitFrameDue, rest + 1);
  },

  // A timed rest is over.
  $ofkitFrameDue__deps: ['$ofkitFrames'],
  $ofkitFrameDue: function () {
    ofkitFrames.timer = 0;
    if (ofkitFrames.running) ofkitRequestFrame();
  },

  // Starts the frames, or lets them go on after ofkitStopFrames(): the next animation frame runs
  // `pass`.
  ofkitRunFrames__deps: ['$ofkitFrames', 'ofkitWakeFrames'],
  ofkitRunFrames: function (pass) {
    ofkitFrames.pass = pass;
    ofkitFrames.passFunction = {{{ makeDynCall('d', 'pass') }}};
    ofkitFrames.running = true;
    _ofkitWakeFrames();
  },

  // Frames that run but rest: the next animation frame runs the pass after all (something came
  // that may change what it does). Frames that are stopped stay stopped.
  ofkitWakeFrames__deps: ['$ofkitFrames', '$ofkitRequestFrame'],
  ofkitWakeFrames: function () {
    if (!ofkitFrames.running) return;
    ofkitFrames.woken = true;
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
