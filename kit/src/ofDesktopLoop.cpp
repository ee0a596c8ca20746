// The loop of a platform whose process owns its loop (every one but a web page's): the core's
// passes, one after another, until one says the run is over. Such a window shows its frames'
// text in the frames alone, and the app's clock starting is no news to it.

#include "ofPlatform.h"

void ofkit::platform::repeatPasses(bool (*pass)()) {
    while (pass()) {}
    frame::loopEnded();
}

void ofkit::platform::clockStarted() {}

void ofkit::platform::showFrameText(const drawing::FrameText& /*text*/) {}
