// Runs the real Simulation in the kit's window for many unpaced frames on a driven clock of
// ordinary steps (16 and 17 ms, about 60 frames a second) with a repeating pattern of held
// arrows, and checks that resident memory stays flat after a warm-up, that every value the
// readouts show stays finite, and that no frame raises an OpenGL error.
//
//   soak [frames [warm-up frames [allowed growth in KiB]]]
//
// Prints one summary line; exits 1 when a check fails.

#include "support/GlCheckedSimulation.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

GlCheckedSimulation simulation;

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

// A 20-second cycle: thrust, turn left while thrusting, coast, turn right, both turn keys, rest.
void holdArrowsFor(long frame) {
    const long second = frame % 1200 / 60;
    simulation.setKeyState(OF_KEY_UP, second < 6 || (second >= 12 && second < 14));
    simulation.setKeyState(OF_KEY_LEFT, (second >= 3 && second < 6) || second == 15);
    simulation.setKeyState(OF_KEY_RIGHT, (second >= 9 && second < 12) || second == 15);
}

struct Readouts {
    bool finite = true;
    double largestPosition = 0.0;
    double largestVelocity = 0.0;

    void take(const Simulation& app) {
        const BodyState& euler = app.eulerShip->state;
        const BodyState& rk4 = app.rk4Ship->state;
        const double shown[] = {
            euler.velocity.x, euler.velocity.y, rk4.velocity.x, rk4.velocity.y,
            double(euler.velocity.x) - double(rk4.velocity.x), double(euler.velocity.y) - double(rk4.velocity.y),
            euler.position.x - rk4.position.x, euler.position.y - rk4.position.y};
        for (double value : shown) finite = finite && std::isfinite(value);
        for (const BodyState* state : {&euler, &rk4}) {
            largestPosition = std::max({largestPosition, std::fabs(double(state->position.x)),
                                        std::fabs(double(state->position.y))});
            largestVelocity = std::max({largestVelocity, std::fabs(double(state->velocity.x)),
                                        std::fabs(double(state->velocity.y))});
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const long warmUp = argc > 2 ? std::atol(argv[2]) : 10'000;
    const long allowedGrowthKiB = argc > 3 ? std::atol(argv[3]) : 64;

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofSetMillisecondClock(ofManualClock::read);
    ofStartApp(&simulation);

    Readouts readouts;
    float shortestStep = INFINITY;
    float longestStep = 0.0f;
    long baselineKiB = 0;
    long peakGrowthKiB = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame) {
        ofManualClock::milliseconds += frame % 3 == 0 ? 17 : 16;
        holdArrowsFor(frame);
        const float before = simulation.lastTime;
        ofRunLoopPasses(1);
        const float step = simulation.lastTime - before;
        shortestStep = std::min(shortestStep, step);
        longestStep = std::max(longestStep, step);
        readouts.take(simulation);
        if (frame + 1 == warmUp) baselineKiB = residentKiB();
        if (frame + 1 > warmUp && (frame + 1) % 1000 == 0)
            peakGrowthKiB = std::max(peakGrowthKiB, residentKiB() - baselineKiB);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long finalGrowthKiB = residentKiB() - baselineKiB;

    const bool memoryFlat = peakGrowthKiB <= allowedGrowthKiB;
    const bool clean = simulation.glErrors == 0;
    std::printf(
        "frames %ld (%ld drawn) in %.1f s, %.0f/s; resident after %ld warm-up frames %ld KiB, peak growth %ld KiB, "
        "final growth %ld KiB (allowed %ld); steps %.4f..%.4f s; largest |position| %.3f, |velocity| %.3f; "
        "readouts %s; OpenGL errors %ld\n",
        frames, simulation.frames, seconds, frames / seconds, warmUp, baselineKiB, peakGrowthKiB, finalGrowthKiB,
        allowedGrowthKiB, shortestStep, longestStep, readouts.largestPosition, readouts.largestVelocity,
        readouts.finite ? "finite" : "NOT FINITE", simulation.glErrors);
    ofStopApp();
    return memoryFlat && clean && readouts.finite ? 0 : 1;
}
