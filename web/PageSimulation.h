#pragma once

#include "Experiment.h"
#include "RecordedRun.h"
#include "RunRecorder.h"
#include "RunReplayer.h"
#include "Simulation.h"
#include "SpringSettings.h"

#include <memory>
#include <optional>

// The demo as the page runs it: the program's Simulation, whose every run is recorded, and which
// can replay a run instead of taking the learner's keys. A replay takes each key event at the
// first update at or after its time, and pauses the bench once the app's clock reaches the run's
// length; until then the keyboard and the page's buttons do not steer. Beside the program's two
// ships it runs the exact motion and the four-stage RK4 on the spring the page chose
// (Experiment), computed at every update whether the page shows them or not.
class PageSimulation : public Simulation {
public:
    // Replays the run handed to replayNext() before it, if any; otherwise plays the learner's keys.
    PageSimulation();

    // The run the next PageSimulation made replays.
    static void replayNext(const RecordedRun& run);

    // The spring of every PageSimulation made after this: a new experiment, so a new run.
    static void useSpring(const SpringSettings& spring);
    static const SpringSettings& spring();
    // Which of the experiment's two extra ships every PageSimulation draws, under the program's
    // two: the exact one (faint grey) and the four-stage RK4 (amber, crossed).
    static void showShips(bool exact, bool fourStageRk4);

    void setup() override;
    void update() override;
    void draw() override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;

    // Whether a replay is under way (or loaded, before its first update).
    bool replaying() const { return replayer.has_value(); }
    // What this app has recorded; before its first update, the run it is about to replay.
    const RecordedRun& run() const;
    // What Replay plays again: the run this app replays, or else its own.
    const RecordedRun& replayable() const;
    // Whether the run has grown past what a run keeps, and the demo runs on unrecorded.
    bool full() const { return recorder && recorder->full(); }
    // Made at setup(); none before it.
    const Experiment* experiment() const { return lab ? &*lab : nullptr; }

private:
    std::shared_ptr<const RecordedRun> replayed;
    std::optional<RunReplayer> replayer;
    // Made at the first update the run records, at the bench's rate in force then.
    std::optional<RunRecorder> recorder;
    bool kitUpdateSeen = false;
    std::optional<Experiment> lab;
};
