// ofKitWeb — what a web page's own code calls on the kit (web builds only; docs/web.md). The
// C functions are exported to the page's script as Module._name.

#pragma once

#include "ofKit.h"

extern "C" {

// A key pressed (pressed = 1) or released (0) by the page's own controls, with the kit's key
// code: it joins the keyboard's events in one queue, and the app cannot tell the two apart.
void ofkitWebKey(int key, int pressed);

// The bench: the app's clock and frames as a learner sets them. Each takes effect at the next
// frame; none makes the app take a step longer than an ordinary frame's.
//   frame rate: 0 for the display's own, or a fixed rate in frames per second;
//   slowdown: 1, or 4 for slow motion; paused: 1 stops the app, 0 lets it go on;
//   step: pauses, and the next frame takes exactly one update and shows it.
void ofkitBenchSetFrameRate(int framesPerSecond);
void ofkitBenchSetSlowdown(int factor);
void ofkitBenchSetPaused(int paused);
void ofkitBenchStep();
}

// At the next frame the current app ends (its exit() runs; the kit deletes it if it owns it) and
// `app` takes its place as at start: the clock reset, setup() and the first update(), and its
// first state shown. The kit owns `app`.
void ofkitBenchRestart(ofBaseApp* app);
