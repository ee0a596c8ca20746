/*
 * Drives a Simulation with a hand-set clock and key codes and checks what its key flags and its
 * two ships make of them. The key tests use a bare Simulation without calling setup; the ship
 * tests use a fixture that installs the clock first and then runs setup. Updates are checked in
 * two ways: logging ships record the steps handed out, and the real ships are compared with ships
 * driven by hand. Times and ship states are compared by their bits, so the smallest rounding
 * difference fails.
 */
#include "Simulation.h"
#include "ofKitControl.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

// Simulation without a window: setup only records the background, and vertical sync finds no
// GL context to act on. The clock is driven by hand throughout.
namespace {

// The order left, up, right matters, because the tables below fill this by position.
struct Flags {
    bool left, up, right;
};

Flags flagsOf(const KeyState& keys) { return {keys.left, keys.up, keys.right}; }

void expectFlags(const KeyState& keys, Flags expected) {
    EXPECT_EQ(keys.left, expected.left);
    EXPECT_EQ(keys.up, expected.up);
    EXPECT_EQ(keys.right, expected.right);
}

class SimulationTest : public testing::Test {
protected:
    // Not zero, so that using the raw clock instead of the time since its reset would show: after
    // the first 3 ms lastTime must be 0.003, not 50.003.
    static constexpr std::uint64_t start = 50000;

    void SetUp() override { simulation.setup(); }

    // Must stay above simulation: members are built in order and destroyed in reverse, so the
    // manual clock is in place for the simulation's whole life.
    ofManualClockScope clock{start};

    void advanceClock(std::uint64_t milliseconds) { ofManualClock::milliseconds += milliseconds; }

    Simulation simulation;
};

// --- Keys ------------------------------------------------------------------------------------

TEST(SimulationKeyTest, AllFlagsStartClear) {
    const Simulation simulation;
    expectFlags(simulation.keyState, {false, false, false});
    EXPECT_EQ(simulation.mouseX, 0);
    EXPECT_EQ(simulation.mouseY, 0);
}

TEST(SimulationKeyTest, ArrowKeysSetAndClearTheirOwnFlag) {
    struct ArrowCase {
        int key;
        Flags held;
    };
    const ArrowCase arrows[] = {
        {OF_KEY_LEFT, {true, false, false}},
        {OF_KEY_UP, {false, true, false}},
        {OF_KEY_RIGHT, {false, false, true}},
    };
    for (const ArrowCase& arrow : arrows) {
        SCOPED_TRACE(arrow.key);
        Simulation simulation;
        simulation.keyPressed(arrow.key);
        expectFlags(simulation.keyState, arrow.held);
        simulation.keyReleased(arrow.key);
        expectFlags(simulation.keyState, {false, false, false});
    }
}

// Every code but the three arrows, pressed or released, with the arrows up and with them held.
TEST(SimulationKeyTest, OtherKeysChangeNothing) {
    // Several codes sit close to the arrows, which are 100 to 102 with bit 256 added, so 356 to
    // 358. 355 lies just below them, 356 + 512 has all of left's bits and one more, which a masked
    // comparison would accept, and -356 would catch a dropped sign.
    std::vector<int> others = {OF_KEY_ESC, OF_KEY_DOWN, 'a', 'A', 'z', ' ', 0, 13, 127, 255,
                               100, 101, 102,  // the arrows' GLUT codes without the special-key bit
                               256, 355, 360, 612, 356 + 512, -1, -356, INT_MIN, INT_MAX};
    for (int functionKey = 1; functionKey <= 12; ++functionKey) others.push_back(functionKey | 256);
    for (int key = 104; key <= 108; ++key) others.push_back(key | 256);  // page up/down, home, end, insert

    // A flag wrongly set shows only while the arrows are up, one wrongly cleared only while they
    // are held.
    for (bool arrowsHeld : {false, true}) {
        Simulation simulation;
        if (arrowsHeld) {
            for (int arrow : {OF_KEY_LEFT, OF_KEY_UP, OF_KEY_RIGHT}) simulation.keyPressed(arrow);
        }
        const Flags before = flagsOf(simulation.keyState);
        for (int key : others) {
            SCOPED_TRACE("key " + std::to_string(key) + (arrowsHeld ? " with arrows held" : ""));
            simulation.keyPressed(key);
            expectFlags(simulation.keyState, before);
            simulation.keyReleased(key);
            expectFlags(simulation.keyState, before);
            // Asks for the opposite of what the flags hold now, so a write to any of them would be
            // seen.
            simulation.setKeyState(key, !arrowsHeld);
            expectFlags(simulation.keyState, before);
        }
    }
}

TEST(SimulationKeyTest, RepeatsAndStrayReleasesAreSingleEvents) {
    Simulation simulation;
    simulation.keyReleased(OF_KEY_UP);  // never pressed
    expectFlags(simulation.keyState, {false, false, false});

    // Five presses and one release leave the flag clear: presses are not counted, so key repeat
    // cannot leave a key stuck.
    for (int repeat = 0; repeat < 5; ++repeat) simulation.keyPressed(OF_KEY_UP);
    expectFlags(simulation.keyState, {false, true, false});
    simulation.keyReleased(OF_KEY_UP);
    expectFlags(simulation.keyState, {false, false, false});
    simulation.keyReleased(OF_KEY_UP);
    expectFlags(simulation.keyState, {false, false, false});
}

TEST(SimulationKeyTest, BothTurnKeysCanBeHeldTogether) {
    Simulation simulation;
    simulation.keyPressed(OF_KEY_LEFT);
    simulation.keyPressed(OF_KEY_RIGHT);
    expectFlags(simulation.keyState, {true, false, true});
    simulation.keyReleased(OF_KEY_LEFT);
    expectFlags(simulation.keyState, {false, false, true});
}

// --- Set-up ----------------------------------------------------------------------------------

TEST_F(SimulationTest, SetupBuildsTwoShipsSharingTheKeys) {
    EXPECT_EQ(viewWidth, 10.0f);
    EXPECT_EQ(bitsOf(simulation.lastTime), 0u);  // the clock was reset with the test clock installed

    ASSERT_NE(simulation.eulerShip, nullptr);
    ASSERT_NE(simulation.rk4Ship, nullptr);
    EXPECT_NE(simulation.eulerShip, simulation.rk4Ship);

    EXPECT_TRUE(simulation.eulerShip->useEuler);
    EXPECT_FALSE(simulation.rk4Ship->useEuler);
    EXPECT_EQ(simulation.eulerShip->color, 0x0000FF);
    EXPECT_EQ(simulation.rk4Ship->color, 0xFF0000);
    for (const SpaceShip* ship : {simulation.eulerShip, simulation.rk4Ship}) {
        // Both ships point at the simulation's own flags, so a key event reaches them without
        // being passed on.
        EXPECT_EQ(ship->keys, &simulation.keyState);
        EXPECT_EQ(ship->thrust, 10.0f);
    }
}

// --- Update ----------------------------------------------------------------------------------

struct Call {
    const char* ship;
    float dt;
    float t;
};

// Stands in for a ship and writes each update it receives into a shared log.
class LoggingShip : public SpaceShip {
public:
    LoggingShip(bool useEuler, const char* name, std::vector<Call>& log)
        : SpaceShip(useEuler), name(name), log(log) {}
    void update(float dt, float t) override {
        log.push_back({name, dt, t});
        SpaceShip::update(dt, t);
    }

private:
    const char* name;
    std::vector<Call>& log;
};

// Clock steps of a run: ordinary frames, two updates in one millisecond, and a stall.
TEST_F(SimulationTest, BothShipsTakeTheSameMeasuredStepRk4First) {
    std::vector<Call> log;
    // The ships from setup are freed before their pointers are replaced. The new ones refer to
    // log, a local that ends before the fixture's simulation does, so no update may follow this
    // test body.
    delete simulation.eulerShip;
    delete simulation.rk4Ship;
    simulation.eulerShip = new LoggingShip(true, "euler", log);
    simulation.rk4Ship = new LoggingShip(false, "rk4", log);

    const std::uint64_t steps[] = {3, 16, 17, 0, 0, 16, 5000, 1, 16};
    std::uint64_t elapsed = 0;
    float previous = 0.0f;
    for (std::uint64_t step : steps) {
        advanceClock(step);
        elapsed += step;
        simulation.update();

        // dt is the difference of two times already rounded to float, not the step divided by
        // 1000: at the second step it is 0.019f - 0.003f, which need not have the bits of 0.016f.
        const float now = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
        const float dt = now - previous;
        previous = now;
        SCOPED_TRACE("after " + std::to_string(elapsed) + " ms");
        // One call per ship, even for a step of 0 ms; the 5000 ms stall is also handed over whole,
        // neither split nor capped.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_STREQ(log[0].ship, "rk4");
        EXPECT_STREQ(log[1].ship, "euler");
        for (const Call& call : log) {
            EXPECT_EQ(bitsOf(call.dt), bitsOf(dt)) << call.dt << " vs " << dt;
            EXPECT_EQ(bitsOf(call.t), bitsOf(now)) << call.t;
        }
        EXPECT_EQ(bitsOf(simulation.lastTime), bitsOf(now));
        log.clear();
    }
}

// The real ships, compared with ships driven by hand through the same steps and keys.
TEST_F(SimulationTest, ShipsMoveAsTheirIntegratorsWithTheHeldKeys) {
    KeyState keys;
    SpaceShip euler(true);
    SpaceShip rk4(false);
    // Given the same thrust as setup gives the simulation's ships, but flags of their own that the
    // test fills in.
    for (SpaceShip* ship : {&euler, &rk4}) {
        ship->keys = &keys;
        ship->thrust = 10.0f;
    }

    // Key events arrive before the frame's update; `held` is what both ships must then see.
    struct Frame {
        std::uint64_t milliseconds;
        int pressed;  // 0 for none
        int released;
        Flags held;
    };
    // Held keys carry over from row to row: up and left, then left alone once up is released, then
    // right alone when right is pressed and left released in one frame. 'q' and down set no flag.
    const Frame frames[] = {
        {16, OF_KEY_UP, 0, {false, true, false}},
        {17, OF_KEY_LEFT, 0, {true, true, false}},
        {0, 0, 0, {true, true, false}},
        {250, 0, OF_KEY_UP, {true, false, false}},
        {16, OF_KEY_RIGHT, OF_KEY_LEFT, {false, false, true}},
        {4000, 'q', OF_KEY_RIGHT, {false, false, false}},
        {16, OF_KEY_DOWN, 0, {false, false, false}},
    };
    std::uint64_t elapsed = 0;
    float previous = 0.0f;
    for (const Frame& frame : frames) {
        advanceClock(frame.milliseconds);
        elapsed += frame.milliseconds;
        if (frame.pressed) simulation.keyPressed(frame.pressed);
        if (frame.released) simulation.keyReleased(frame.released);
        // Taken from the table, not from simulation.keyState, so a mistake in key handling shows
        // up as ships that part.
        keys.left = frame.held.left;
        keys.up = frame.held.up;
        keys.right = frame.held.right;
        simulation.update();

        const float now = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
        rk4.update(now - previous, now);
        euler.update(now - previous, now);
        previous = now;

        SCOPED_TRACE("after " + std::to_string(elapsed) + " ms");
        // Comparing bits also tells 0.0 from -0.0, which == would take as equal.
        for (auto [actual, expected] : {std::pair{simulation.eulerShip, &euler}, std::pair{simulation.rk4Ship, &rk4}}) {
            EXPECT_EQ(bitsOf(actual->heading), bitsOf(expected->heading));
            EXPECT_EQ(bitsOf(actual->state.position.x), bitsOf(expected->state.position.x));
            EXPECT_EQ(bitsOf(actual->state.position.y), bitsOf(expected->state.position.y));
            EXPECT_EQ(bitsOf(actual->state.velocity.x), bitsOf(expected->state.velocity.x));
            EXPECT_EQ(bitsOf(actual->state.velocity.y), bitsOf(expected->state.velocity.y));
        }
    }
}

}  // namespace
