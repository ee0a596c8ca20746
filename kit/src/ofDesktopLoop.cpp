// The loop of a platform whose process owns its loop (every one but a web page's): the core's
// passes, one after another, until one says the run is over. Such a window shows its frames'
// text in the frames alone, and the app's clock starting is no news to it; its clock is the C++
// monotonic clock, and its errors go to stderr.

#include "ofPlatform.h"

#include <chrono>
#include <cstdio>

void ofkit::platform::repeatPasses(bool (*pass)()) {
    while (pass()) {}
    frame::loopEnded();
}

void ofkit::platform::clockStarted() {}

void ofkit::platform::showFrameText(const drawing::FrameText& /*text*/) {}

std::uint64_t ofkit::platform::monotonicMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void ofkit::platform::writeErrorLine(const std::string& line) { std::fputs((line + "\n").c_str(), stderr); }
