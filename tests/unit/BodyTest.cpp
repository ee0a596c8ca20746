/*
 * Checks how a PointBody steps under both integrators, mostly by exact bit pattern, so that a
 * change in rounding shows as well as a change in formula. Expected values come from literal
 * patterns worked out for the first steps, from a second body stepped another way, and from
 * referenceStep, which recomputes one axis in plain floats. Each comparison runs under a trace
 * naming the integrator, because the same assertions serve both.
 */
#include "Body.h"
#include "support/BodyChecks.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const char* integratorName(bool useEuler) { return useEuler ? "Euler" : "RK4"; }

// Compares what a step leaves behind but not the force accumulator, which expectForceEmpty checks
// separately.
void expectSameState(const Body& actual, const Body& expected) {
    expectBits(actual.state.position, expected.state.position, "position");
    expectBits(actual.state.velocity, expected.state.velocity, "velocity");
    expectBits(actual.springForce, expected.springForce, "springForce");
}

// Empty means +0 on every axis; a -0 left behind would fail.
void expectForceEmpty(const Body& body) { expectBits(body.force, 0, 0, 0, "force"); }

// One axis of a body stepped with plain float arithmetic, rounding by rounding in the order the
// integrators are defined with: an independent account of what every step must produce.
struct Axis {
    float position;
    float velocity;
};

// Takes one axis through a step with stiffness 10, damping 1 and mass 1. From position 1 at rest
// with dt 0.1, spring and acceleration are -10. Euler gives velocity -1 and position 0.9; RK4
// averages the rates 0, -0.5, -0.5 and -1 to -0.5 and gives position 0.95 with the same velocity.
Axis referenceStep(Axis s, float addedForce, float dt, bool useEuler) {
    const float spring = s.position * -10.0f + s.velocity * -1.0f;
    // The leading 0.0f stands for the emptied accumulator and affects signs: on the resting z axis
    // 0 + -0 is +0, so the acceleration is +0 although the spring is -0.
    const float force = (0.0f + addedForce) + spring;
    const float acceleration = force / 1.0f;
    if (useEuler) {
        // Velocity goes first because the position step uses the new velocity; with the old one
        // the first step from rest would not move.
        s.velocity = s.velocity + acceleration * dt;
        s.position = s.position + s.velocity * dt;
        return s;
    }
    const float half = static_cast<float>(static_cast<double>(dt) * 0.5);
    const float aRate = s.velocity;
    const float bRate = s.velocity + acceleration * half;
    // Equal to bRate because the acceleration is held fixed over the whole step; it is not
    // evaluated again at the midpoint.
    const float cRate = s.velocity + acceleration * half;
    const float dRate = s.velocity + acceleration * dt;
    const float positionRate = (aRate + (bRate + cRate) * 2.0f + dRate) / 6.0f;
    // Mathematically this is just the acceleration, but the sum is written out because it can
    // round differently, and for huge values it overflows where the acceleration alone would not.
    const float velocityRate = (acceleration + (acceleration + acceleration) * 2.0f + acceleration) / 6.0f;
    s.velocity = s.velocity + velocityRate * dt;
    s.position = s.position + positionRate * dt;
    return s;
}

// Equal bit patterns, except that any NaN matches any NaN: IEEE leaves the payload open.
void expectSameFloat(float actual, float expected, const char* what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    } else {
        EXPECT_EQ(bitsOf(actual), bitsOf(expected)) << what << ": " << actual << " vs " << expected;
    }
}

void expectMatchesReference(const Body& body, const Axis (&axes)[3]) {
    const float positions[3] = {body.state.position.x, body.state.position.y, body.state.position.z};
    const float velocities[3] = {body.state.velocity.x, body.state.velocity.y, body.state.velocity.z};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("axis " + std::to_string(i));
        expectSameFloat(positions[i], axes[i].position, "position");
        expectSameFloat(velocities[i], axes[i].velocity, "velocity");
    }
}

constexpr bool integrators[] = {true, false};

// The spring's z component at z = 0 is 0 * -10 + 0 * -1, which IEEE makes -0.
constexpr std::uint32_t springZ = 0x80000000;

// ---------------------------------------------------------------------------------------------

TEST(BodyTest, BothIntegratorsStartFromTheSameState) {
    for (bool useEuler : integrators) {
        SCOPED_TRACE(integratorName(useEuler));
        const PointBody body(useEuler);
        // 0x3F800000 is 1.0f, so the body starts at (1, 1, 0), at rest, with mass 1.
        expectBits(body.state.position, 0x3F800000, 0x3F800000, 0, "position");
        expectBits(body.state.velocity, 0, 0, 0, "velocity");
        expectBits(body.springForce, 0, 0, 0, "springForce");
        expectForceEmpty(body);
        EXPECT_EQ(bitsOf(body.mass), 0x3F800000u);
        EXPECT_EQ(body.useEuler, useEuler);
    }
}

// Two steps of 0.1 s from the initial state, x and y alike. The bit patterns fix every rounding;
// the decimals are the values the steps approximate, each within one unit in the last place.
struct WorkedStep {
    bool useEuler;
    int step;
    std::uint32_t position, velocity, springForce;
    double positionNear, velocityNear;
};

// springForce is the spring at the start of the step. In Euler's second step it is -10 * 0.9 + 1 =
// -8, so velocity becomes -1.8 and position 0.9 - 0.18 = 0.72. In RK4's it is -10 * 0.95 + 1 =
// -8.5, so velocity becomes -1.85, and position moves by the mean velocity -1.425 times 0.1, to
// 0.8075.
const WorkedStep workedSteps[] = {
    {true, 1, 0x3F666666, 0xBF800000, 0xC1200000, 0.9, -1.0},
    {true, 2, 0x3F3851EB, 0xBFE66666, 0xC1000000, 0.72, -1.8},
    {false, 1, 0x3F733333, 0xBF800000, 0xC1200000, 0.95, -1.0},
    {false, 2, 0x3F4EB852, 0xBFECCCCD, 0xC1080000, 0.95 + (-1 - 8.5 * 0.05) * 0.1, -1.85},
};

TEST(BodyTest, FirstAndSecondStepsGiveTheWorkedNumbers) {
    for (const WorkedStep& row : workedSteps) {
        SCOPED_TRACE(std::string(integratorName(row.useEuler)) + " step " + std::to_string(row.step));
        PointBody body(row.useEuler);
        // Each row starts from a fresh body, so a step 2 row repeats step 1 and does not depend on
        // the row before.
        for (int step = 0; step < row.step; ++step) body.update(0.1f, 0.0f);

        expectBits(body.state.position, row.position, row.position, 0, "position");
        expectBits(body.state.velocity, row.velocity, row.velocity, 0, "velocity");
        expectBits(body.springForce, row.springForce, row.springForce, springZ, "springForce");
        // Checking x is enough here, since x and y were just matched to the same bits.
        EXPECT_LE(ulpDistance(body.state.position.x, static_cast<float>(row.positionNear)), 1);
        EXPECT_LE(ulpDistance(body.state.velocity.x, static_cast<float>(row.velocityNear)), 1);
    }
}

TEST(BodyTest, AddedForceThatCancelsTheSpringHoldsYStill) {
    for (bool useEuler : integrators) {
        SCOPED_TRACE(integratorName(useEuler));
        PointBody body(useEuler);
        // At y = 1 and at rest the spring pulls with -10, so +10 leaves no net force.
        body.addForce(ofPoint(0.0f, 10.0f, 0.0f));
        body.update(0.1f, 0.0f);

        // No force is added on x, so it moves as in the first worked step, to 0.9 or 0.95.
        const std::uint32_t movedX = useEuler ? 0x3F666666 : 0x3F733333;
        expectBits(body.state.position, movedX, 0x3F800000, 0, "position");
        expectBits(body.state.velocity, 0xBF800000, 0, 0, "velocity");
        // The spring still reads -10 on y: springForce does not include the added force.
        expectBits(body.springForce, 0xC1200000, 0xC1200000, springZ, "springForce");
        expectForceEmpty(body);
    }
}

TEST(BodyTest, ZeroStepKeepsTheStateButRefreshesSpringAndDropsAddedForce) {
    for (bool useEuler : integrators) {
        SCOPED_TRACE(integratorName(useEuler));
        PointBody body(useEuler);
        body.state = {{0.5f, -2.0f, 0.0f}, {3.0f, 0.25f, 0.0f}};
        body.addForce(ofPoint(40.0f, -7.0f, 0.0f));
        body.update(0.0f, 0.0f);

        expectBits(body.state.position, bitsOf(0.5f), bitsOf(-2.0f), 0, "position");
        expectBits(body.state.velocity, bitsOf(3.0f), bitsOf(0.25f), 0, "velocity");
        // -10 * 0.5 - 3 and -10 * -2 - 0.25, both exact.
        expectBits(body.springForce, bitsOf(-8.0f), bitsOf(19.75f), springZ, "springForce");
        expectForceEmpty(body);

        // The force added before the zero step acts on no later step.
        PointBody untouched(useEuler);
        // Only the state is copied, so a force surviving in `body` would make the two part on the
        // next step.
        untouched.state = body.state;
        body.update(0.1f, 0.0f);
        untouched.update(0.1f, 0.0f);
        expectSameState(body, untouched);
    }
}

TEST(BodyTest, BodyAtRestAtTheOriginStaysThere) {
    for (bool useEuler : integrators) {
        SCOPED_TRACE(integratorName(useEuler));
        PointBody body(useEuler);
        body.state = BodyState{};
        for (int step = 0; step < 50; ++step) body.update(0.1f, static_cast<float>(step));

        const ofPoint& p = body.state.position;
        const ofPoint& v = body.state.velocity;
        // Compares with == because a zero of either sign counts as rest here.
        EXPECT_TRUE(p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) << v.x << ", " << v.y << ", " << v.z;
    }
}

TEST(BodyTest, TimeArgumentHasNoInfluence) {
    const float times[] = {0.0f, 1.0f, -3.5f, 1e6f, FLT_MAX, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (bool useEuler : integrators) {
        PointBody atZero(useEuler);
        for (int step = 0; step < 3; ++step) atZero.update(0.1f, 0.0f);
        for (float t : times) {
            SCOPED_TRACE(std::string(integratorName(useEuler)) + " t=" + std::to_string(t));
            PointBody body(useEuler);
            for (int step = 0; step < 3; ++step) body.update(0.1f, t);
            expectSameState(body, atZero);
        }
    }
}

TEST(BodyTest, ForceIsEmptyAfterEveryUpdate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN row matters because NaN survives subtraction and multiplication by zero; only
    // overwriting the force empties it.
    const ofPoint added[] = {{0.0f, 0.0f, 0.0f}, {3.0f, -4.0f, 0.0f}, {1e30f, -1e30f, 5.0f}, {nan, nan, nan}};
    const float steps[] = {0.1f, 0.0f, -1.0f, nan};
    for (bool useEuler : integrators) {
        for (const ofPoint& f : added) {
            for (float dt : steps) {
                SCOPED_TRACE(std::string(integratorName(useEuler)) + " dt=" + std::to_string(dt) +
                             " f.x=" + std::to_string(f.x));
                PointBody body(useEuler);
                body.addForce(f);
                body.addForce(f);
                body.update(dt, 0.0f);
                expectForceEmpty(body);
            }
        }
    }
}

// A long run with changing steps and forces, compared step by step: catches any rounding taken
// in another order, a fused multiply-add, or a division replaced by a rounded reciprocal.
TEST(BodyTest, LongRunMatchesTheStepDefinitionBitForBit) {
    for (bool useEuler : integrators) {
        SCOPED_TRACE(integratorName(useEuler));
        PointBody body(useEuler);
        Axis axes[3] = {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
        // A fixed seed makes every run take the same steps. Unsigned arithmetic wraps by
        // definition, and 16 bits divided by 65536 give an exact float in [0, 1).
        unsigned seed = 12345;
        auto nextUnit = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) & 0xFFFF) / 65536.0f;
        };
        for (int step = 0; step < 2000; ++step) {
            const float dt = 0.001f + 0.049f * nextUnit();
            // The order in which the two arguments draw their numbers is up to the compiler, so x
            // and y may swap values between builds. The reference reads its forces from `f`, so
            // the comparison holds either way.
            const ofPoint f((nextUnit() - 0.5f) * 20.0f, (nextUnit() - 0.5f) * 20.0f, 0.0f);
            body.addForce(f);
            body.update(dt, 0.0f);
            axes[0] = referenceStep(axes[0], f.x, dt, useEuler);
            axes[1] = referenceStep(axes[1], f.y, dt, useEuler);
            axes[2] = referenceStep(axes[2], f.z, dt, useEuler);
            SCOPED_TRACE("step " + std::to_string(step));
            expectMatchesReference(body, axes);
            // Once one step differs, the later ones would most likely differ too, so the run stops
            // at the first mismatch.
            if (HasFailure()) return;
        }
    }
}

// Nothing checks the step: zero, negative, huge and non-finite steps are each taken as one step,
// and infinities and NaNs come out exactly where IEEE arithmetic puts them (an infinite step
// sends the body to -infinity on x, and turns the resting z axis into NaN, 0 times infinity).
TEST(BodyTest, UncheckedStepsPassThroughTheArithmetic) {
    const float inf = std::numeric_limits<float>::infinity();
    // 1e-45f is the smallest positive float; its half rounds to 0 in referenceStep, so RK4's
    // middle rates equal the starting velocity.
    const float steps[] = {0.0f, -0.0f, -0.1f, -1e30f, 1e30f, FLT_MAX, 1e-45f, inf, -inf,
                           std::numeric_limits<float>::quiet_NaN()};
    for (bool useEuler : integrators) {
        for (float dt : steps) {
            SCOPED_TRACE(std::string(integratorName(useEuler)) + " dt=" + std::to_string(dt));
            PointBody body(useEuler);
            Axis axes[3] = {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
            // The second step starts from whatever the first produced. With an infinite Euler
            // step, x and its velocity are both -infinity after the first; the spring is then
            // +infinity, and adding its push to the velocity gives NaN.
            for (int step = 0; step < 2; ++step) {
                body.update(dt, 0.0f);
                for (Axis& axis : axes) axis = referenceStep(axis, 0.0f, dt, useEuler);
            }
            expectMatchesReference(body, axes);
            expectForceEmpty(body);
        }
    }
}

}  // namespace
