// Turns bytes into a stream of events for the real Simulation in the real kit window: key presses
// and releases of any code, clock steps from 0 to far beyond what a float second can resolve,
// updates, passes of the kit's loop (a frame, then an update) and window resizes. After every event it checks what must hold whatever the
// input: the force accumulators are empty after an update, a ship turns by exactly 0.04 per held
// turn key (up to the float rounding of the store), the key flags follow the arrows alone, no
// frame raises an OpenGL error, and a twin Simulation that is fed the same keys and updates but
// never drawn nor resized stays identical to the bit.
//
// Runs inside a display (scripts/lib/with-xvfb.sh): GLUT allows one window per process, opened once.

#include "FloatBits.h"
#include "GlCheckedSimulation.h"
#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int defaultWidth = 1024;
constexpr int defaultHeight = 768;
// Large enough for windows tens of thousands of pixels wide or tall, small enough that a frame
// stays cheap for the software renderer.
constexpr long maxWindowPixels = 4L << 20;
// The clock saturates here instead of wrapping, since a millisecond source must never go back.
constexpr std::uint64_t maxClockMillis = std::uint64_t{1} << 62;

// The two Simulations of the input being run.
std::unique_ptr<GlCheckedSimulation> drawn;
std::unique_ptr<Simulation> twin;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

bool sameBits(const ofPoint& a, const ofPoint& b) {
    return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) && bitsOf(a.z) == bitsOf(b.z);
}

bool sameBits(const SpaceShip& a, const SpaceShip& b) {
    return sameBits(a.state.position, b.state.position) && sameBits(a.state.velocity, b.state.velocity) &&
           sameBits(a.springForce, b.springForce) && sameBits(a.force, b.force) &&
           bitsOf(a.heading) == bitsOf(b.heading) && bitsOf(a.mass) == bitsOf(b.mass) &&
           a.useEuler == b.useEuler;
}

bool sameFlags(const KeyState& a, const KeyState& b) {
    return a.left == b.left && a.right == b.right && a.up == b.up;
}

void checkTwins() {
    if (!sameBits(*drawn->eulerShip, *twin->eulerShip)) fail("Euler twins differ");
    if (!sameBits(*drawn->rk4Ship, *twin->rk4Ship)) fail("RK4 twins differ");
    if (bitsOf(drawn->lastTime) != bitsOf(twin->lastTime)) fail("twins read different clocks");
    if (drawn->glErrors != 0) fail("a frame raised an OpenGL error");
}

void pumpWindowEvents() {
    glutMainLoopEvent();
    // A round trip to the server, so that what it answers to our requests is there to handle.
    XSync(glXGetCurrentDisplay(), False);
    glutMainLoopEvent();
}

void resizeWindow(int width, int height) {
    if (ofGetWidth() == width && ofGetHeight() == height) return;
    glutReshapeWindow(width, height);
    for (int attempt = 0; attempt < 50; ++attempt) {
        pumpWindowEvents();
        if (ofGetWidth() == width && ofGetHeight() == height) return;
    }
    fail("the window never reported the size it was given");
}

// One pass of the kit's loop: the frame (unless the window is covered), then an update, which
// the twin takes too.
void runPass() {
    ofRunLoopPasses(1);
    twin->update();
}

// GLUT draws only a window that the server has shown, which takes a round trip or two at first.
void showFirstFrame() {
    for (int attempt = 0; attempt < 50 && drawn->frames == 0; ++attempt) {
        pumpWindowEvents();
        runPass();
    }
    if (drawn->frames == 0) fail("the window never showed a frame");
}

// Left-or-right turn expected from held flags: +0.04 for left, -0.04 for right, both cancel.
void checkShipUpdate(const SpaceShip& ship, float headingBefore, const KeyState& held) {
    if (ship.force.x != 0.0f || ship.force.y != 0.0f || ship.force.z != 0.0f) fail("force left over after an update");
    const int turns = int(held.left) + int(held.right);
    const double expected = 0.04 * (int(held.left) - int(held.right));
    const double change = double(ship.heading) - double(headingBefore);
    // Each turn rounds its double sum to float once: at most half a unit in the last place.
    const double magnitude = std::max(std::fabs(double(headingBefore)), std::fabs(double(ship.heading))) + 0.08;
    const double rounding = turns * FLT_EPSILON * magnitude;
    if (!(std::fabs(change - expected) <= rounding)) fail("heading turned by other than 0.04 per held turn key");
}

// An update on its own, or one in a pass of the kit's loop after its frame.
void updateBoth(const KeyState& held, bool inPass) {
    const float eulerHeading = drawn->eulerShip->heading;
    const float rk4Heading = drawn->rk4Ship->heading;
    const long framesBefore = drawn->frames;
    if (inPass) {
        runPass();
    } else {
        drawn->update();
        twin->update();
    }
    checkShipUpdate(*drawn->eulerShip, eulerHeading, held);
    checkShipUpdate(*drawn->rk4Ship, rk4Heading, held);
    if (bitsOf(drawn->lastTime) != bitsOf(ofGetElapsedTimef())) fail("update did not keep the clock reading");
    // The X server reports a window one pixel thin as fully covered, and the kit draws no covered
    // window; every other size must show exactly one frame in a pass.
    const bool covered = ofGetWidth() == 1 || ofGetHeight() == 1;
    const long drawnFrames = drawn->frames - framesBefore;
    if (inPass && (drawnFrames > 1 || (drawnFrames == 0 && !covered))) fail("a pass did not draw exactly one frame");
}

int keyCode(FuzzedDataProvider& input) {
    // Arrows half the time, so that the flags change often; otherwise any code at all.
    static constexpr int arrows[] = {OF_KEY_LEFT, OF_KEY_UP, OF_KEY_RIGHT};
    if (input.ConsumeBool()) return input.PickValueInArray(arrows);
    return input.ConsumeIntegral<int>();
}

void applyKey(int key, bool held, KeyState& expected) {
    if (held) {
        drawn->keyPressed(key);
        twin->keyPressed(key);
    } else {
        drawn->keyReleased(key);
        twin->keyReleased(key);
    }
    if (key == OF_KEY_LEFT) expected.left = held;
    if (key == OF_KEY_RIGHT) expected.right = held;
    if (key == OF_KEY_UP) expected.up = held;
    if (!sameFlags(drawn->keyState, expected) || !sameFlags(twin->keyState, expected))
        fail("key flags do not follow the arrow keys");
}

std::uint64_t clockStep(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: return 0;
        case 1: return input.ConsumeIntegralInRange<std::uint64_t>(1, 100);  // ordinary frames
        case 2: return input.ConsumeIntegral<std::uint32_t>();               // stalls of up to 7 weeks
        default: return input.ConsumeIntegralInRange<std::uint64_t>(0, std::uint64_t{1} << 50);
    }
}

int windowSide(FuzzedDataProvider& input) {
    static constexpr int notable[] = {1, 2, 3, 767, 768, 1023, 1024, 1025, 4096, 16384};
    if (input.ConsumeBool()) return input.PickValueInArray(notable);
    return input.ConsumeIntegralInRange(1, 16384);
}

enum class Event { press, release, clockStep, update, draw, resize, kMaxValue = resize };

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, defaultWidth, defaultHeight, OF_WINDOW);
    ofSetMillisecondClock(ofManualClock::read);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ofManualClock::milliseconds = 0;
    resizeWindow(defaultWidth, defaultHeight);
    drawn = std::make_unique<GlCheckedSimulation>();
    twin = std::make_unique<Simulation>();
    ofStartApp(drawn.get());
    twin->setup();
    twin->update();
    showFirstFrame();
    checkTwins();

    KeyState held;
    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeEnum<Event>()) {
            case Event::press: applyKey(keyCode(input), true, held); break;
            case Event::release: applyKey(keyCode(input), false, held); break;
            case Event::clockStep:
                ofManualClock::milliseconds = std::min(ofManualClock::milliseconds + clockStep(input), maxClockMillis);
                break;
            case Event::update: updateBoth(held, false); break;
            case Event::draw: updateBoth(held, true); break;
            case Event::resize: {
                const int width = windowSide(input);
                const int height = static_cast<int>(std::min<long>(windowSide(input), maxWindowPixels / width));
                resizeWindow(width, height);
                break;
            }
        }
        checkTwins();
    }
    ofStopApp();
    drawn.reset();
    twin.reset();
    return 0;
}
