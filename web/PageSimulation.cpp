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

struct ShownShips {
    bool exact = false;
    bool fourStageRk4 = false;
};

ShownShips& shownShips() {
    static ShownShips shown;
    return shown;
}

// Faint on the white background, under the program's ships; the grey leans a little to blue, so
// that no blend of the frame's white, black, blue and red is it. The four-stage RK4 in an amber
// that readers who tell red from green poorly still tell from red, with a cross that tells it
// apart without colour.
constexpr int exactColor = 0xB0B4B8;
constexpr int fourStageColor = 0xE69F00;
constexpr float crossHalfWidth = 0.05f;  // world units

// A ship of the experiment drawn as the program draws its own: by SpaceShip::draw, of a stand-in
// at the ship's position with the heading all ships share.
void drawShip(const Experiment::Point& at, float heading, int color) {
    SpaceShip standIn(false);
    standIn.state.position = ofPoint(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f);
    standIn.heading = heading;
    standIn.color = color;
    standIn.draw();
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

void PageSimulation::showShips(bool exact, bool fourStageRk4) { shownShips() = {exact, fourStageRk4}; }

void PageSimulation::setup() {
    Simulation::setup();
    lab.emplace(*this, chosenSpring());
}

void PageSimulation::update() {
    const bool runsUpdate = std::exchange(kitUpdateSeen, true);
    const auto reading = static_cast<std::uint32_t>(ofGetElapsedTimeMillis());
    if (runsUpdate && replayer) replayer->applyDue(reading, keyState);
    Simulation::update();
    lab->followUpdate();
    if (!runsUpdate) return;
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

void PageSimulation::draw() {
    const ShownShips shown = shownShips();
    if (shown.exact || shown.fourStageRk4) {
        // In the world view that Simulation::draw enters after this, from the kit's pixel frame.
        ofPushMatrix();
        enterWorldView();
        const float heading = rk4Ship->heading;
        if (shown.exact) drawShip(lab->motion(Experiment::Ship::exact).position, heading, exactColor);
        if (shown.fourStageRk4) {
            const Experiment::Point at = lab->motion(Experiment::Ship::fourStageRk4).position;
            drawShip(at, heading, fourStageColor);
            const auto x = static_cast<float>(at.x), y = static_cast<float>(at.y);
            ofSetColor(0x000000);
            ofLine(x - crossHalfWidth, y - crossHalfWidth, x + crossHalfWidth, y + crossHalfWidth);
            ofLine(x - crossHalfWidth, y + crossHalfWidth, x + crossHalfWidth, y - crossHalfWidth);
        }
        ofPopMatrix();
    }
    Simulation::draw();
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
