#pragma once

#include "KeyState.h"
#include "RecordedRun.h"
#include "RunReplayer.h"

#include <cstddef>
#include <cstdint>

// The updates a replay of a run takes at a frame rate, each with its clock reading and the keys
// it sees: at a fixed rate the rate's readings until the run's length is reached; at the
// display's rate the run's own recorded steps (a run without them takes no update).
class RunUpdates {
public:
    RunUpdates(const RecordedRun& run, int rate);

    // Moves on to the next update; false once the replay has ended.
    bool next();
    std::uint32_t reading() const { return latest; }
    const KeyState& keys() const { return seen; }

    // The run that a replay of `run` at `rate` records: at the run's own rate, the run itself.
    static RecordedRun replay(const RecordedRun& run, int rate);

private:
    const RecordedRun& run;
    const int rate;
    RunReplayer replayer;
    KeyState seen;
    std::uint64_t taken = 0;
    std::uint32_t latest = 0;
};
