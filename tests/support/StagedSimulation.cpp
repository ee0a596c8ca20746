#include "ManualClock.h"
#include "StagedSimulation.h"

namespace {

// The kit calls its app's exit() at process end; it must not be a Simulation a test deleted.
ofBaseApp parkedApp;

}  // namespace

StagedSimulation::StagedSimulation() : simulation(std::make_unique<Simulation>()) {
    ManualClock::milliseconds = 1000;
    ofSetMillisecondClock(ManualClock::read);
    ofStartApp(simulation.get());
}

StagedSimulation::~StagedSimulation() {
    ofStartApp(&parkedApp);
    ofSetMillisecondClock(nullptr);
}

void StagedSimulation::run(int frames, int millisecondsPerFrame) {
    for (int frame = 0; frame < frames; ++frame) {
        ManualClock::milliseconds += static_cast<std::uint64_t>(millisecondsPerFrame);
        ofRunLoopPasses(1);
    }
}
