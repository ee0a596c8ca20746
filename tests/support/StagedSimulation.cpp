#include "StagedSimulation.h"

namespace {

std::uint64_t testMilliseconds = 0;

std::uint64_t readTestClock() { return testMilliseconds; }

// The kit calls its app's exit() at process end; it must not be a Simulation a test deleted.
ofBaseApp parkedApp;

}  // namespace

StagedSimulation::StagedSimulation() : simulation(std::make_unique<Simulation>()) {
    testMilliseconds = 1000;
    ofSetMillisecondClock(readTestClock);
    ofStartApp(simulation.get());
}

StagedSimulation::~StagedSimulation() {
    ofStartApp(&parkedApp);
    ofSetMillisecondClock(nullptr);
}

void StagedSimulation::run(int frames, int millisecondsPerFrame) {
    for (int frame = 0; frame < frames; ++frame) {
        testMilliseconds += static_cast<std::uint64_t>(millisecondsPerFrame);
        ofRunLoopPasses(1);
    }
}
