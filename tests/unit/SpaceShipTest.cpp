#include "SpaceShip.h"
#include "support/BodyChecks.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t initialHeading = 0x3FC90FDB;  // pi/2 rounded to float

// Sees every force on its way into the accumulator: the thrust first, then the spring.
class ForceRecordingShip : public SpaceShip {
public:
    using SpaceShip::SpaceShip;
    void addForce(const ofPoint& f) override {
        added.push_back(f);
        SpaceShip::addForce(f);
    }
    std::vector<ofPoint> added;
};

void expectSameMotion(const Body& actual, const Body& expected) {
    expectBits(actual.state.position, expected.state.position, "position");
    expectBits(actual.state.velocity, expected.state.velocity, "velocity");
    expectBits(actual.springForce, expected.springForce, "springForce");
    expectBits(actual.force, ofPoint(), "force");
}

// The thrust along a heading: sine and cosine in double, each stored as float, then scaled.
ofPoint thrustAlong(float heading, float magnitude) {
    const float x = static_cast<float>(std::cos(static_cast<double>(heading)));
    const float y = static_cast<float>(std::sin(static_cast<double>(heading)));
    return {x * magnitude, y * magnitude, 0.0f * magnitude};
}

ForceRecordingShip* configure(ForceRecordingShip& ship, const KeyState& keys) {
    ship.keys = &keys;
    ship.thrust = 10.0f;
    ship.color = 0x0000FF;
    return &ship;
}

// ---------------------------------------------------------------------------------------------

TEST(SpaceShipTest, NewShipPointsAlongPlusYFromTheBodyStartState) {
    for (bool useEuler : {true, false}) {
        const SpaceShip ship(useEuler);
        EXPECT_EQ(bitsOf(ship.heading), initialHeading);
        EXPECT_EQ(ship.useEuler, useEuler);
        expectSameMotion(ship, PointBody(useEuler));
    }
}

// One update with the given keys held: the heading it leaves and the thrust it adds.
struct KeysCase {
    bool left, right, up;
    std::uint32_t heading;
};

const KeysCase keysCases[] = {
    {false, false, false, initialHeading}, {false, false, true, initialHeading},
    {true, false, false, 0x3FCE2E93},     // pi/2 + 0.04, summed in double
    {false, true, false, 0x3FC3F123},     // pi/2 - 0.04
    {true, true, false, initialHeading},  // up by 0.04, then down again
    {true, false, true, 0x3FCE2E93},       {false, true, true, 0x3FC3F123},
    {true, true, true, initialHeading},
};

TEST(SpaceShipTest, HeldKeysTurnThenThrustAlongTheNewHeading) {
    for (const KeysCase& row : keysCases) {
        SCOPED_TRACE(std::string("left=") + (row.left ? "1" : "0") + " right=" + (row.right ? "1" : "0") +
                     " up=" + (row.up ? "1" : "0"));
        KeyState keys;
        keys.left = row.left;
        keys.right = row.right;
        keys.up = row.up;
        ForceRecordingShip ship(true);
        configure(ship, keys)->update(0.1f, 0.0f);

        EXPECT_EQ(bitsOf(ship.heading), row.heading) << ship.heading;
        // The thrust is added, through the virtual call, also when it is zero; the spring follows.
        ASSERT_EQ(ship.added.size(), 2u);
        expectBits(ship.added[0], thrustAlong(ship.heading, row.up ? 10.0f : 0.0f), "thrust");
        expectBits(ship.added[1], ship.springForce, "spring");
    }
}

TEST(SpaceShipTest, ThrustAtTheInitialHeadingHasATinyNegativeX) {
    KeyState keys;
    keys.up = true;
    ForceRecordingShip ship(true);
    configure(ship, keys)->update(0.1f, 0.0f);

    ASSERT_FALSE(ship.added.empty());
    EXPECT_EQ(bitsOf(ship.added[0].x), 0xB4EAAC7Au) << ship.added[0].x;  // 10 * float(cos(pi/2 as float))
    EXPECT_EQ(bitsOf(ship.added[0].y), 0x41200000u) << ship.added[0].y;  // 10
    EXPECT_EQ(ship.added[0].z, 0.0f);
}

// The thrust joins the spring force for exactly the step it was added in, and is gone after it:
// a step of zero length leaves the ship where it was, and its thrust is lost.
TEST(SpaceShipTest, ThrustActsOnItsOwnStepOnlyAndIsLostInAZeroStep) {
    const struct {
        const char* name;
        float thrustStep;
    } cases[] = {{"thrust in a step of 0.1 s", 0.1f}, {"thrust in a zero step", 0.0f}};
    for (bool useEuler : {true, false}) {
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(useEuler ? "Euler, " : "RK4, ") + row.name);
            KeyState keys;
            ForceRecordingShip ship(useEuler);
            configure(ship, keys);
            const BodyState start = ship.state;
            PointBody reference(useEuler);

            keys.up = true;
            reference.addForce(thrustAlong(ship.heading, 10.0f));
            ship.update(row.thrustStep, 0.0f);
            reference.update(row.thrustStep, 0.0f);
            expectSameMotion(ship, reference);
            if (row.thrustStep == 0.0f) {
                expectBits(ship.state.position, start.position, "position");
                expectBits(ship.state.velocity, start.velocity, "velocity");
            }

            keys.up = false;
            ship.update(0.1f, 0.0f);
            reference.update(0.1f, 0.0f);
            expectSameMotion(ship, reference);
        }
    }
}

TEST(SpaceShipTest, HeadingIsNeverWrapped) {
    KeyState keys;
    keys.left = true;
    keys.up = true;
    ForceRecordingShip ship(false);
    configure(ship, keys);

    float expected = floatFromBits(initialHeading);
    for (int turn = 0; turn < 200; ++turn) {
        ship.update(0.001f, 0.0f);
        expected = static_cast<float>(static_cast<double>(expected) + 0.04);
        ASSERT_EQ(bitsOf(ship.heading), bitsOf(expected)) << "turn " << turn;
        // The thrust follows the unwrapped angle; float sine and cosine would round differently
        // at some of these headings.
        expectBits(ship.added[ship.added.size() - 2], thrustAlong(ship.heading, 10.0f),
                   "thrust on turn " + std::to_string(turn));
    }
    EXPECT_EQ(bitsOf(ship.heading), 0x411921F4u) << ship.heading;
    EXPECT_GT(ship.heading, 2.0 * 3.141592653589793);
    EXPECT_NEAR(ship.heading, 3.141592653589793 / 2 + 8.0, 1e-4);
}

// Without a key record no key is held: the ship moves under the spring alone, and takes dt and t
// through to the body unchanged.
TEST(SpaceShipTest, ShipWithoutKeysMovesLikeAPlainBody) {
    for (bool useEuler : {true, false}) {
        SCOPED_TRACE(useEuler ? "Euler" : "RK4");
        SpaceShip ship(useEuler);
        ship.keys = nullptr;
        ship.thrust = 10.0f;
        PointBody body(useEuler);
        for (float dt : {0.016f, 0.0f, 0.5f, -0.02f, 0.033f}) {
            ship.update(dt, 7.0f);
            body.update(dt, 7.0f);
            expectSameMotion(ship, body);
        }
        EXPECT_EQ(bitsOf(ship.heading), initialHeading);
    }
}

}  // namespace
