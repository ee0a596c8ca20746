#pragma once

#include "ofKit.h"

#include <cstdint>

// A millisecond source for the kit's clock that moves only when a test moves it:
// ofSetMillisecondClock(ManualClock::read), then set or advance ManualClock::milliseconds.
struct ManualClock {
    static inline std::uint64_t milliseconds = 0;
    static std::uint64_t read() { return milliseconds; }
};
