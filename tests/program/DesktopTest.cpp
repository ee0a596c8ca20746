// The real program on a desktop: a private Xvfb with a window manager (openbox) and a second
// window (the test's own), keys from xdotool, processor time from /proc. What a person at a desktop
// does within minutes: hold a key and move the focus elsewhere, minimise the window, leave it
// minimised for a while.

#include "support/ChildProcess.h"
#include "support/Framebuffer.h"
#include "support/ShipView.h"
#include "support/WorldView.h"
#include "support/Xdotool.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that its headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr double pi = 3.141592653589793;

bool isViewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A second top-level window for the focus to move to, shown by the window manager. A window
// manager that is still starting up can lose a map request (openbox announces itself on the
// root window before it handles them): the request is made again until the window is shown.
Window openOtherWindow(Display* display) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 80, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    XClassHint classHint{const_cast<char*>("otherwindow"), const_cast<char*>("OtherWindow")};
    XSetClassHint(display, window, &classHint);
    XStoreName(display, window, "another window");
    for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
        XMapWindow(display, window);
        XFlush(display);
        for (const auto retry = Clock::now() + 3s; Clock::now() < retry; std::this_thread::sleep_for(50ms))
            if (isViewable(display, window)) return window;
    }
    XDestroyWindow(display, window);
    return 0;
}

// Processor time of every thread of a process so far, from the scheduler's own count.
std::chrono::nanoseconds processorTime(pid_t pid) {
    std::chrono::nanoseconds total{0};
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) return total;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        long long running = 0;
        if (schedstat >> running) total += std::chrono::nanoseconds(running);
    }
    closedir(directory);
    return total;
}

class DesktopTest : public testing::Test {
protected:
    void SetUp() override {
        // A window being minimised or restored cannot be read for a moment: that is a miss, not
        // the end of the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        otherWindow = openOtherWindow(display);
        ASSERT_NE(otherWindow, 0u) << "the window manager did not show the second window";
        program = ChildProcess({SHIPDRIFT_PROGRAM});
        ASSERT_TRUE(program.running());
        window = findWindow("shipdrift", program);
        ASSERT_NE(window, 0u) << "the program's window did not appear" << (program.running() ? "" : " (it has ended)");
        activate(window);
    }

    void TearDown() override {
        program.kill();
        if (display) XCloseDisplay(display);
    }

    void activate(unsigned long target) { xdotool("windowactivate --sync " + std::to_string(target)); }

    // The red ship as the window shows it now, in world units from the origin.
    struct Seen {
        bool found = false;
        double x = 0.0, y = 0.0, heading = 0.0;
    };
    Seen look() {
        if (!isViewable(display, window)) return {};
        Frame frame;
        try {
            frame = readWindow(display, window);
        } catch (const std::runtime_error&) {
            return {};  // unmapped between the two requests
        }
        const ShipView ship = redShip(frame);
        if (ship.pixels < 100) return {};
        const WindowPoint origin = windowPointOf(0.0, 0.0, frame);
        const double pixelsPerUnit = frame.width / 10.0;
        return {true, (ship.x - origin.x) / pixelsPerUnit, (origin.y - ship.y) / pixelsPerUnit, ship.heading};
    }

    // Up held raises the ship towards the spring's new rest point, one unit up.
    void holdUpUntilTheShipRises() {
        xdotool("keydown Up");
        for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
            const Seen ship = look();
            if (ship.found && ship.y > 0.3) return;
        }
        FAIL() << "the ship did not rise while Up was held";
    }

    // Whether the ship comes to rest at the origin: within 0.3 units at every look for a second.
    // A ship still thrusting swings about its rest point one unit up and never stays there.
    bool comesToRestAtTheOrigin() {
        std::optional<Clock::time_point> nearSince;
        for (const auto deadline = Clock::now() + 15s; Clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            const Seen ship = look();
            const bool near = ship.found && std::hypot(ship.x, ship.y) < 0.3;
            if (!near) nearSince.reset();
            else if (!nearSince) nearSince = Clock::now();
            else if (Clock::now() - *nearSince > 1s) return true;
        }
        return false;
    }

    Display* display = nullptr;
    ChildProcess program;
    unsigned long window = 0;
    unsigned long otherWindow = 0;
};

TEST_F(DesktopTest, TheWindowIsKnownByItsClass) {
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(display, window, &hint));
    EXPECT_STREQ(hint.res_name, "shipdrift");
    EXPECT_STREQ(hint.res_class, "shipdrift");
    XFree(hint.res_name);
    XFree(hint.res_class);
}

TEST_F(DesktopTest, UpReleasedInAnotherWindowStopsTheThrust) {
    holdUpUntilTheShipRises();
    activate(otherWindow);
    xdotool("keyup Up");
    activate(window);
    EXPECT_TRUE(comesToRestAtTheOrigin()) << "the ship kept thrusting after Up was released elsewhere";
}

TEST_F(DesktopTest, UpReleasedWhileMinimisedStopsTheThrust) {
    holdUpUntilTheShipRises();
    xdotool("windowminimize --sync " + std::to_string(window));
    xdotool("keyup Up");
    activate(window);
    EXPECT_TRUE(comesToRestAtTheOrigin()) << "the ship kept thrusting after Up was released while minimised";
}

// Left turns the ship by a fixed angle every frame, many turns a second on an unpaced display.
TEST_F(DesktopTest, LeftReleasedInAnotherWindowStopsTheTurn) {
    xdotool("keydown Left");
    std::this_thread::sleep_for(200ms);
    activate(otherWindow);
    xdotool("keyup Left");
    activate(window);
    std::this_thread::sleep_for(100ms);

    const Seen first = look();
    ASSERT_TRUE(first.found);
    for (int glance = 0; glance < 5; ++glance) {
        std::this_thread::sleep_for(100ms);
        const Seen ship = look();
        ASSERT_TRUE(ship.found);
        EXPECT_NEAR(std::remainder(ship.heading - first.heading, 2 * pi), 0.0, 0.15) << "the ship is still turning";
    }
}

// Minimised, the program draws nothing, so no buffer swap paces its loop. It must neither spin
// nor stall: the time it spends hidden is stepped in short steps, so the ship, let go while
// swinging, has come to rest when the window is back. One step as long as the time hidden
// would have flung both ships far off screen.
TEST_F(DesktopTest, AMinimisedWindowCostsLittleAndTimePassesInShortSteps) {
    holdUpUntilTheShipRises();
    xdotool("keyup Up");
    xdotool("windowminimize --sync " + std::to_string(window));
    std::this_thread::sleep_for(500ms);

    const auto processorBefore = processorTime(program.pid());
    const auto wallBefore = Clock::now();
    std::this_thread::sleep_for(3s);
    const double share = static_cast<double>((processorTime(program.pid()) - processorBefore).count()) /
                         static_cast<double>(std::chrono::nanoseconds(Clock::now() - wallBefore).count());
    EXPECT_LE(share, 0.05) << "processor time while minimised, in cores";
    RecordProperty("minimised_core_share", std::to_string(share));

    std::this_thread::sleep_for(500ms);
    activate(window);
    Seen ship;
    for (const auto deadline = Clock::now() + 3s; !ship.found && Clock::now() < deadline; std::this_thread::sleep_for(20ms))
        ship = look();
    ASSERT_TRUE(ship.found) << "the ship is not in the window after it was restored";
    EXPECT_LT(std::hypot(ship.x, ship.y), 0.4) << "at (" << ship.x << ", " << ship.y << ")";
}

}  // namespace
