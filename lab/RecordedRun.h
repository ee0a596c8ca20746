#pragma once

#include "KeyState.h"

#include <cstdint>
#include <vector>

// The three steering keys a run records, in the order of KeyState's flags.
enum class RunKey : std::uint8_t { left, right, up };

// One press or release of a steering key, at the app clock's reading (whole milliseconds since
// the run's start) of the first update that saw it.
struct KeyEvent {
    std::uint32_t time;
    RunKey key;
    bool pressed;
};

// A run of the demo as a learner played it: the frame rate in force, the key events in time
// order, and the run's length, the clock reading of its last update. Its updates are those after
// the kit's first, which reads the same clock as setup and so takes a step of zero.
//
// At a fixed rate the n-th update reads floor(n * 1000 / rate) ms, so the readings need not be
// kept. At the display's own rate (displayRate) each update's step is kept instead, in steps;
// the readings are their running sums and the length is the last of them.
struct RecordedRun {
    static constexpr int displayRate = 0;
    static constexpr int fixedRates[] = {15, 30, 60, 144};
    // The longest run kept or read: an hour of the app's clock, twice the half hour at 144 frames
    // per second that a run must hold; at the display's rate at most 2^20 updates (an hour at
    // 291 Hz), and at most 2^17 key events (36 a second for an hour).
    static constexpr std::uint32_t longestLength = 60 * 60 * 1000;
    static constexpr std::size_t mostSteps = std::size_t{1} << 20;
    static constexpr std::size_t mostEvents = std::size_t{1} << 17;

    int rate = displayRate;
    std::vector<KeyEvent> events;
    std::uint32_t length = 0;
    std::vector<std::uint32_t> steps;  // at the display's rate only, one per update

    // A rate a run can have: the display's own or one of the fixed rates.
    static bool knownRate(int rate);
    // The clock reading of the n-th update (n >= 1) at a fixed rate.
    static std::uint32_t fixedReading(int rate, std::uint64_t n);

    bool operator==(const RecordedRun& other) const;
};

// Sets or clears `key`'s flag in `keys`.
void setKey(KeyState& keys, RunKey key, bool held);
bool keyHeld(const KeyState& keys, RunKey key);
