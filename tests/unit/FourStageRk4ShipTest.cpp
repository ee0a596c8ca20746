#include "ExactShip.h"
#include "FourStageRk4Ship.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// For a linear system the four-stage step is the Taylor polynomial of exp(A h) to fourth order,
// A = [[0, 1], [-k, -b]], applied to the distance from the resting point F/k. Any stage taken
// from the wrong slope, or weighted wrongly, changes a coefficient of this polynomial.
struct AxisState {
    double x, v;
};

AxisState taylorStep(AxisState s, double k, double b, double force, double h) {
    const double rest = force / k;
    AxisState term{s.x - rest, s.v};
    AxisState sum = term;
    for (int n = 1; n <= 4; ++n) {
        term = {term.v * h / n, (-k * term.x - b * term.v) * h / n};
        sum = {sum.x + term.x, sum.v + term.v};
    }
    return {sum.x + rest, sum.v};
}

TEST(FourStageRk4ShipTest, OneStepIsTheFourthOrderTaylorPolynomialOfTheMotion) {
    struct Case {
        float k, b, dt, forceX, forceY;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 0.1f, 0.0f, 0.0f},
        {10.0f, 1.0f, 0.1f, -3.0f, 7.0f},
        {1000.0f, 10.0f, 0.017f, 10.0f, 0.0f},
        {1.0f, 0.0f, 0.5f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k = " << c.k << ", b = " << c.b << ", dt = " << c.dt);
        FourStageRk4Ship ship({c.k, c.b});
        ship.step(c.dt, ofPoint(c.forceX, c.forceY, 0.0f));
        const AxisState x = taylorStep({1.0, 0.0}, c.k, c.b, c.forceX, c.dt);
        const AxisState y = taylorStep({1.0, 0.0}, c.k, c.b, c.forceY, c.dt);
        // Float rounding of numbers of size about 1 to 10.
        EXPECT_NEAR(ship.state.position.x, x.x, 1e-6);
        EXPECT_NEAR(ship.state.position.y, y.x, 1e-6);
        EXPECT_NEAR(ship.state.velocity.x, x.v, 1e-5);
        EXPECT_NEAR(ship.state.velocity.y, y.v, 1e-5);
        EXPECT_EQ(ship.state.position.z, 0.0f);
    }
}

// Largest position error against the exact motion over two seconds of steps dt, a force held.
double largestError(float k, float b, float dt) {
    FourStageRk4Ship ship({k, b});
    ExactShip exact({k, b});
    const ofPoint force(3.0f, -2.0f, 0.0f);
    double worst = 0.0;
    for (int step = 0; step * dt < 2.0f; ++step) {
        ship.step(dt, force);
        exact.step(dt, force.x, force.y);
        worst = std::max(worst, std::hypot(ship.state.position.x - exact.x, ship.state.position.y - exact.y));
    }
    return worst;
}

// Fourth order: halving the step divides the error by about 2^4. The steps are long enough
// for the method's error to stand well above the float rounding.
TEST(FourStageRk4ShipTest, HalvingTheStepDividesTheErrorBySixteen) {
    const std::pair<float, float> springs[] = {{100.0f, 1.0f}, {1000.0f, 10.0f}, {40.0f, 0.0f}};
    for (const auto& [k, b] : springs) {
        SCOPED_TRACE(testing::Message() << "k = " << k << ", b = " << b);
        const float dt = 0.4f / std::sqrt(k);
        const double factor = largestError(k, b, dt) / largestError(k, b, dt / 2.0f);
        EXPECT_GT(factor, 13.0);
        EXPECT_LT(factor, 19.0);
    }
}

}  // namespace
