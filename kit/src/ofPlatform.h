#pragma once

// The seam between the kit's frame cycle (ofFrameCycle.cpp, the same everywhere) and one
// platform side (kit/src/platform/<name>/), which CMake chooses. Not part of the public header.
//
// A platform side implements ofkit::platform and calls back into ofkit::frame from its event
// handlers. Everything runs on the one thread that opened the window.

#include <cstdint>

namespace ofkit::platform {

// Opens the window with an RGBA, double-buffered colour buffer with depth and alpha and an
// empty title, makes its GL context current and returns once the window system shows it.
// Mode as ofSetupOpenGL's (OF_WINDOW, ...).
// On failure it prints one line that names the program and says what to do, and exits with a
// non-zero status.
void openWindow(int width, int height, int mode);

// The window's client size in pixels, as the window system reports it now.
void windowSize(int& width, int& height);

// Runs the event loop until the process ends: pending events, then the display step when one
// was requested or the window system asked for a repaint, then frame::idle(). A pass that shows
// no frame (the window is hidden) waits up to a millisecond for the next event, so that a
// hidden window costs next to no processor time while its updates stay short.
[[noreturn]] void runLoop();

// One pass of the same loop that returns: the pending events (and a requested display step)
// are handled, without waiting for new ones. frame::idle() is the caller's.
void processEvents();

// Asks for one display step (frame::display()) at the next opportunity.
void requestRedisplay();

// Shows the frame just drawn.
void swapBuffers();

// 1 ties buffer swaps to the display's refresh, 0 lets them run free. Does nothing where the
// driver offers no swap control.
void setSwapInterval(int interval);

}  // namespace ofkit::platform

namespace ofkit::clock {

// Stops the app's clock and starts it again: the time in between does not pass for the app.
// A web page pauses it while its tab is hidden, when it cannot run at all, so that coming back
// is not one step as long as the absence.
void pause();
void resume();

}  // namespace ofkit::clock

namespace ofkit::frame {

// Implemented by the frame cycle; the platform side calls them as events arrive.
void display();
void idle();
void reshape(int width, int height);
void keyPressed(int key);   // Escape ends the process after the app has seen it
void keyReleased(int key);
void mouseButton(int button, bool pressed, int x, int y);
void mouseMoved(int x, int y, bool buttonHeld);
void closeRequested();      // the window was closed: ends the process with status 0

// The window lost the keyboard focus or was hidden: every key the app was told is down gets
// its keyReleased now, since its real release will go to another window.
void focusLost();

// True once the process has started to end; the platform must not end it a second time.
bool exiting();

}  // namespace ofkit::frame
