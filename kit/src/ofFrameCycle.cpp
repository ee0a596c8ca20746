// The frame cycle: what the kit does with the app, the same on every platform side.

#include "ofDrawing.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "ofPlatform.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

struct Runner {
    ofBaseApp* app = nullptr;
    bool ownsApp = false;
    bool exitHandlerRegistered = false;
    bool quitRequested = false;
    bool windowShown = false;  // a frame has been shown in the window
    bool firstFrameDrawn = false;
    int heldMouseButton = 0;
    int width = 0;
    int height = 0;
    float background[3] = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f};
    // Keys whose press the app has seen and whose release it has not: character codes 0-255
    // and special keys 256 and up.
    std::array<bool, 512> held{};
};

Runner runner;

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

// The first frame the window shows, right after the app's setup has chosen its background:
// that background alone. The window's first swap costs what it costs here, on a clock that
// stands still, and not in the app's first step.
void showAppBackground() {
    ofkit::clock::pause();
    drawFrame(false);
    ofkit::drawing::finish();
    ofkit::platform::swapBuffers();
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
}

bool appRuns() { return runner.app != nullptr && !runner.quitRequested; }

bool trackedKey(int key) { return key >= 0 && key < static_cast<int>(runner.held.size()); }

}  // namespace

namespace ofkit::frame {

bool idle() {
    if (!appRuns()) return false;
    runner.app->update();
    return true;
}

void restartApp(ofBaseApp* app) {
    releaseApp();
    startApp(app, true);
}

bool display() {
    if (!appRuns()) return false;
    drawFrame(true);
    runner.windowShown = true;
    runner.firstFrameDrawn = true;
    return true;
}

void reshape(int width, int height) {
    runner.width = width;
    runner.height = height;
    if (appRuns()) runner.app->windowResized(width, height);
}

void keyPressed(int key) {
    if (!appRuns()) return;
    if (trackedKey(key)) runner.held[static_cast<std::size_t>(key)] = true;
    runner.app->keyPressed(key);
    if (key == OF_KEY_ESC) runner.quitRequested = true;
}

void keyReleased(int key) {
    if (!appRuns()) return;
    if (trackedKey(key)) runner.held[static_cast<std::size_t>(key)] = false;
    runner.app->keyReleased(key);
}

void focusLost() {
    for (int key = 0; key < static_cast<int>(runner.held.size()); ++key)
        if (runner.held[static_cast<std::size_t>(key)]) keyReleased(key);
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

void displayUnusable(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(1);
}

}  // namespace ofkit::frame

void ofSetupOpenGL(ofAppGlutWindow* /*window*/, int w, int h, int mode) {
    ofkit::platform::openWindow(w, h, mode);
    ofkit::drawing::init();
    ofkit::platform::windowSize(runner.width, runner.height);
    warmUpRenderer();
}

void ofStartApp(ofBaseApp* app) { startApp(app, false); }

void ofRunApp(ofBaseApp* app) {
    startApp(app, true);
    ofkit::platform::runLoop();
}

// A quit requested during a bounded run ends the run as it would end ofRunApp's.
void ofRunLoopPasses(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        ofkit::platform::runPass();
        if (runner.app != nullptr && runner.quitRequested) endRun();
    }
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
