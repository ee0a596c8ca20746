#pragma once

// The seam between the kit's frame cycle (ofFrameCycle.cpp, the same everywhere) and one
// platform side (kit/src/platform/<name>/), which CMake chooses. Not part of the public headers.
// docs/kit.md describes both sides and how to add a platform.
//
// It is one-way. The frame cycle calls ofkit::platform to open the window, ask its size, run the
// loop (or one pass of it), show a frame and set swap control. The platform side reports what
// happens to ofkit::frame: events, the idle and display steps of its loop, the end of its loop.
// A report never calls back into the platform, except where the app itself asks for something
// (ofSetVerticalSync); what is left to do after a report (showing the frame, ending the loop)
// the platform does once the report has returned. Everything runs on the one thread that opened
// the window.

#include <string>

class ofBaseApp;

namespace ofkit::platform {

// How long a pass of the loop that showed no frame (the window is minimised or covered) waits
// for the next event; docs/kit.md says why.
constexpr int hiddenWindowWaitMilliseconds = 4;

// Opens the window with an RGBA, double-buffered colour buffer with depth and alpha and an
// empty title, makes its GL context current and returns once the window system shows it.
// Mode as ofSetupOpenGL's (OF_WINDOW, ...). A display it cannot use is reported with
// frame::displayUnusable(), which does not return.
void openWindow(int width, int height, int mode);

// The window's client size in pixels, as the window system reports it now.
void windowSize(int& width, int& height);

// Runs the window's loop. Each pass handles the pending events, reporting them to ofkit::frame,
// then runs frame::idle() and, when it asks for one or the window system asked for a repaint,
// frame::display(), showing the frame when that returns true. A pass that shows no frame waits
// up to hiddenWindowWaitMilliseconds for an event. Once frame::running() is false (a quit was
// requested) the loop stops and reports frame::loopEnded(), which ends the process.
[[noreturn]] void runLoop();

// One pass of the same loop that does not wait for new events.
void runPass();

// Shows the frame drawn into the back buffer. The frame cycle calls it for the one frame it
// draws outside a display step (the first one shown, see docs/kit.md); after a display step
// the platform shows the frame itself.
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

// What the platform side reports, implemented by the frame cycle.

// The loop's idle step: one update. Returns whether a display step should follow.
bool idle();

// Ends the current app and starts `app` in its place, owned by the kit, as at start: the clock
// reset, setup(), the first update().
void restartApp(ofBaseApp* app);

// The display step: draws a frame. Returns whether there is a frame to show; the platform
// shows it (swaps buffers) once this has returned.
bool display();

void reshape(int width, int height);
void keyPressed(int key);  // Escape, once the app has seen it, is a request to quit
void keyReleased(int key);
void mouseButton(int button, bool pressed, int x, int y);
void mouseMoved(int x, int y, bool buttonHeld);

// The window was closed, or asked to close: a request to quit.
void closeRequested();

// The window lost the keyboard focus or was hidden: every key the app was told is down gets
// its keyReleased now, since its real release will go to another window.
void focusLost();

// False once a quit has been requested: from then on the app sees no event, update or draw,
// and the platform's loop stops and reports loopEnded().
bool running();

// The platform's loop has stopped at a quit request. The frame cycle ends the app and the
// process (status 0).
[[noreturn]] void loopEnded();

// The window cannot be opened, or the window system failed under it. `line` names the program,
// says what is wrong and what to do; the frame cycle writes it as one line on stderr and ends
// the process with status 1.
[[noreturn]] void displayUnusable(const std::string& line);

}  // namespace ofkit::frame
