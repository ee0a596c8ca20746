// The frame cycle: what the kit does with the app, the same on every platform side.

#include "ofDrawing.h"
#include "ofKit.h"
#include "ofPlatform.h"

#include <array>
#include <cstdlib>

namespace {

struct Runner {
    ofBaseApp* app = nullptr;
    bool ownsApp = false;
    bool exitHandlerRegistered = false;
    bool exiting = false;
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

// A platform's own exit handler may close the window and so report a close once more. exit()
// must not be entered again from there: the nested call would also replace the status that the
// process is already ending with (a failing test binary would end with 0).
void endProcess() {
    if (runner.exiting) return;
    runner.exiting = true;
    std::exit(0);
}

void releaseApp() {
    if (runner.app == nullptr) return;
    ofBaseApp* app = runner.app;
    runner.app = nullptr;
    app->exit();
    if (runner.ownsApp) delete app;
}

void deleteAppAtExit() {
    runner.exiting = true;
    releaseApp();
}

bool trackPointer(int x, int y) {
    if (!runner.firstFrameDrawn) return false;
    runner.app->mouseX = x;
    runner.app->mouseY = y;
    return true;
}

// A renderer's first frame costs far more than the ones after it: a software renderer compiles
// its pipeline on the first draw of each kind, and the first swap sets up the copy to the window
// (up to hundreds of milliseconds). One frame with one of each kind, drawn and shown before the
// app's clock starts, keeps that out of the app's first step. It is cleared to the background
// colour, as every frame is, and leaves the drawing defaults as it found them.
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
    ofkit::drawing::beginFrame(runner.width, runner.height, runner.background);
    ofkit::platform::swapBuffers();
    ofSetColor(255, 255, 255);
    ofFill();
}

// A new app replaces the current one without ending it: that is how a test lets go of an app.
void startApp(ofBaseApp* app, bool ownsApp) {
    runner.app = app;
    runner.ownsApp = ownsApp;
    runner.firstFrameDrawn = false;
    app->mouseX = 0;
    app->mouseY = 0;
    if (!runner.exitHandlerRegistered) {
        std::atexit(deleteAppAtExit);
        runner.exitHandlerRegistered = true;
    }
    ofResetElapsedTimeCounter();
    app->setup();
    app->update();
}

}  // namespace

namespace ofkit::frame {

void display() {
    if (runner.app == nullptr) return;
    // Text queued outside a frame is drawn before the clear, as it would have been at once.
    ofFlushBitmapStrings();
    drawing::beginFrame(runner.width, runner.height, runner.background);
    runner.app->draw();
    drawing::endFrame();
    platform::swapBuffers();
    runner.firstFrameDrawn = true;
}

void idle() {
    if (runner.app == nullptr) return;
    runner.app->update();
    platform::requestRedisplay();
}

void reshape(int width, int height) {
    runner.width = width;
    runner.height = height;
    if (runner.app) runner.app->windowResized(width, height);
}

bool trackedKey(int key) { return key >= 0 && key < static_cast<int>(runner.held.size()); }

void keyPressed(int key) {
    if (trackedKey(key)) runner.held[static_cast<std::size_t>(key)] = true;
    if (runner.app) runner.app->keyPressed(key);
    if (key == OF_KEY_ESC) endProcess();
}

void keyReleased(int key) {
    if (trackedKey(key)) runner.held[static_cast<std::size_t>(key)] = false;
    if (runner.app) runner.app->keyReleased(key);
}

void focusLost() {
    for (int key = 0; key < static_cast<int>(runner.held.size()); ++key)
        if (runner.held[static_cast<std::size_t>(key)]) keyReleased(key);
}

void mouseButton(int button, bool pressed, int x, int y) {
    if (runner.app == nullptr || !trackPointer(x, y)) return;
    if (pressed) {
        runner.heldMouseButton = button;
        runner.app->mousePressed(x, y, button);
    } else {
        runner.app->mouseReleased(x, y, button);
        runner.app->mouseReleased();
    }
}

void mouseMoved(int x, int y, bool buttonHeld) {
    if (runner.app == nullptr || !trackPointer(x, y)) return;
    if (buttonHeld)
        runner.app->mouseDragged(x, y, runner.heldMouseButton);
    else
        runner.app->mouseMoved(x, y);
}

void closeRequested() { endProcess(); }

bool exiting() { return runner.exiting; }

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

void ofRunLoopPasses(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        ofkit::platform::processEvents();
        ofkit::frame::idle();
    }
}

void ofStopApp() { releaseApp(); }

int ofGetWidth() { return runner.width; }

int ofGetHeight() { return runner.height; }

void ofBackground(int r, int g, int b) {
    runner.background[0] = static_cast<float>(r) / 255.0f;
    runner.background[1] = static_cast<float>(g) / 255.0f;
    runner.background[2] = static_cast<float>(b) / 255.0f;
}

void ofSetVerticalSync(bool sync) { ofkit::platform::setSwapInterval(sync ? 1 : 0); }
