// The app's clock: the source's reading less the one taken at reset, less the time spent paused.
// The source is the platform's monotonic clock (platform::monotonicMilliseconds), or whatever a
// test installs; a platform that offers the bench has it read through the bench
// (ofFrameBench.h).

#include "ofFrameBench.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "ofPlatform.h"

namespace {

ofMillisecondClock millisecondSource = ofkit::platform::monotonicMilliseconds;
ofkit::FrameBench* bench = nullptr;
std::uint64_t resetReading = ofkit::platform::monotonicMilliseconds();
bool paused = false;
std::uint64_t pauseReading = 0;

std::uint64_t source() {
    const std::uint64_t now = millisecondSource();
    return bench ? bench->milliseconds(static_cast<double>(now)) : now;
}

// The source's reading, held still while the clock is paused.
std::uint64_t reading() { return paused ? pauseReading : source(); }

}  // namespace

void ofSetMillisecondClock(ofMillisecondClock clock) {
    millisecondSource = clock ? clock : ofkit::platform::monotonicMilliseconds;
    paused = false;
    resetReading = source();
}

void ofResetElapsedTimeCounter() { resetReading = reading(); }

std::uint64_t ofGetElapsedTimeMillis() { return reading() - resetReading; }

std::uint64_t ofkit::clock::sourceMilliseconds() { return millisecondSource(); }

void ofkit::clock::readThrough(FrameBench* frameBench) { bench = frameBench; }

void ofkit::clock::pause() {
    if (paused) return;
    pauseReading = source();
    paused = true;
}

void ofkit::clock::resume() {
    if (!paused) return;
    paused = false;
    resetReading += source() - pauseReading;
}

float ofGetElapsedTimef() {
    // The exact quotient rounded once to float; a double quotient of an integer below 2^53 by
    // 1000 rounds to float the same way as the exact one.
    return static_cast<float>(static_cast<double>(ofGetElapsedTimeMillis()) / 1000.0);
}
