#pragma once

#include "KeyState.h"
#include "Simulation.h"

#include <cstdint>

// A Simulation of its own, advanced to clock readings handed to it rather than read from the
// kit's clock, which belongs to the app that a page runs beside it. Each advance is the step
// that Simulation::update() takes at that reading with those keys held.
class SteppedSimulation {
public:
    // Set up as the kit sets up an app, with its clock at 0.
    SteppedSimulation();

    void advance(std::uint32_t reading, const KeyState& keys);
    const Simulation& app() const { return simulation; }

private:
    Simulation simulation;
};
