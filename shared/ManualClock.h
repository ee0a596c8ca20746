#pragma once

#include "ofKitControl.h"

#include <cstdint>

// A millisecond source for the kit's clock that moves only when a test moves it: set or advance
// ManualClock::milliseconds while a ManualClockScope has it installed.
struct ManualClock {
    static inline std::uint64_t milliseconds = 0;
    static std::uint64_t read() { return milliseconds; }
};

// Installs the manual clock, reading `start`, for its lifetime; the system clock is back after.
class ManualClockScope {
public:
    explicit ManualClockScope(std::uint64_t start = 0) {
        ManualClock::milliseconds = start;
        ofSetMillisecondClock(ManualClock::read);
    }
    ~ManualClockScope() { ofSetMillisecondClock(nullptr); }
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;
};
