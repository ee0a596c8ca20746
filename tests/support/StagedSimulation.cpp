/*
 * Builds and starts a Simulation under a manual clock that already exists, then moves that clock
 * before each loop pass and stops the app on destruction.
 */
#include "StagedSimulation.h"
#include "ofKitControl.h"

StagedSimulation::StagedSimulation()
    : clock(std::make_unique<ofManualClockScope>(1000)), simulation(std::make_unique<Simulation>()) {
    ofStartApp(simulation.get());
}

StagedSimulation::~StagedSimulation() { ofStopApp(); }

void StagedSimulation::run(int frames, int millisecondsPerFrame) {
    for (int frame = 0; frame < frames; ++frame) {
        ofManualClock::milliseconds += static_cast<std::uint64_t>(millisecondsPerFrame);
        ofRunLoopPasses(1);
    }
}
