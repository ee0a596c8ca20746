// The bench on a page: offered to the page's user, and its exports to the page (ofKitWeb.h), all
// of them. Each hands the page's setting to the core's bench (ofFrameBench.h), or Reset's fresh
// app to the core, and wakes a resting loop, which takes it at the next frame. Once the demo has
// ended they do nothing.

#include "ofFrameBench.h"
#include "ofKitWeb.h"
#include "ofPlatform.h"

#include <emscripten/emscripten.h>

#include <memory>

extern "C" void ofkitWakeFrames();  // ofWebFrames.js

namespace {

template <typename Change>
void handOn(Change change) {
    if (!ofkit::frame::running()) return;
    change();
    ofkit::frame::woken();
    ofkitWakeFrames();
}

}  // namespace

// Called as the window opens; it also links these exports into every web program.
void offerWebBench() { ofkit::frame::offerBench(true); }

// A program that offers no Reset (a test page's) has this one: Reset does nothing.
__attribute__((weak)) std::unique_ptr<ofBaseApp> ofkitWebFreshApp() { return nullptr; }

int ofkitBenchFrameRate() { return ofkit::frame::bench().frameRate(); }

extern "C" {

EMSCRIPTEN_KEEPALIVE void ofkitBenchSetFrameRate(int framesPerSecond) {
    handOn([=] { ofkit::frame::bench().setFrameRate(framesPerSecond); });
}

EMSCRIPTEN_KEEPALIVE void ofkitBenchSetSlowdown(int factor) {
    handOn([=] { ofkit::frame::bench().setSlowdown(factor); });
}

EMSCRIPTEN_KEEPALIVE void ofkitBenchSetPaused(int paused) {
    handOn([=] { ofkit::frame::bench().setPaused(paused != 0); });
}

EMSCRIPTEN_KEEPALIVE void ofkitBenchStep() {
    handOn([] { ofkit::frame::bench().step(); });
}

EMSCRIPTEN_KEEPALIVE void ofkitBenchReset() {
    handOn([] {
        if (std::unique_ptr<ofBaseApp> app = ofkitWebFreshApp()) ofkit::frame::restartWith(std::move(app));
    });
}
}
