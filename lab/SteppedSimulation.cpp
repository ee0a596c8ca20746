// SteppedSimulation: Simulation's step to a reading, converted to seconds as the kit's
// ofGetElapsedTimef() converts it. RunTest holds the two bit for bit at every update.

#include "SteppedSimulation.h"

SteppedSimulation::SteppedSimulation(const SpringSettings& spring) {
    simulation.setup();
    // setup() read whatever the kit's clock says; this app's clock starts at 0.
    simulation.lastTime = 0.0f;
    lab.emplace(simulation, spring);
}

void SteppedSimulation::advance(std::uint32_t reading, const KeyState& keys) {
    simulation.keyState = keys;
    // The exact quotient rounded once to float, as the kit's clock gives it.
    simulation.advanceTo(static_cast<float>(static_cast<double>(reading) / 1000.0));
    lab->followUpdate();
}
