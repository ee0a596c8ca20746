// Headless platform side: no window and no events. The frame cycle still runs, so a tool can
// drive an app's setup() and update() on the kit's clock without a display.

#include "ofPlatform.h"

#include <cstdlib>

namespace {

int windowWidth = 0;
int windowHeight = 0;
bool redisplayRequested = false;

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

void runLoop() {
    for (;;) {
        processEvents();
        frame::idle();
    }
}

void processEvents() {
    if (!redisplayRequested) return;
    redisplayRequested = false;
    frame::display();
}

void requestRedisplay() { redisplayRequested = true; }

void swapBuffers() {}

void setSwapInterval(int /*interval*/) {}

}  // namespace ofkit::platform
