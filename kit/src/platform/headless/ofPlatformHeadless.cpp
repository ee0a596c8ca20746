// Headless platform side: no window and no events. The frame cycle still runs, so a tool can
// drive an app's setup() and update() on the kit's clock without a display. It is also the
// smallest whole platform side: docs/kit.md starts from it to add one.

#include "ofPlatform.h"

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
        runPass();
        if (!frame::running()) frame::loopEnded();
    }
}

void runPass() {
    if (redisplayRequested) {
        redisplayRequested = false;
        frame::display();  // nothing to show it on
    }
    redisplayRequested = frame::idle();
}

void swapBuffers() {}

void setSwapInterval(int /*interval*/) {}

}  // namespace ofkit::platform
