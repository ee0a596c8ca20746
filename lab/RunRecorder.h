#pragma once

#include "KeyState.h"
#include "RecordedRun.h"

#include <cstdint>
#include <string>

// Keeps the run that a learner plays, from the app's start: after each update it is handed the
// app clock's reading and the keys that update saw, and notes each change of a key, the length,
// and at the display's rate the step. Sampling what the update saw makes keyboard and touch
// alike, and a tap shorter than a frame is kept exactly as the update saw it (or not at all).
//
// A run at a fixed rate whose readings leave that rate's pattern (the rate was changed under it)
// goes on as a run at the display's rate, with the steps it has taken so far.
//
// Past RecordedRun's limits the recorder stops growing: full() turns true, fullMessage() says so in one
// line, and the run ends at the last update it kept.
class RunRecorder {
public:
    explicit RunRecorder(int rate);

    // After an update at `reading` ms since the start, which saw `keys`.
    void record(std::uint32_t clockReading, const KeyState& keys);

    const RecordedRun& run() const { return kept; }
    bool full() const { return isFull; }
    static std::string fullMessage();

private:
    void keepSteps();

    RecordedRun kept;
    KeyState seen;
    std::uint64_t updates = 0;
    bool isFull = false;
};
