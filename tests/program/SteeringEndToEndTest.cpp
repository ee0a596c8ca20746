// The real program under Xvfb, steered by real key events from xdotool. Frames come as fast as
// the machine draws them and every step is the measured wall-clock time, so nothing here waits
// a fixed time for an effect: it polls the window until the effect shows, with generous limits.

#include "support/BitmapText.h"
#include "support/ChildProcess.h"
#include "support/Framebuffer.h"
#include "support/ShipView.h"
#include "support/WorldView.h"
#include "support/Xdotool.h"

#include "ofKit.h"
#include "ofKitControl.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that its headers use as names.
#include <GL/glx.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr double pi = 3.141592653589793;

// The number a readout row shows, or nothing if the row does not read as its label and a number.
std::optional<double> readoutValue(const Frame& frame, double x, double y, std::uint32_t color, const std::string& label) {
    std::string text = readText(frame, windowPointOf(x, y, frame), color, 32);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.compare(0, label.size(), label) != 0 || text.find('?') != std::string::npos) return std::nullopt;
    return std::stod(text.substr(label.size()));
}

class SteeringEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        // This process's own kit window moves aside, so that it never covers the program's.
        ofStartApp(&ownApp);
        placeKitWindowOnScreen(1100, 0);
        display = glXGetCurrentDisplay();

        // SHIPDRIFT_PROGRAM in the environment steers another build, e.g. Windows' under Wine.
        const char* path = std::getenv("SHIPDRIFT_PROGRAM") ? std::getenv("SHIPDRIFT_PROGRAM") : SHIPDRIFT_PROGRAM;
        program = ChildProcess({path});
        ASSERT_TRUE(program.running());
        window = findProgramWindow();
        ASSERT_NE(window, 0u) << "the program's window did not appear";
        xdotool("windowmove --sync " + std::to_string(window) + " 0 0");
        xdotool("windowfocus --sync " + std::to_string(window));
        xdotool("mousemove --sync 512 384");
    }

    void TearDown() override {
        ofStopApp();
        program.kill();
    }

    unsigned long findProgramWindow() {
        const Window own = glXGetCurrentDrawable();
        // Wine makes and drops windows while it starts: one may be gone by the time it is
        // looked at, which is an X error that must not end this process.
        struct IgnoredXErrors {
            XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
            ~IgnoredXErrors() { XSetErrorHandler(previous); }
        } ignoredXErrors;
        for (const auto deadline = Clock::now() + 20s; Clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
            unsigned long found = 0;
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                // Wine keeps viewable 1 x 1 helper windows of its own on the display.
                if (children[i] != own && XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable && attributes.width > 1)
                    found = children[i];
            }
            if (children) XFree(children);
            XSync(display, False);
            if (found) return found;
        }
        return 0;
    }

    // The first frame, polled every 50 ms for up to `limit`, that satisfies `wanted`.
    template <typename Wanted>
    std::optional<Frame> pollFrames(Wanted wanted, std::chrono::seconds limit) {
        for (const auto deadline = Clock::now() + limit; Clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            Frame frame = readWindow(window);
            if (wanted(frame)) return frame;
        }
        return std::nullopt;
    }

    // Waits until the ship has stayed near the origin, where the spring pulls it, for a second
    // and a half: passing through on its way out does not count.
    std::optional<Frame> settledFrame() {
        auto nearSince = Clock::now();
        bool near = false;
        return pollFrames(
            [&](const Frame& frame) {
                const ShipView ship = redShip(frame);
                const WindowPoint origin = windowPointOf(0.0, 0.0, frame);
                const bool nowNear = ship.pixels > 100 && std::hypot(ship.x - origin.x, ship.y - origin.y) < 15.0;
                if (nowNear && !near) nearSince = Clock::now();
                near = nowNear;
                return near && Clock::now() - nearSince > 1500ms;
            },
            60s);
    }

    ofBaseApp ownApp;
    Display* display = nullptr;
    ChildProcess program;
    unsigned long window = 0;
};

// Holding up thrusts both ships along their heading, straight up at the start: the spring's
// new rest point with a thrust of 10 is one world unit (102 pixels) above the origin.
TEST_F(SteeringEndToEndTest, HoldingUpMovesBothShipsUpAndTheReadoutsFollow) {
    const auto before = settledFrame();
    ASSERT_TRUE(before) << "the ships never settled near the origin";
    const ShipView start = redShip(*before);

    struct Readout {
        double x, y;
        std::uint32_t color;
        const char* label;
    };
    const Readout difference{-1.0, 2.3, black, "Diff Position Y: "};
    const Readout velocities[] = {{-5.0, 2.8, blue, "Euler Velocity Y: "}, {2.8, 2.8, red, "RK4 Velocity Y: "}};
    const auto value = [](const Frame& frame, const Readout& readout) {
        return readoutValue(frame, readout.x, readout.y, readout.color, readout.label);
    };

    // The ship swinging up past its new rest point may cover the difference's row for a while:
    // the frame taken is one where it has risen and every readout reads.
    xdotool("keydown Up");
    const auto raised = pollFrames(
        [&](const Frame& frame) {
            return redShip(frame).y < start.y - 60.0 && value(frame, difference) &&
                   std::all_of(std::begin(velocities), std::end(velocities),
                               [&](const Readout& readout) { return value(frame, readout).has_value(); });
        },
        30s);
    xdotool("keyup Up");
    ASSERT_TRUE(raised) << "the red ship did not rise with its readouts in view";

    // The blue ship is mostly hidden under the red one; it lies where the red one is plus the
    // position difference shown, so its rise is the red one's plus the change of that difference.
    const auto differenceBefore = value(*before, difference);
    ASSERT_TRUE(differenceBefore);
    const double redRise = (start.y - redShip(*raised).y) / (raised->width / 10.0);
    EXPECT_GT(redRise + *value(*raised, difference) - *differenceBefore, 0.4) << "the Euler ship did not rise";

    for (const Readout& readout : velocities) {
        const auto settledValue = value(*before, readout);
        ASSERT_TRUE(settledValue) << readout.label;
        EXPECT_NE(*settledValue, *value(*raised, readout)) << readout.label;
    }
    expectKeysEndItWithStatusZero(program, "Escape");
}

// Taps of the left arrow, each held just long enough to turn the ships visibly but well under
// half a turn however fast frames come (the hold adapts to the turn it gave), so that every
// change of heading between two looks can be told apart from its opposite.
TEST_F(SteeringEndToEndTest, HoldingLeftTurnsTheShipsCounterClockwise) {
    const auto settled = settledFrame();
    ASSERT_TRUE(settled) << "the ships never settled near the origin";
    double heading = redShip(*settled).heading;
    EXPECT_NEAR(heading, pi / 2, 0.15) << "a new ship points up";

    double turned = 0.0;
    int holdMilliseconds = 10;
    for (const auto deadline = Clock::now() + 60s; turned < 1.5 && Clock::now() < deadline;) {
        xdotool("keydown Left sleep " + std::to_string(holdMilliseconds / 1000.0) + " keyup Left");
        std::this_thread::sleep_for(100ms);
        const ShipView ship = redShip(readWindow(window));
        ASSERT_GT(ship.pixels, 100);
        const double step = std::remainder(ship.heading - heading, 2 * pi);
        EXPECT_GT(step, -0.1) << "turned clockwise";
        turned += step;
        heading = ship.heading;
        if (step > 0.6) holdMilliseconds = std::max(holdMilliseconds / 2, 1);
        if (step < 0.1) holdMilliseconds = std::min(holdMilliseconds * 2, 320);
    }
    EXPECT_GE(turned, 1.5) << "the ships did not turn far enough counter-clockwise";
    expectKeysEndItWithStatusZero(program, "Escape");
}

}  // namespace
