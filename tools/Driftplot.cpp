// driftplot — how far the Euler and RK4 ships part, measured on the demo's own code.
//
// It drives the demo's Simulation without a window: the kit's clock is replaced by a scripted
// millisecond counter that advances like vertical sync at a given frame rate, and the arrow
// keys are pressed and released on a fixed script through the same key handling the window
// uses. Every step length is therefore the one a user at that frame rate gets: whole
// milliseconds read from the clock, divided by 1000, minus the previous reading.
//
//   driftplot series DIR   write DIR/drift-<fps>fps.csv for 30, 60 and 144 frames per second
//   driftplot stall        one long frame at 60 frames per second, of several lengths
//   driftplot stability    step lengths beyond which each integrator amplifies the motion

#include "Simulation.h"
#include "StepStability.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The key script, in clock milliseconds: let go, thrust, a quarter turn to the left, thrust
// again, then coast. The turn is counted in updates, not milliseconds, because a ship turns by
// a fixed angle per update: held for a fixed time it would turn further at higher frame rates.
constexpr std::uint64_t firstThrustStart = 1000;
constexpr std::uint64_t firstThrustEnd = 2000;
constexpr int turnUpdates = 39;  // 39 x 0.04 rad = 1.56 rad, about 89 degrees
constexpr std::uint64_t secondThrustStart = 3500;
constexpr std::uint64_t secondThrustEnd = 4500;
constexpr std::uint64_t stallAfter = 5000;
constexpr std::uint64_t scriptEnd = 10000;

const int frameRates[] = {30, 60, 144};

struct Sample {
    std::uint64_t milliseconds;
    BodyState euler;
    BodyState rk4;
};

struct Difference {
    double x, y;
    double magnitude() const { return std::hypot(x, y); }
};

// Euler minus RK4, as the readouts show it.
Difference difference(const ofPoint& euler, const ofPoint& rk4) {
    return {double(euler.x) - double(rk4.x), double(euler.y) - double(rk4.y)};
}
Difference positionDifference(const Sample& s) { return difference(s.euler.position, s.rk4.position); }
Difference velocityDifference(const Sample& s) { return difference(s.euler.velocity, s.rk4.velocity); }

// Clock readings of successive updates at a steady frame rate from reset to the script's end.
// With a stall, the first frame at or after stallAfter is followed by one that comes
// stallLength milliseconds later, and the steady rate resumes from there.
std::vector<std::uint64_t> frameReadings(int fps, std::uint64_t stallLength) {
    std::vector<std::uint64_t> readings{0};
    std::uint64_t origin = 0;
    std::uint64_t frame = 0;
    bool stalled = stallLength == 0;
    while (readings.back() < scriptEnd) {
        if (!stalled && readings.back() >= stallAfter) {
            origin = readings.back() + stallLength;
            frame = 0;
            stalled = true;
            readings.push_back(origin);
            continue;
        }
        ++frame;
        readings.push_back(origin + frame * 1000 / static_cast<std::uint64_t>(fps));
    }
    return readings;
}

// Runs the key script, in the order the kit runs an application: clock reset, setup, then one
// update per frame, each after that frame's key events.
std::vector<Sample> runScript(const std::vector<std::uint64_t>& readings) {
    Simulation simulation;
    ofManualClockScope clock{readings.front()};
    simulation.setup();

    std::vector<Sample> samples;
    int turnUpdatesDone = 0;
    for (const std::uint64_t reading : readings) {
        ofManualClock::milliseconds = reading;
        const bool turning = reading >= firstThrustEnd && turnUpdatesDone < turnUpdates;
        turnUpdatesDone += turning;
        simulation.setKeyState(OF_KEY_LEFT, turning);
        simulation.setKeyState(OF_KEY_UP, (reading >= firstThrustStart && reading < firstThrustEnd) ||
                                              (reading >= secondThrustStart && reading < secondThrustEnd));
        simulation.update();
        samples.push_back({reading, simulation.eulerShip->state, simulation.rk4Ship->state});
    }
    return samples;
}

const Sample& sampleAt(const std::vector<Sample>& samples, std::uint64_t milliseconds) {
    for (const Sample& sample : samples)
        if (sample.milliseconds >= milliseconds) return sample;
    return samples.back();
}

template <typename Measure>
const Sample& largest(const std::vector<Sample>& samples, Measure measure) {
    const Sample* best = &samples.front();
    for (const Sample& sample : samples)
        if (measure(sample).magnitude() > measure(*best).magnitude()) best = &sample;
    return *best;
}

bool writeSeries(const std::string& path, const std::vector<Sample>& samples) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "t,dx,dy,dpos,dvx,dvy,dvel\n");
    for (const Sample& sample : samples) {
        const Difference p = positionDifference(sample);
        const Difference v = velocityDifference(sample);
        std::fprintf(file, "%.3f,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n", sample.milliseconds / 1000.0, p.x, p.y,
                     p.magnitude(), v.x, v.y, v.magnitude());
    }
    return std::fclose(file) == 0;
}

int series(const std::string& directory) {
    std::printf("Euler minus RK4 over the key script: no key 0-%.1f s, up %.1f-%.1f s, left for %d updates\n"
                "from %.1f s, up %.1f-%.1f s, then no key to %.1f s.\n\n",
                firstThrustStart / 1000.0, firstThrustStart / 1000.0, firstThrustEnd / 1000.0, turnUpdates,
                firstThrustEnd / 1000.0, secondThrustStart / 1000.0, secondThrustEnd / 1000.0, scriptEnd / 1000.0);
    const std::uint64_t checkpoints[] = {firstThrustStart, firstThrustEnd, secondThrustEnd, scriptEnd};
    std::printf("%4s  %-8s  %-9s  %-21s  %-11s  %-21s", "fps", "steps ms", "mean dt", "largest |dpos| (at s)",
                "/ mean dt", "largest |dvel| (at s)");
    for (const std::uint64_t checkpoint : checkpoints) std::printf("  |dpos| %-4.1f", checkpoint / 1000.0);
    std::printf("\n");

    for (const int fps : frameRates) {
        const std::vector<std::uint64_t> readings = frameReadings(fps, 0);
        const std::vector<Sample> samples = runScript(readings);
        const std::string path = directory + "/drift-" + std::to_string(fps) + "fps.csv";
        if (!writeSeries(path, samples)) {
            std::fprintf(stderr, "driftplot: cannot write %s\n", path.c_str());
            return 1;
        }
        std::set<std::uint64_t> steps;
        for (std::size_t i = 1; i < readings.size(); ++i) steps.insert(readings[i] - readings[i - 1]);
        std::string stepText;
        for (const std::uint64_t step : steps) stepText += (stepText.empty() ? "" : "/") + std::to_string(step);
        const double meanStep = readings.back() / 1000.0 / static_cast<double>(readings.size() - 1);

        const Sample& widest = largest(samples, positionDifference);
        const Sample& fastest = largest(samples, velocityDifference);
        const double widestGap = positionDifference(widest).magnitude();
        std::printf("%4d  %-8s  %.6f  %.7f (%5.3f)      %-11.4f  %.7f (%5.3f)     ", fps, stepText.c_str(), meanStep,
                    widestGap, widest.milliseconds / 1000.0, widestGap / meanStep,
                    velocityDifference(fastest).magnitude(), fastest.milliseconds / 1000.0);
        for (const std::uint64_t checkpoint : checkpoints)
            std::printf("  %.7f  ", positionDifference(sampleAt(samples, checkpoint)).magnitude());
        std::printf("\n");
    }
    std::printf("\nDistances in world units, velocities in units per second; each |dpos| column is at the\n"
                "first update at or after that time. Series written to %s/drift-<fps>fps.csv\n",
                directory.c_str());
    return 0;
}

int stall() {
    std::printf("The key script at 60 fps, with one long frame after %.1f s (no key held).\n\n", stallAfter / 1000.0);
    std::printf("%8s  %-22s  %-22s  %-22s  %-22s  %-9s  %-9s  %-9s\n", "stall s", "Euler pos before",
                "Euler pos after", "RK4 pos before", "RK4 pos after", "|dpos| bf", "|dpos| af", "|dpos| 10s");
    for (const std::uint64_t stallLength : {0, 100, 250, 500, 1000, 2000}) {
        const std::vector<Sample> samples = runScript(frameReadings(60, stallLength));
        std::size_t after = 1;
        while (after + 1 < samples.size() && samples[after - 1].milliseconds < stallAfter) ++after;
        const Sample& before = samples[after - 1];
        const Sample& next = samples[after];
        std::printf("%8.3f  (%9.5f, %9.5f)  (%9.5f, %9.5f)  (%9.5f, %9.5f)  (%9.5f, %9.5f)  %9.5f  %9.5f  %9.5f\n",
                    (next.milliseconds - before.milliseconds) / 1000.0, before.euler.position.x,
                    before.euler.position.y, next.euler.position.x, next.euler.position.y, before.rk4.position.x,
                    before.rk4.position.y, next.rk4.position.x, next.rk4.position.y,
                    positionDifference(before).magnitude(), positionDifference(next).magnitude(),
                    positionDifference(samples.back()).magnitude());
    }
    std::printf("\nThe first row is the ordinary frame at that moment (no stall).\n");
    return 0;
}

int stability() {
    using namespace driftplot;
    std::printf("Growth per step of the spring-damper motion (k = %g, c = %g, mass 1), no key held:\n"
                "spectral radius of the update matrix, and the real SpaceShip's measured factor.\n\n",
                stiffness, damping);
    std::printf("%9s  %-12s  %-12s  %-12s  %-12s\n", "dt s", "Euler rho", "Euler meas.", "RK4 rho", "RK4 meas.");
    for (const float dt : {1.0f / 144, 1.0f / 60, 1.0f / 30, 0.1f, 0.15f, 0.19f, 0.21f, 0.25f, 0.3f, 0.4f, 0.5f,
                           0.53f, 0.54f, 0.545f, 0.55f}) {
        // Windows of at least a few oscillation periods (about 2 s each), so peaks compare alike.
        const int window = std::max(50, static_cast<int>(std::ceil(4.0 / dt)));
        const Growth euler = measureGrowth(true, dt, window);
        const Growth rk4 = measureGrowth(false, dt, window);
        std::printf("%9.6f  %-12.7f  %-12.7f  %-12.7f  %-12.7f\n", dt, spectralRadius(true, dt), euler.perStepFactor,
                    spectralRadius(false, dt), rk4.perStepFactor);
    }

    std::printf("\n%-6s  %-26s  %-32s\n", "", "derived threshold s", "measured: decays at / grows at");
    constexpr int window = 4000;
    const Bracket euler = bisectThreshold(true, 0.3f, 0.7f, window);
    const Bracket rk4 = bisectThreshold(false, 0.1f, 0.3f, window);
    std::printf("%-6s  %-26.9f  %.9f / %.9f\n", "Euler", threshold(true), euler.decays, euler.grows);
    std::printf("%-6s  %-26.9f  %.9f / %.9f\n", "RK4", threshold(false), rk4.decays, rk4.grows);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: driftplot series DIR | driftplot stall | driftplot stability\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "series") == 0) return series(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "stall") == 0) return stall();
    if (argc == 2 && std::strcmp(argv[1], "stability") == 0) return stability();
    return usage();
}
