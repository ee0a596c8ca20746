#pragma once

#include "Experiment.h"
#include "KeyState.h"
#include "Simulation.h"
#include "SpringSettings.h"

#include <cstdint>
#include <optional>

// A Simulation of its own, advanced to clock readings handed to it rather than read from the
// kit's clock, which belongs to the app that a page runs beside it. Each advance is the step
// that Simulation::update() takes at that reading with those keys held, followed by the
// Experiment on it, on the spring given.
class SteppedSimulation {
public:
    // Set up as the kit sets up an app, with its clock at 0.
    explicit SteppedSimulation(const SpringSettings& spring = {});

    void advance(std::uint32_t reading, const KeyState& keys);
    const Simulation& app() const { return simulation; }
    const Experiment& experiment() const { return *lab; }

private:
    Simulation simulation;
    std::optional<Experiment> lab;  // made once the Simulation is set up
};
