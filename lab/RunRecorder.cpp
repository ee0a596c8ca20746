// RunRecorder: each update's reading against the previous one, each key against the last state
// seen; at a fixed rate the readings are checked against the rate's pattern rather than kept.

#include "RunRecorder.h"

#include <algorithm>

RunRecorder::RunRecorder(int rate) { kept.rate = rate; }

void RunRecorder::record(std::uint32_t clockReading, const KeyState& keys) {
    if (isFull) return;
    // The app's clock never goes back; were it to, the update would count as a step of zero.
    const std::uint32_t reading = std::max(clockReading, kept.length);
    if (kept.rate != RecordedRun::displayRate && reading != RecordedRun::fixedReading(kept.rate, updates + 1))
        keepSteps();

    std::size_t changes = 0;
    for (const RunKey key : {RunKey::left, RunKey::right, RunKey::up})
        changes += keyHeld(keys, key) != keyHeld(seen, key);
    const bool keepsSteps = kept.rate == RecordedRun::displayRate;
    if (reading > RecordedRun::longestLength || kept.events.size() + changes > RecordedRun::mostEvents ||
        (keepsSteps && kept.steps.size() >= RecordedRun::mostSteps)) {
        isFull = true;
        return;
    }

    ++updates;
    if (keepsSteps) kept.steps.push_back(reading - kept.length);
    for (const RunKey key : {RunKey::left, RunKey::right, RunKey::up}) {
        const bool held = keyHeld(keys, key);
        if (held != keyHeld(seen, key)) kept.events.push_back({reading, key, held});
    }
    seen = keys;
    kept.length = reading;
}

void RunRecorder::keepSteps() {
    std::uint32_t previous = 0;
    for (std::uint64_t n = 1; n <= updates; ++n) {
        const std::uint32_t reading = RecordedRun::fixedReading(kept.rate, n);
        kept.steps.push_back(reading - previous);
        previous = reading;
    }
    kept.rate = RecordedRun::displayRate;
}

std::string RunRecorder::fullMessage() {
    return "This run has reached the longest kept (an hour, 1048576 updates or 131072 key presses and releases): "
           "it ends at its last update kept, and the demo runs on.";
}
