#include "StepStability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace driftplot;

namespace {

// The step lengths docs/physics.md gives for k = 10, c = 1, mass 1, beyond which a fixed step
// makes the ships swing ever wider instead of settling.
struct StatedThreshold {
    const char* integrator;
    bool useEuler;
    double seconds;
};

const StatedThreshold statedThresholds[] = {
    {"Euler", true, (std::sqrt(41.0) - 1.0) / 10.0},
    {"RK4", false, 0.2},
};

}  // namespace

TEST(StepStability, RealShipSettlesJustBelowTheStatedStepLengthAndGrowsJustAbove) {
    constexpr int window = 4000;
    for (const StatedThreshold& stated : statedThresholds) {
        SCOPED_TRACE(stated.integrator);
        EXPECT_NEAR(threshold(stated.useEuler), stated.seconds, 1e-12);
        EXPECT_FALSE(measureGrowth(stated.useEuler, static_cast<float>(stated.seconds * 0.999), window).grows);
        EXPECT_TRUE(measureGrowth(stated.useEuler, static_cast<float>(stated.seconds * 1.001), window).grows);
    }
}

// The derivation holds over the whole range, not only at the crossing: the real ship's growth
// per step follows the spectral radius of the derived update matrix.
TEST(StepStability, RealShipGrowsPerStepByTheSpectralRadiusOfTheDerivedUpdate) {
    for (const bool useEuler : {true, false}) {
        for (const float dt : {1.0f / 60, 0.1f, 0.3f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << (useEuler ? "Euler" : "RK4") << " dt " << dt);
            const int window = std::max(50, static_cast<int>(std::ceil(4.0 / dt)));
            const double radius = spectralRadius(useEuler, dt);
            EXPECT_NEAR(measureGrowth(useEuler, dt, window).perStepFactor, radius, 0.01 * radius);
        }
    }
}
