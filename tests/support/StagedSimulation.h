#pragma once

#include "Simulation.h"
#include "ofKitControl.h"

#include <cstdint>
#include <memory>

// The real Simulation, started by the kit on a test clock that stands still until the test
// moves it: loop passes then take steps of zero length, so a staged state stays as it was
// put, and a driven run gives the same frames every time.
class StagedSimulation {
public:
    StagedSimulation();
    ~StagedSimulation();
    StagedSimulation(const StagedSimulation&) = delete;
    StagedSimulation& operator=(const StagedSimulation&) = delete;

    Simulation& app() { return *simulation; }
    SpaceShip& euler() { return *simulation->eulerShip; }
    SpaceShip& rk4() { return *simulation->rk4Ship; }

    // Runs `frames` passes of the kit's loop, moving the clock by `millisecondsPerFrame` before
    // each one.
    void run(int frames, int millisecondsPerFrame);

private:
    std::unique_ptr<ofManualClockScope> clock;
    std::unique_ptr<Simulation> simulation;
};
