#include "ExactShip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The free motion from x = 1 at rest, worked by hand for each kind of damping.
double underdamped(double k, double b, double t) {
    const double w = std::sqrt(k - b * b / 4.0);
    return std::exp(-b * t / 2.0) * (std::cos(w * t) + b / (2.0 * w) * std::sin(w * t));
}
double criticallyDamped(double /*k*/, double b, double t) { return std::exp(-b * t / 2.0) * (1.0 + b * t / 2.0); }
double overdamped(double k, double b, double t) {
    const double g = std::sqrt(b * b / 4.0 - k);
    return std::exp(-b * t / 2.0) * (std::cosh(g * t) + b / (2.0 * g) * std::sinh(g * t));
}

struct FreeMotion {
    float k, b;
    double (*closedForm)(double k, double b, double t);
};

// Steps of 1/128 s reach each time exactly; each time is checked after a run of steps from the
// start, so the steps must compose as well as be exact one by one.
TEST(ExactShipTest, FreeMotionFromRestFollowsTheClosedFormForEveryKindOfDamping) {
    const FreeMotion cases[] = {
        {10.0f, 1.0f, underdamped},     {1.0f, 0.0f, underdamped},      {1000.0f, 10.0f, underdamped},
        {40.0f, 1.0f, underdamped},     {1.0f, 1.9f, underdamped},      {25.0f, 9.999999f, underdamped},
        {1.0f, 2.0f, criticallyDamped}, {4.0f, 4.0f, criticallyDamped}, {25.0f, 10.0f, criticallyDamped},
        {1.0f, 2.0000002f, overdamped}, {1.0f, 10.0f, overdamped},      {4.0f, 10.0f, overdamped},
        {1.0f, 3.0f, overdamped},
    };
    const double dt = 1.0 / 128.0;
    for (const FreeMotion& motion : cases) {
        SCOPED_TRACE(testing::Message() << "k = " << motion.k << ", b = " << motion.b);
        ExactShip ship({motion.k, motion.b});
        int steps = 0;
        for (const int until : {64, 128, 256, 640}) {
            for (; steps < until; ++steps) ship.step(dt, 0.0, 0.0);
            const double t = steps * dt;
            const double expected = motion.closedForm(motion.k, motion.b, t);
            // Relative to the envelope where an underdamped motion crosses zero.
            const double scale = std::max(std::fabs(expected), std::exp(-motion.b * t / 2.0));
            EXPECT_NEAR(ship.x, expected, 1e-12 * scale) << "t = " << t;
            EXPECT_NEAR(ship.y, expected, 1e-12 * scale) << "t = " << t;
        }
    }
}

// A fine classical RK4 on the true equation, in double, as an independent account of the motion
// under a force held over each step.
struct AxisState {
    double x, v;
};

AxisState integrateFinely(AxisState s, double k, double b, double force, double dt) {
    constexpr int substeps = 200;
    const double h = dt / substeps;
    const auto rate = [&](const AxisState& at) { return AxisState{at.v, force - k * at.x - b * at.v}; };
    for (int i = 0; i < substeps; ++i) {
        const AxisState r1 = rate(s);
        const AxisState r2 = rate({s.x + r1.x * h / 2, s.v + r1.v * h / 2});
        const AxisState r3 = rate({s.x + r2.x * h / 2, s.v + r2.v * h / 2});
        const AxisState r4 = rate({s.x + r3.x * h, s.v + r3.v * h});
        s.x += h / 6 * (r1.x + 2 * r2.x + 2 * r3.x + r4.x);
        s.v += h / 6 * (r1.v + 2 * r2.v + 2 * r3.v + r4.v);
    }
    return s;
}

TEST(ExactShipTest, HeldThrustWhileTurningMatchesAFineIntegrationOfTheSameForces) {
    const std::pair<float, float> springs[] = {
        {10.0f, 1.0f}, {1000.0f, 10.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}, {1.0f, 10.0f}};
    for (const auto& [k, b] : springs) {
        SCOPED_TRACE(testing::Message() << "k = " << k << ", b = " << b);
        ExactShip ship({k, b});
        AxisState x{1.0, 0.0}, y{1.0, 0.0};
        double heading = 1.5707963705062866, largest = 1.0, worst = 0.0;
        // Steps of 16 and 17 ms as a 60 Hz display gives them; thrust in two bursts, turning between.
        for (int update = 1; update <= 400; ++update) {
            const double dt = update % 3 == 0 ? 0.016 : 0.017;
            if (update > 120 && update <= 160) heading += 0.04;
            const bool up = (update > 60 && update <= 120) || (update > 200 && update <= 260);
            const double fx = up ? 10.0 * std::cos(heading) : 0.0, fy = up ? 10.0 * std::sin(heading) : 0.0;
            ship.step(dt, fx, fy);
            x = integrateFinely(x, k, b, fx, dt);
            y = integrateFinely(y, k, b, fy, dt);
            largest = std::max({largest, std::fabs(x.x), std::fabs(y.x), std::fabs(x.v), std::fabs(y.v)});
            worst = std::max({worst, std::fabs(ship.x - x.x), std::fabs(ship.y - y.x), std::fabs(ship.vx - x.v),
                              std::fabs(ship.vy - y.v)});
        }
        EXPECT_LT(worst, 1e-10 * largest);
    }
}

// A stall is one step of many seconds: the state must settle on the force's resting point, not
// overflow in an intermediate cosh or sinh.
TEST(ExactShipTest, AVeryLongStepComesToRestWhereTheHeldForceBalancesTheSpring) {
    const std::pair<float, float> springs[] = {{1.0f, 10.0f}, {1.0f, 2.0f}, {10.0f, 1.0f}};
    for (const auto& [k, b] : springs) {
        SCOPED_TRACE(testing::Message() << "k = " << k << ", b = " << b);
        ExactShip ship({k, b});
        ship.step(5000.0, 3.0, -4.0);
        EXPECT_NEAR(ship.x, 3.0 / k, 1e-12);
        EXPECT_NEAR(ship.y, -4.0 / k, 1e-12);
        EXPECT_NEAR(ship.vx, 0.0, 1e-12);
        EXPECT_NEAR(ship.vy, 0.0, 1e-12);
    }
}

}  // namespace
