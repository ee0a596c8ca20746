// RunUpdates: the readings of the rate in force or the run's steps, with the keys applied by a
// RunReplayer before each update, as the page applies them to its app.

#include "RunUpdates.h"

#include "RunRecorder.h"

RunUpdates::RunUpdates(const RecordedRun& run, int rate) : run(run), rate(rate), replayer(run) {}

bool RunUpdates::next() {
    if (rate == RecordedRun::displayRate) {
        if (taken >= run.steps.size()) return false;
        latest += run.steps[taken];
    } else {
        if (replayer.ended(latest)) return false;
        latest = RecordedRun::fixedReading(rate, taken + 1);
    }
    ++taken;
    replayer.applyDue(latest, seen);
    return true;
}

RecordedRun RunUpdates::replay(const RecordedRun& run, int rate) {
    RunRecorder recorder(rate);
    for (RunUpdates updates(run, rate); updates.next();) recorder.record(updates.reading(), updates.keys());
    return recorder.run();
}
