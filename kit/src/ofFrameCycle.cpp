// The frame cycle: what the kit does with the app, the same on every platform side.

#include "ofDrawing.h"
#include "ofFrameBench.h"
#include "ofFramePace.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "ofPlatform.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// How long a pass that showed no frame (the window is minimised or covered) waits for the next
// event; docs/kit.md says why.
constexpr int hiddenWindowWaitMilliseconds = 4;

// How often at most the platform is handed the text of the frames while they come: twelve times
// a second or so, often enough to read as live and far less work than once per frame.
constexpr std::uint64_t frameTextInterval = 80;

struct Runner {
    ofBaseApp* app = nullptr;
    bool ownsApp = false;
    bool exitHandlerRegistered = false;
    bool quitRequested = false;
    bool windowShown = false;  // a frame has been shown in the window
    bool firstFrameDrawn = false;
    bool displayRequested = false;
    bool windowVisible = true;       // as the last pass found it
    bool holdsClockForPace = false;  // the platform asked for it
    bool clockHeld = false;
    ofkit::FramePace pace;
    bool benchOffered = false;  // the platform offers the bench to its user
    ofkit::FrameBench bench;
    std::unique_ptr<ofBaseApp> freshApp;  // Reset's, waiting for the next pass
    std::uint64_t passStarted = 0;  // the clock's source as the pass began, while held or benched
    bool restsUntilWoken = false;   // as the last pass told the platform
    // The frames' text: when it was last handed to the platform, and whether a frame shown since
    // waits to be handed over.
    bool frameTextHanded = false;
    std::uint64_t frameTextHandedAt = 0;
    bool frameTextWaiting = false;
    int heldMouseButton = 0;
    int width = 0;
    int height = 0;
    float background[3] = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f};
    // Keys whose press the app has seen and whose release it has not: character codes 0-255
    // and special keys 256 and up.
    std::array<bool, 512> held{};
    // Tapped keys (frame::keyTapped) waiting for their release: for each, 1 + the count of
    // updates at its press, or 0.
    std::array<std::uint64_t, 512> tappedAt{};
    int tapsWaiting = 0;
    std::uint64_t updates = 0;  // the updates run so far
};

Runner runner;

void updateApp() {
    ++runner.updates;
    runner.app->update();
    runner.displayRequested = true;
}

// The taps whose key has been held for an update let go.
void releaseTappedKeys() {
    for (std::size_t key = 0; runner.tapsWaiting > 0 && key < runner.tappedAt.size(); ++key) {
        if (runner.tappedAt[key] == 0 || runner.tappedAt[key] == runner.updates + 1) continue;
        ofkit::frame::keyReleased(static_cast<int>(key));
    }
}

void releaseApp() {
    if (runner.app == nullptr) return;
    ofBaseApp* app = runner.app;
    runner.app = nullptr;
    app->exit();
    if (runner.ownsApp) delete app;
}

// An exit elsewhere (a test's, a tool's) still ends the app; nothing reported after it reaches
// the app. A platform's own exit handler may report a close then: it is only a request, and
// the process goes on ending with the status it was given.
void endAppAtExit() {
    runner.quitRequested = true;
    releaseApp();
}

// The one place where a run ends, whether the app or the window asked: the app's exit() runs,
// the app is deleted if the kit owns it, and the process ends with status 0.
[[noreturn]] void endRun() {
    runner.quitRequested = true;
    releaseApp();
    std::exit(0);
}

bool trackPointer(int x, int y) {
    if (!runner.firstFrameDrawn) return false;
    runner.app->mouseX = x;
    runner.app->mouseY = y;
    return true;
}

// A renderer's first frame costs far more than the ones after it: a software renderer compiles
// its pipeline on the first draw of each kind, and the first swap sets up the copy to the window
// (up to hundreds of milliseconds). Both are paid before the app's first step, without showing
// anything that is not the app's: this frame, one draw of each kind, is drawn and finished but
// never shown, and the first swap comes with the app's own background (showAppBackground).
// It leaves the drawing defaults as it found them.
void warmUpRenderer() {
    ofkit::drawing::beginFrame(runner.width, runner.height, runner.background);
    ofSetColor(0, 0, 0);
    ofLine(0.0f, 0.0f, 10.0f, 10.0f);
    ofBeginShape();
    ofVertex(0.0f, 0.0f);
    ofVertex(10.0f, 0.0f);
    ofVertex(0.0f, 10.0f);
    ofEndShape(false);
    ofBeginShape();
    ofVertex(20.0f, 0.0f);
    ofVertex(30.0f, 0.0f);
    ofVertex(30.0f, 10.0f);
    ofVertex(20.0f, 10.0f);
    ofEndShape(false);
    ofDrawBitmapString("0", 0.0f, 13.0f);
    ofkit::drawing::endFrame();
    ofkit::drawing::finish();
    ofSetColor(255, 255, 255);
    ofFill();
}

// One frame: cleared to the background colour, in the pixel frame, with the app's drawing when
// `withApp`. (What was drawn outside a frame reaches the window before the clear.)
void drawFrame(bool withApp) {
    ofkit::drawing::beginFrame(runner.width, runner.height, runner.background);
    if (withApp) runner.app->draw();
    ofkit::drawing::endFrame();
}

void handFrameText(std::uint64_t now) {
    runner.frameTextHanded = true;
    runner.frameTextHandedAt = now;
    runner.frameTextWaiting = false;
    ofkit::platform::showFrameText(ofkit::drawing::frameText());
}

// The waiting text is handed over when the loop will not show another frame before it is due.
void handWaitingFrameText() {
    if (runner.frameTextWaiting) handFrameText(ofkit::clock::sourceMilliseconds());
}

void showAppFrame() {
    drawFrame(true);
    ofkit::platform::showFrame();
    runner.windowShown = true;
    runner.firstFrameDrawn = true;
    const std::uint64_t now = ofkit::clock::sourceMilliseconds();
    if (!runner.frameTextHanded || now - runner.frameTextHandedAt >= frameTextInterval)
        handFrameText(now);
    else
        runner.frameTextWaiting = true;
}

// The first frame the window shows, right after the app's setup has chosen its background:
// that background alone. The window's first swap costs what it costs here, on a clock that
// stands still, and not in the app's first step.
void showAppBackground() {
    ofkit::clock::pause();
    drawFrame(false);
    ofkit::drawing::finish();
    ofkit::platform::showFrame();
    runner.windowShown = true;
    ofkit::clock::resume();
}

// A new app replaces the current one without ending it: that is how a test lets go of an app.
void startApp(ofBaseApp* app, bool ownsApp) {
    runner.app = app;
    runner.ownsApp = ownsApp;
    runner.quitRequested = false;
    runner.firstFrameDrawn = false;
    runner.held.fill(false);
    runner.tappedAt.fill(0);
    runner.tapsWaiting = 0;
    app->mouseX = 0;
    app->mouseY = 0;
    if (!runner.exitHandlerRegistered) {
        std::atexit(endAppAtExit);
        runner.exitHandlerRegistered = true;
    }
    ofResetElapsedTimeCounter();
    app->setup();
    if (!runner.windowShown) showAppBackground();
    app->update();
    runner.displayRequested = true;
}

// The app's first state is shown at once, and again in every pass until the pace is steady.
void holdClockForPace() {
    runner.clockHeld = true;
    runner.pace.restart();
    ofkit::clock::pause();
    showAppFrame();
}

bool appRuns() { return runner.app != nullptr && !runner.quitRequested; }

bool trackedKey(int key) { return key >= 0 && key < static_cast<int>(runner.held.size()); }

void releaseHeldKeys() {
    for (int key = 0; key < static_cast<int>(runner.held.size()); ++key) ofkit::frame::keyReleased(key);
}

// Ends the current app and starts `app` in its place, owned by the kit, as at start; the clock
// stays held if it was.
void restartApp(ofBaseApp* app) {
    releaseApp();
    startApp(app, true);
}

// The updates of a pass as the bench says: none, one, or at a fixed rate what is due. An update
// that pauses the bench (an app that stops itself, as a replay at its end) is the pass's last, so
// that Play goes on from the reading that update saw.
void benchedUpdates() {
    for (int due = runner.bench.updatesDue(static_cast<double>(runner.passStarted)); due > 0; --due) {
        runner.bench.beforeUpdate();
        updateApp();
        if (runner.bench.isPaused()) break;
    }
}

// The app's step of a pass: an update, or what the bench says, or while the clock is held for a
// steady pace, a look at the pace (and the next pass shows the first state again). A fresh app
// that the bench holds takes the step's place, and its first state is shown next.
void step() {
    if (runner.freshApp) {
        runner.bench.appRestarted();
        restartApp(runner.freshApp.release());
        return;
    }
    if (runner.clockHeld) {
        runner.displayRequested = true;
        // The pass that finds the pace steady shows the first state once more, so that the first
        // update spans one whole frame.
        if (!runner.pace.steadyAt(static_cast<double>(runner.passStarted))) return;
        runner.clockHeld = false;
        ofkit::clock::resume();
        ofkit::platform::clockStarted();
        return;
    }
    if (runner.benchOffered) {
        benchedUpdates();
        return;
    }
    updateApp();
}

// One pass of the loop, the same on every platform: the pending events, then the display step
// if one is due and the window can be seen, then the app's step (with the bench, the step comes
// before the display). A window that cannot be seen shows nothing, so no buffer swap paces the
// loop: a pass that showed no frame waits for the next event, for a short while at most, when
// `waitWhenNothingShown`. Hiding the window releases the keys held, as losing the focus does.
// Returns false once a quit was requested.
bool runPass(bool waitWhenNothingShown) {
    // The pace is that of the passes' starts, whatever their events and drawing cost.
    if (runner.clockHeld || runner.benchOffered) runner.passStarted = ofkit::clock::sourceMilliseconds();
    ofkit::platform::pollEvents();
    releaseTappedKeys();
    if (runner.quitRequested) {
        handWaitingFrameText();
        return false;
    }
    const bool visible = ofkit::platform::windowVisible();
    if (runner.windowVisible && !visible) releaseHeldKeys();
    runner.windowVisible = visible;
    // With the bench a pass shows what its own step did: at a fixed rate below the display's, an
    // update then costs one frame rather than two, the second only to show it.
    if (appRuns() && runner.benchOffered) step();
    bool shown = false;
    if (appRuns() && visible && runner.displayRequested) {
        runner.displayRequested = false;
        showAppFrame();
        shown = true;
    }
    if (appRuns() && !runner.benchOffered) step();
    if (!shown && waitWhenNothingShown) ofkit::platform::waitForEvents(hiddenWindowWaitMilliseconds);
    return true;
}

bool loopPass() { return runPass(true); }

}  // namespace

namespace ofkit::frame {

void repaintRequested() { runner.displayRequested = true; }

void reshape(int width, int height) {
    runner.width = width;
    runner.height = height;
    if (appRuns()) runner.app->windowResized(width, height);
}

void keyPressed(int key) {
    if (!appRuns() || !trackedKey(key)) return;
    runner.held[static_cast<std::size_t>(key)] = true;
    runner.app->keyPressed(key);
    if (key == OF_KEY_ESC) runner.quitRequested = true;
}

// A release of a key that is not down reaches no app: its press went to another window, or a
// focus loss has released it already.
void keyReleased(int key) {
    if (!appRuns() || !trackedKey(key) || !runner.held[static_cast<std::size_t>(key)]) return;
    runner.held[static_cast<std::size_t>(key)] = false;
    if (runner.tappedAt[static_cast<std::size_t>(key)] != 0) {
        runner.tappedAt[static_cast<std::size_t>(key)] = 0;
        --runner.tapsWaiting;
    }
    runner.app->keyReleased(key);
}

void keyTapped(int key) {
    keyPressed(key);
    if (!appRuns() || !trackedKey(key) || runner.tappedAt[static_cast<std::size_t>(key)] != 0) return;
    runner.tappedAt[static_cast<std::size_t>(key)] = runner.updates + 1;
    ++runner.tapsWaiting;
}

void focusLost() { releaseHeldKeys(); }

void suspended() {
    handWaitingFrameText();
    ofkit::clock::pause();
}

void passesHeld() { handWaitingFrameText(); }

void resumed() {
    // Before the app's clock has started, the pace is measured afresh; the bench's next interval
    // is not measured from the last pass before the pause either.
    if (runner.clockHeld)
        runner.pace.restart();
    else
        ofkit::clock::resume();
    runner.bench.restartPacing();
}

void holdClockUntilSteadyPace(bool hold) { runner.holdsClockForPace = hold; }

bool clockHeldForPace() { return runner.clockHeld; }

// Settings handed on before the bench is offered (a page's, from its address) are kept.
void offerBench(bool offer) {
    runner.benchOffered = offer;
    if (!offer) {
        runner.bench = ofkit::FrameBench{};
        runner.freshApp.reset();
    }
    ofkit::clock::readThrough(offer ? &runner.bench : nullptr);
}

ofkit::FrameBench& bench() { return runner.bench; }

void restartWith(std::unique_ptr<ofBaseApp> app) { runner.freshApp = std::move(app); }

// A rest until woken hands the waiting text over first. A timed rest does not: the frame after it
// comes within a frame period and hands the text over then, with the drawing the page does for
// that frame anyway, rather than on a wake of its own.
double restAfterPass() {
    if (!runner.benchOffered || runner.displayRequested || runner.clockHeld || runner.freshApp) return 0.0;
    const double idle = runner.bench.idleAfter(static_cast<double>(ofkit::clock::sourceMilliseconds()));
    runner.restsUntilWoken = idle < 0.0;
    if (runner.restsUntilWoken) handWaitingFrameText();
    return runner.restsUntilWoken ? restUntilWoken : idle;
}

void woken() {
    if (!runner.restsUntilWoken) return;
    runner.restsUntilWoken = false;
    runner.bench.restartPacingAt(static_cast<double>(ofkit::clock::sourceMilliseconds()));
}

void mouseButton(int button, bool pressed, int x, int y) {
    if (!appRuns() || !trackPointer(x, y)) return;
    if (pressed) {
        runner.heldMouseButton = button;
        runner.app->mousePressed(x, y, button);
    } else {
        runner.app->mouseReleased(x, y, button);
        runner.app->mouseReleased();
    }
}

void mouseMoved(int x, int y, bool buttonHeld) {
    if (!appRuns() || !trackPointer(x, y)) return;
    if (buttonHeld)
        runner.app->mouseDragged(x, y, runner.heldMouseButton);
    else
        runner.app->mouseMoved(x, y);
}

void closeRequested() { runner.quitRequested = true; }

bool running() { return !runner.quitRequested; }

void loopEnded() { endRun(); }

void displayUnusable(const std::string& problem) {
    ofkit::platform::writeErrorLine(ofkit::platform::programName() + ": " + problem);
    std::exit(1);
}

}  // namespace ofkit::frame

void ofSetupOpenGL(ofAppGlutWindow* /*window*/, int w, int h, int mode) {
    ofkit::platform::openWindow(w, h, mode);
    ofkit::drawing::init();
    ofkit::platform::windowSize(runner.width, runner.height);
    warmUpRenderer();
}

void ofStartApp(ofBaseApp* app) {
    runner.clockHeld = false;
    startApp(app, false);
}

// Only the loop's passes come at the platform's pace: a bounded run's clock is the caller's.
void ofRunApp(ofBaseApp* app) {
    startApp(app, true);
    if (runner.holdsClockForPace) holdClockForPace();
    ofkit::platform::repeatPasses(loopPass);
}

// A bounded run waits for nothing. A quit requested during it ends the run as it would end
// ofRunApp's.
void ofRunLoopPasses(int passes) {
    for (int pass = 0; pass < passes; ++pass)
        if (!runPass(false) && runner.app != nullptr) endRun();
}

void ofStopApp() { releaseApp(); }

ofBaseApp* ofGetAppPtr() { return runner.app; }

int ofGetWidth() { return runner.width; }

int ofGetHeight() { return runner.height; }

void ofBackground(int r, int g, int b) {
    runner.background[0] = static_cast<float>(r) / 255.0f;
    runner.background[1] = static_cast<float>(g) / 255.0f;
    runner.background[2] = static_cast<float>(b) / 255.0f;
}

void ofSetVerticalSync(bool sync) { ofkit::platform::setSwapInterval(sync ? 1 : 0); }
