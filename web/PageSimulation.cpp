// PageSimulation: the kit's first update (at setup's reading, a step of zero) is not a run's; each
// update after it applies the replay's due keys, steps, is recorded, and ends the replay once due.

#include "PageSimulation.h"

#include "ofKitWeb.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <utility>

namespace {

std::shared_ptr<const RecordedRun>& nextReplay() {
    static std::shared_ptr<const RecordedRun> run;
    return run;
}

const RecordedRun noRun;

SpringSettings& chosenSpring() {
    static SpringSettings spring;
    return spring;
}

EM_JS(void, tellPageReplayEnded, (), {
    if (Module['onReplayEnded']) Module['onReplayEnded']();
});

}  // namespace

PageSimulation::PageSimulation() : replayed(std::exchange(nextReplay(), nullptr)) {
    if (replayed) replayer.emplace(*replayed);
}

void PageSimulation::replayNext(const RecordedRun& run) { nextReplay() = std::make_shared<RecordedRun>(run); }

void PageSimulation::useSpring(const SpringSettings& spring) { chosenSpring() = spring; }

const SpringSettings& PageSimulation::spring() { return chosenSpring(); }

void PageSimulation::setup() {
    Simulation::setup();
    lab.emplace(*this, chosenSpring());
}

void PageSimulation::update() {
    if (!kitUpdateSeen) {
        kitUpdateSeen = true;
        Simulation::update();
        lab->followUpdate();
        return;
    }
    const auto reading = static_cast<std::uint32_t>(ofGetElapsedTimeMillis());
    if (replayer) replayer->applyDue(reading, keyState);
    Simulation::update();
    lab->followUpdate();
    if (!recorder) recorder.emplace(ofkitBenchFrameRate());
    recorder->record(reading, keyState);
    if (replayer && replayer->ended(reading)) {
        replayer.reset();
        // The replay's keys are no learner's: none stays held once the learner steers again.
        keyState = KeyState{};
        ofkitBenchSetPaused(1);
        tellPageReplayEnded();
    }
}

void PageSimulation::keyPressed(int key) {
    if (!replaying()) Simulation::keyPressed(key);
}

void PageSimulation::keyReleased(int key) {
    if (!replaying()) Simulation::keyReleased(key);
}

const RecordedRun& PageSimulation::run() const {
    if (recorder) return recorder->run();
    return replayed ? *replayed : noRun;
}

const RecordedRun& PageSimulation::replayable() const { return replayed ? *replayed : run(); }
