// Headless platform side: no window and no events. The core's loop still runs, so a tool can
// drive an app's setup() and update() on the kit's clock without a display. It is also the
// smallest whole platform side: docs/kit.md starts from it to add one.

#include "ofPlatform.h"

namespace {

int windowWidth = 0;
int windowHeight = 0;

}  // namespace

namespace ofkit::platform {

void openWindow(int width, int height, int /*mode*/) {
    windowWidth = width;
    windowHeight = height;
}

void windowSize(int& width, int& height) {
    width = windowWidth;
    height = windowHeight;
}

std::string programName() { return "ofkit"; }

void pollEvents() {}

void waitForEvents(int /*milliseconds*/) {}

// Always: every frame is shown, on nothing, and the loop never waits.
bool windowVisible() { return true; }

void showFrame() {}

void setSwapInterval(int /*interval*/) {}

}  // namespace ofkit::platform
