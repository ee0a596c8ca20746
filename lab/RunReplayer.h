#pragma once

#include "KeyState.h"
#include "RecordedRun.h"

#include <cstddef>
#include <cstdint>

// Plays a run's keys again: a key event recorded at time t takes effect at the first update
// whose clock reading is at or after t, and the replay ends once the app's clock has reached the
// run's length. Before each update, hand it that update's reading and the app's keys.
class RunReplayer {
public:
    explicit RunReplayer(const RecordedRun& run) : run(run) {}

    // Before the update at `reading`: the events due by then, applied to `keys`.
    void applyDue(std::uint32_t reading, KeyState& keys);
    // Whether the replay has ended, with the app's latest update at `reading` (0 before any).
    bool ended(std::uint32_t reading) const { return reading >= run.length; }

private:
    const RecordedRun& run;
    std::size_t next = 0;
};
