#pragma once

// The seam between the kit's core (ofFrameCycle.cpp, the same everywhere) and one platform side
// (kit/src/platform/<name>/), which CMake chooses. Not part of the public headers. docs/kit.md
// describes both sides and how to add a platform.
//
// The core runs the loop; the platform supplies its primitives (open the window, handle the
// pending events, wait for one, show a frame, say whether the window can be seen) and reports
// what happens to ofkit::frame. A report never calls back into the platform, except where the
// app itself asks for something (ofSetVerticalSync). Everything runs on the one thread that
// opened the window.

#include <cstdint>
#include <memory>
#include <string>

class ofBaseApp;

namespace ofkit {
class FrameBench;
namespace drawing {
struct FrameText;
}
}  // namespace ofkit

namespace ofkit::platform {

// Opens the window with an RGBA, double-buffered colour buffer with depth and alpha and an
// empty title, makes its GL context current and returns once the window system shows it.
// Mode as ofSetupOpenGL's (OF_WINDOW, ...). A display it cannot use is reported with
// frame::displayUnusable(), which does not return.
void openWindow(int width, int height, int mode);

// The window's client size in pixels, as the window system reports it now.
void windowSize(int& width, int& height);

// The name the program goes by, for the lines it writes about itself.
std::string programName();

// Handles every pending event without waiting for more, reporting each to ofkit::frame.
void pollEvents();

// Sleeps until an event is pending or `milliseconds` have passed.
void waitForEvents(int milliseconds);

// Whether a frame shown now would be seen: false while the window is minimised or covered.
bool windowVisible();

// Shows the frame drawn into the back buffer.
void showFrame();

// 1 ties buffer swaps to the display's refresh, 0 lets them run free. Does nothing where the
// driver offers no swap control.
void setSwapInterval(int interval);

// The app's clock has started, after being held for a steady pace (frame::holdClockUntilSteadyPace).
void clockStarted();

// The text of the latest frame shown (its strings and their colours), a few times a second while
// frames come and once more for the last frame before the loop rests until woken, is suspended or
// ends: for a platform that shows it as text besides the frame (a web page). It is valid until
// the next frame.
void showFrameText(const drawing::FrameText& text);

// Milliseconds from some fixed moment, never going back: the app's clock's source unless a test
// installs another (ofSetMillisecondClock).
std::uint64_t monotonicMilliseconds();

// Writes `line` and a line break where the platform shows errors: stderr, or a page's error line.
// A page's WebAssembly then links no C library stdio for the kit's few error lines.
void writeErrorLine(const std::string& line);

// Calls `pass` again and again until it returns false, then reports frame::loopEnded(). A
// desktop calls it in a plain loop; a web page hands it to the browser, once per animation frame.
[[noreturn]] void repeatPasses(bool (*pass)());

}  // namespace ofkit::platform

namespace ofkit::clock {

// Stops the app's clock and starts it again: the time in between does not pass for the app.
void pause();
void resume();

// The clock's source now, in milliseconds, whether or not the app's clock is paused, and never
// through the bench.
std::uint64_t sourceMilliseconds();

// From now on the app's clock reads its source through `bench` (frame::offerBench).
void readThrough(FrameBench* bench);

}  // namespace ofkit::clock

namespace ofkit::frame {

// What the platform side reports, implemented by the core.

void reshape(int width, int height);

// The window system asks for the window to be drawn again.
void repaintRequested();

// Key codes as ofKit.h lists them. Escape, once the app has seen it, is a request to quit.
void keyPressed(int key);
void keyReleased(int key);
// A press whose release comes by itself, at the first pass after the app has taken an update
// with the key held: a page's button activated with no press of its own (a screen reader's or
// voice control's click) acts for one update.
void keyTapped(int key);
void mouseButton(int button, bool pressed, int x, int y);
void mouseMoved(int x, int y, bool buttonHeld);

// The window was closed, or asked to close: a request to quit.
void closeRequested();

// The window lost the keyboard focus: the real release of every key held now goes to another
// window.
void focusLost();

// The platform stops running passes for a while (a web page's hidden tab), and runs them again.
// The app's clock stands still in between.
void suspended();
void resumed();

// The platform's passes stop for a while with nothing said to the app (a page's frames held by
// its own script): the latest frame's text is handed over now, as before a rest.
void passesHeld();

// Whether the clock of an app that ofRunApp() runs is held, from its start, until the loop's
// passes come at a steady pace (docs/kit.md): for a platform whose first frames come unevenly.
// Each pass until then shows the app's first state again. A bounded run (ofRunLoopPasses) is
// never held. Off until a platform turns it on.
void holdClockUntilSteadyPace(bool hold);

// Whether the clock is still held for a steady pace.
bool clockHeldForPace();

// For a platform that offers its user the bench (ofFrameBench.h: pause, single steps, slow
// motion, a fixed frame rate, a fresh app): from now on the app's clock reads through it, and
// each pass takes the updates it says. Off until a platform turns it on; turned off, it is back
// at its defaults.
void offerBench(bool offer);

// The bench, whose settings the platform hands on as its user changes them.
FrameBench& bench();

// Reset: at the next pass the current app ends (its exit() runs; it is deleted if the kit owns
// it) and `app` takes its place as at start, owned by the kit: the clock reset, setup() and the
// first update() in place of the pass's step, its first state shown by the next pass. A second
// app handed over before that pass replaces the first, which never starts.
void restartWith(std::unique_ptr<ofBaseApp> app);

// After a pass, how long the loop may rest before the next one, in milliseconds: 0 when the next
// frame wants a pass, more when nothing is due until then (the bench at a fixed rate below the
// display's), restUntilWoken when nothing changes until an event comes (the bench paused). For a
// platform whose loop can wait for its events (a web page); a window that swaps at the display's
// rate simply runs every pass.
constexpr double restUntilWoken = -1.0;
double restAfterPass();

// An event came that may change what the next pass does, and the loop runs it. After a rest until
// woken, the next step spans the time from now, not the rest: Play after an hour paused takes a
// frame's step, while a page held up after Play still takes the step it was held for.
void woken();

// False once a quit has been requested: from then on the app sees no event, update or draw.
bool running();

// The loop has stopped at a quit request. The core ends the app and the process (status 0).
[[noreturn]] void loopEnded();

// The window cannot be opened, or the window system failed under it. `problem` says what is
// wrong and what to do; the core writes "<program name>: <problem>" as one error line
// (platform::writeErrorLine) and ends the process with status 1.
[[noreturn]] void displayUnusable(const std::string& problem);

}  // namespace ofkit::frame
