// ofKitWeb — what a web page's own code calls on the kit, and what the kit calls on the page
// (web builds only; docs/web.md lists both). The C functions are exported to the page's script
// as Module._name; the page's hooks are properties of its Module object.

#pragma once

#include "ofKit.h"

#include <memory>

extern "C" {

// A key pressed (pressed = 1) or released (0) by the page's own controls, with the kit's key
// code (Module.kitKeys names them): it joins the keyboard's events in one queue, and the app
// cannot tell the two apart.
void ofkitWebKey(int key, int pressed);

// A key pressed and, once the app has taken one update with it held, released: a control
// activated with no press of its own (a screen reader's or voice control's click).
void ofkitWebTap(int key);

// The last frame drawn again: the page's look changed (a resize, a new pixel ratio).
void ofkitWebRepaint();

// The bench: the app's clock and frames as a learner sets them. Each takes effect at the next
// frame; none makes the app take a step longer than an ordinary frame's.
//   frame rate: 0 for the display's own, or a fixed rate in frames per second;
//   slowdown: 1, or 4 for slow motion; paused: 1 stops the app, 0 lets it go on;
//   step: pauses, and the next frame takes exactly one update and shows it;
//   reset: at the next frame the current app ends (its exit() runs; the kit deletes it if it
//   owns it) and ofkitWebFreshApp()'s takes its place as at start: the clock reset, setup() and
//   the first update(), and its first state shown.
void ofkitBenchSetFrameRate(int framesPerSecond);
void ofkitBenchSetSlowdown(int factor);
void ofkitBenchSetPaused(int paused);
void ofkitBenchStep();
void ofkitBenchReset();
}

// The bench's frame rate in force: 0 for the display's own, or frames per second.
int ofkitBenchFrameRate();

// Supplied by a program that offers the bench's Reset: a fresh app, as at start. Without it,
// Reset does nothing.
std::unique_ptr<ofBaseApp> ofkitWebFreshApp();

// The page's hooks, each called only if the page has set it:
//   Module.onRuntimeInitialized()  the program is loaded; Module.kitKeys is there (glue code's)
//   Module.onFirstFrame()          the first frame is on the canvas
//   Module.onClockStarted()        the app's clock has started, its first frames at a steady pace
//   Module.onFrameText(text)       the latest frame's text, one "#rrggbb text" line per string,
//                                  a few times a second and once more before the frames stop
//   Module.onExit(status)          Escape has ended the demo; nothing is called into after it
// Module.kitKeys maps each of ofKit.h's key names (OF_KEY_LEFT, ...) to its code, and the page's
// own key names for the keys that type no sign (Escape, Enter, ...) too.
//
// Module.pauseFrames() and Module.resumeFrames() hold the frames and let them go on, for tests;
// they come with the kit's loop (ofWebFrames.js), which calls its one export of its own,
// ofkitWebFramesHeld(), as it holds them. The program's own exports (the demo's state, for the
// page's plot and tests) are its own: web/SimulationBench.cpp.
