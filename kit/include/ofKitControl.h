// ofKitControl — driving the kit from outside, for tests and tools: an app run a given number
// of loop passes at a time, and a clock moved by hand. A program needs none of it; ofKit.h is
// the app's whole interface.

#pragma once

#include "ofKit.h"

#include <cstdint>

// Bounded runs: ofStartApp() does everything ofRunApp() does before it enters the loop
// (including setup() and the first update()); ofRunLoopPasses() then runs `passes` passes of
// the loop and returns. A quit (Escape, the window closed) ends the run and the process as it
// would under ofRunApp(). The kit does not own such an app: it is never deleted by the kit, but
// its exit() still runs at process end, so keep it alive until then, until another app replaces
// it, or until ofStopApp().
void ofStartApp(ofBaseApp* app);
void ofRunLoopPasses(int passes);

// Ends the current app without ending the process: its exit() runs now, the kit forgets it
// (deleting it if it was handed over with ofRunApp), and loop passes do nothing until another
// app starts. The window stays open.
void ofStopApp();

// The app the kit runs now, or nullptr when there is none (before the first, after its end).
ofBaseApp* ofGetAppPtr();

// Replaces the kit's millisecond source (a monotonic system clock) so that a test can drive
// time by hand; nullptr restores the system clock. The source returns any millisecond count
// that never decreases; the kit measures elapsed time from the reading taken at reset.
using ofMillisecondClock = std::uint64_t (*)();
void ofSetMillisecondClock(ofMillisecondClock clock);

// A millisecond source that moves only when its user moves it: set or advance
// ofManualClock::milliseconds while an ofManualClockScope has it installed.
struct ofManualClock {
    static inline std::uint64_t milliseconds = 0;
    static std::uint64_t read() { return milliseconds; }
};

// Installs the manual clock, reading `start`, for its lifetime; the system clock is back after.
class ofManualClockScope {
public:
    explicit ofManualClockScope(std::uint64_t start = 0) {
        ofManualClock::milliseconds = start;
        ofSetMillisecondClock(ofManualClock::read);
    }
    ~ofManualClockScope() { ofSetMillisecondClock(nullptr); }
    ofManualClockScope(const ofManualClockScope&) = delete;
    ofManualClockScope& operator=(const ofManualClockScope&) = delete;
};
