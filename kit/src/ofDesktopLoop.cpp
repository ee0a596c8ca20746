// The loop of a platform whose process owns its loop (every one but a web page's): the core's
// passes, one after another, until one says the run is over.

#include "ofPlatform.h"

void ofkit::platform::repeatPasses(bool (*pass)()) {
    while (pass()) {}
    frame::loopEnded();
}
