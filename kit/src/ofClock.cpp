#include "ofKit.h"

#include <chrono>

namespace {

std::uint64_t systemMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ofMillisecondClock millisecondSource = systemMilliseconds;
std::uint64_t resetReading = systemMilliseconds();

}  // namespace

void ofSetMillisecondClock(ofMillisecondClock clock) {
    millisecondSource = clock ? clock : systemMilliseconds;
    resetReading = millisecondSource();
}

void ofResetElapsedTimeCounter() { resetReading = millisecondSource(); }

std::uint64_t ofGetElapsedTimeMillis() { return millisecondSource() - resetReading; }

float ofGetElapsedTimef() {
    // The exact quotient rounded once to float; a double quotient of an integer below 2^53 by
    // 1000 rounds to float the same way as the exact one.
    return static_cast<float>(static_cast<double>(ofGetElapsedTimeMillis()) / 1000.0);
}
