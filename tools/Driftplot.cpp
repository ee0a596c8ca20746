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
//   driftplot accuracy     each method's largest distance from the exact motion, and its order
//   driftplot stiffness    the stiffness at 15 frames per second beyond which each method grows
//   driftplot replay RUN [--fps N] [--k K] [--b B]
//                          a run (a run file, or a link's run value) replayed to its end at N
//                          frames per second on the spring K, B, as the run file the page saves
//                          for it, on stdout

#include "Experiment.h"
#include "RunReplay.h"
#include "Simulation.h"
#include "StepStability.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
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

// The methods compared with the exact motion, in the order the accuracy table prints them.
constexpr Experiment::Ship methods[] = {Experiment::Ship::euler, Experiment::Ship::rk4, Experiment::Ship::fourStageRk4};
constexpr const char* methodNames[] = {"Euler", "RK4", "RK4x4"};
constexpr std::size_t methodCount = std::size(methods);

struct Sample {
    std::uint64_t milliseconds;
    BodyState euler;
    BodyState rk4;
    std::array<double, methodCount> error;  // each method's distance from the exact ship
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

double meanStep(const std::vector<std::uint64_t>& readings) {
    return readings.back() / 1000.0 / static_cast<double>(readings.size() - 1);
}

// Runs the key script, in the order the kit runs an application: clock reset, setup, then one
// update per frame, each after that frame's key events. An Experiment follows the two ships;
// on the default spring it leaves them exactly as the program steps them.
std::vector<Sample> runScript(const std::vector<std::uint64_t>& readings) {
    Simulation simulation;
    ofManualClockScope clock{readings.front()};
    simulation.setup();
    Experiment experiment(simulation, SpringSettings{});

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
        experiment.followUpdate();
        Sample sample{reading, simulation.eulerShip->state, simulation.rk4Ship->state, {}};
        for (std::size_t m = 0; m < methodCount; ++m) sample.error[m] = experiment.positionError(methods[m]);
        samples.push_back(sample);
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
        const double meanDt = meanStep(readings);

        const Sample& widest = largest(samples, positionDifference);
        const Sample& fastest = largest(samples, velocityDifference);
        const double widestGap = positionDifference(widest).magnitude();
        std::printf("%4d  %-8s  %.6f  %.7f (%5.3f)      %-11.4f  %.7f (%5.3f)     ", fps, stepText.c_str(), meanDt,
                    widestGap, widest.milliseconds / 1000.0, widestGap / meanDt,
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

int accuracy() {
    std::printf(
        "Largest distance from the exact motion over the key script (default spring, %g s), in world\n"
        "units, and the order each method shows between neighbouring rates: log(error ratio) /\n"
        "log(step ratio), with the factor by which the error falls.\n\n",
        scriptEnd / 1000.0);
    std::printf("%4s  %-9s", "fps", "mean dt");
    for (const char* name : methodNames) std::printf("  %-13s", name);
    std::printf("\n");
    std::vector<std::array<double, methodCount>> largestErrors;
    std::vector<double> meanSteps;
    for (const int fps : {15, 30, 60, 144}) {
        const std::vector<std::uint64_t> readings = frameReadings(fps, 0);
        std::array<double, methodCount> largestError{};
        for (const Sample& sample : runScript(readings))
            for (std::size_t m = 0; m < methodCount; ++m) largestError[m] = std::max(largestError[m], sample.error[m]);
        largestErrors.push_back(largestError);
        meanSteps.push_back(meanStep(readings));
        std::printf("%4d  %.6f ", fps, meanSteps.back());
        for (const double error : largestError) std::printf("  %-13.6e", error);
        std::printf("\n");
    }
    std::printf("\n%-16s", "rates");
    for (const char* name : methodNames) std::printf("  %-22s", name);
    std::printf("\n");
    const char* rates[] = {"15 -> 30", "30 -> 60", "60 -> 144"};
    for (std::size_t row = 0; row + 1 < largestErrors.size(); ++row) {
        std::printf("%-16s", rates[row]);
        const double stepRatio = meanSteps[row] / meanSteps[row + 1];
        for (std::size_t m = 0; m < methodCount; ++m) {
            const double factor = largestErrors[row][m] / largestErrors[row + 1][m];
            std::printf("  factor %-7.3f order %-5.2f", factor, std::log(factor) / std::log(stepRatio));
        }
        std::printf("\n");
    }
    return 0;
}

// The stiffness sweep at one frame rate, no key held, damping as the program's.
constexpr int sweepRate = 15;
constexpr double sweepDamping = 1.0;
constexpr double sweepLeast = 1.0, sweepGreatest = 4000.0;
constexpr int sweepWindow = 600;  // updates: 40 s at 15 fps, several swings even at k = 1

// The steps of one cycle of the millisecond clock at that rate (66, 67, 67 ms at 15 fps): the
// motion over a cycle is the product of their matrices, which decides its growth.
std::vector<double> clockCycleSteps(int fps) {
    const std::vector<std::uint64_t> readings = frameReadings(fps, 0);
    std::vector<double> steps;
    const std::uint64_t cycle = 1000 / std::gcd(1000, fps);  // milliseconds
    for (std::size_t i = 1; i < readings.size() && readings[i] <= cycle; ++i)
        steps.push_back((readings[i] - readings[i - 1]) / 1000.0);
    return steps;
}

// Bisects on the stiffness between one at which `grows` is false and one at which it is true.
template <typename Grows>
double bisectStiffness(double decays, double growing, Grows grows) {
    for (int i = 0; i < 60 && growing - decays > 1e-9 * growing; ++i) {
        const double middle = (decays + growing) / 2.0;
        (grows(middle) ? growing : decays) = middle;
    }
    return (decays + growing) / 2.0;
}

double derivedLimit(driftplot::Method method, const std::vector<double>& steps) {
    return bisectStiffness(sweepLeast, sweepGreatest, [&](double k) {
        driftplot::StepMatrix cycle{1.0, 0.0, 0.0, 1.0};
        for (const double h : steps) cycle = driftplot::stepMatrix(method, k, sweepDamping, h) * cycle;
        return driftplot::spectralRadius(cycle) > 1.0;
    });
}

// Runs the real ships, no key held, at the sweep's rate for three windows of `window` updates,
// and tells for each method whether the mean square of its state grew from the second window
// to the third (or stopped being finite).
std::array<bool, methodCount> growsOnScreen(float stiffness, int window) {
    Simulation simulation;
    ofManualClockScope clock{0};
    simulation.setup();
    Experiment experiment(simulation, {stiffness, static_cast<float>(sweepDamping)});
    std::array<std::array<double, methodCount>, 3> sums{};
    std::uint64_t update = 0;
    for (auto& windowSums : sums) {
        for (int i = 0; i < window; ++i) {
            ofManualClock::milliseconds = ++update * 1000 / sweepRate;
            simulation.update();
            experiment.followUpdate();
            for (std::size_t m = 0; m < methodCount; ++m) {
                const auto [p, v] = experiment.motion(methods[m]);
                windowSums[m] += p.x * p.x + p.y * p.y + v.x * v.x + v.y * v.y;
            }
        }
    }
    std::array<bool, methodCount> grows{};
    for (std::size_t m = 0; m < methodCount; ++m) grows[m] = !(sums[2][m] <= sums[1][m]);
    return grows;
}

int stiffnessSweep() {
    const std::vector<double> steps = clockCycleSteps(sweepRate);
    const double dt = 1.0 / sweepRate;
    std::printf(
        "The stiffness beyond which each method's free motion grows, at %d frames per second\n"
        "(steps of",
        sweepRate);
    for (const double h : steps) std::printf(" %g", h * 1000.0);
    std::printf(
        " ms), damping %g, no key held. Formulas at dt = 1/%d s: Euler (4 - 2 b dt) / dt^2,\n"
        "RK4 2 b / dt, RK4x4 where |1 + z + z^2/2 + z^3/6 + z^4/24| = 1 at z = lambda dt. Derived on\n"
        "the clock's cycle of steps: the spectral radius of their product passes 1. Measured: the\n"
        "ships over three windows of %d updates, bisected on the float stiffness.\n\n",
        sweepDamping, sweepRate, sweepWindow);
    std::printf("%-6s  %-12s  %-12s  %-12s\n", "", "formula", "derived", "measured");
    const driftplot::Method matrixMethods[] = {driftplot::Method::euler, driftplot::Method::rk4,
                                               driftplot::Method::fourStageRk4};
    for (std::size_t m = 0; m < methodCount; ++m) {
        double formula = 0.0;
        switch (matrixMethods[m]) {
            case driftplot::Method::euler: formula = (4.0 - 2.0 * sweepDamping * dt) / (dt * dt); break;
            case driftplot::Method::rk4: formula = 2.0 * sweepDamping / dt; break;
            case driftplot::Method::fourStageRk4: formula = derivedLimit(matrixMethods[m], {dt}); break;
        }
        const double measured = bisectStiffness(
            sweepLeast, sweepGreatest, [&](double k) { return growsOnScreen(static_cast<float>(k), sweepWindow)[m]; });
        std::printf("%-6s  %-12.4f  %-12.4f  %-12.4f\n", methodNames[m], formula, derivedLimit(matrixMethods[m], steps),
                    measured);
    }
    std::printf("\nThe settings allow stiffness up to %g; the exact motion is stable at every stiffness.\n",
                SpringSettings::greatestStiffness);
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: driftplot series DIR | driftplot stall | driftplot stability | driftplot accuracy |\n"
                 "       driftplot stiffness | driftplot replay RUN [--fps N] [--k K] [--b B]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "series") == 0) return series(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "stall") == 0) return stall();
    if (argc == 2 && std::strcmp(argv[1], "stability") == 0) return stability();
    if (argc == 2 && std::strcmp(argv[1], "accuracy") == 0) return accuracy();
    if (argc == 2 && std::strcmp(argv[1], "stiffness") == 0) return stiffnessSweep();
    if (argc >= 3 && std::strcmp(argv[1], "replay") == 0) {
        std::string output;
        std::string error;
        const int status = driftplot::replayCommand({argv + 2, argv + argc}, output, error);
        std::fwrite(output.data(), 1, output.size(), stdout);
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
        return status;
    }
    return usage();
}
