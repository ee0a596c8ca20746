#include "Experiment.h"
#include "ofKitControl.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Ship = Experiment::Ship;
constexpr Ship allShips[] = {Ship::euler, Ship::rk4, Ship::fourStageRk4, Ship::exact};
const char* nameOf(Ship ship) {
    switch (ship) {
        case Ship::euler: return "Euler";
        case Ship::rk4: return "RK4";
        case Ship::fourStageRk4: return "four-stage RK4";
        case Ship::exact: break;
    }
    return "exact";
}

// The keys of update n: thrust in two bursts, a turn to the left and, overlapping the second
// burst, one to the right.
struct Keys {
    bool up, left, right;
};
Keys keysOf(int update) {
    return {(update >= 60 && update < 120) || (update >= 200 && update < 260), update >= 120 && update < 159,
            update >= 200 && update < 230};
}

// A Simulation without a window on the manual clock, at a steady frame rate (whole milliseconds),
// with an Experiment following it unless `spring` is null.
class ScriptedRun {
public:
    ScriptedRun(int fps, const SpringSettings* spring) : fps(fps) {
        simulation.setup();
        if (spring) experiment = std::make_unique<Experiment>(simulation, *spring);
    }

    // One update of the kit's loop: the keys, the clock, the Simulation, then the Experiment.
    void update() {
        ++updates;
        const Keys keys = keysOf(updates);
        simulation.setKeyState(OF_KEY_UP, keys.up);
        simulation.setKeyState(OF_KEY_LEFT, keys.left);
        simulation.setKeyState(OF_KEY_RIGHT, keys.right);
        ofManualClock::milliseconds = static_cast<std::uint64_t>(updates) * 1000 / fps;
        simulation.update();
        if (experiment) experiment->followUpdate();
    }

    ofManualClockScope clock{0};
    Simulation simulation;
    std::unique_ptr<Experiment> experiment;
    int fps;
    int updates = 0;
};

// The program's ships at the end of this script at 60 frames per second, recorded before the
// spring became a setting.
TEST(ExperimentTest, TheProgramsShipsKeepTheirBitsWithOrWithoutAnExperimentOnTheDefaultSpring) {
    const SpringSettings defaults;
    for (const SpringSettings* spring : {static_cast<const SpringSettings*>(nullptr), &defaults}) {
        SCOPED_TRACE(spring ? "with an experiment" : "alone");
        ScriptedRun run(60, spring);
        while (run.updates < 600) run.update();
        const BodyState& euler = run.simulation.eulerShip->state;
        const BodyState& rk4 = run.simulation.rk4Ship->state;
        EXPECT_EQ(bitsOf(euler.position.x), 0xBCF16E83u);
        EXPECT_EQ(bitsOf(euler.position.y), 0x3D42FCC6u);
        EXPECT_EQ(bitsOf(euler.velocity.x), 0xBDA22925u);
        EXPECT_EQ(bitsOf(euler.velocity.y), 0x3E80A03Du);
        EXPECT_EQ(bitsOf(rk4.position.x), 0xBD1B45D0u);
        EXPECT_EQ(bitsOf(rk4.position.y), 0x3D8CB372u);
        EXPECT_EQ(bitsOf(rk4.velocity.x), 0xBDCA6157u);
        EXPECT_EQ(bitsOf(rk4.velocity.y), 0x3EA048F8u);
    }
}

// The spring reaches the program's ships: one step of 100 ms from (1, 1) at rest on k = 40,
// b = 2 gives the acceleration -40 on each axis, so velocity -4 and the positions of each rule.
TEST(ExperimentTest, TheChosenSpringActsOnTheProgramsShips) {
    ofManualClockScope clock{0};
    Simulation simulation;
    simulation.setup();
    Experiment experiment(simulation, {40.0f, 2.0f});
    ofManualClock::milliseconds = 100;
    simulation.update();
    const float dt = 0.1f;
    const float velocity = -40.0f * dt;
    for (const auto& [ship, position] : {std::pair{simulation.eulerShip, 1.0f + velocity * dt},
                                         std::pair{simulation.rk4Ship, 1.0f + (-40.0f * (dt * 0.5f)) * dt}}) {
        EXPECT_EQ(bitsOf(ship->state.velocity.x), bitsOf(velocity));
        EXPECT_EQ(bitsOf(ship->state.position.y), bitsOf(position));
    }
}

// The extra ships take the Simulation's steps and its thrust along the heading after turning,
// counted here from the keys: an exact ship stepped by hand with these must agree with them.
TEST(ExperimentTest, TheExtraShipsTakeTheProgramsStepsThrustAndTurning) {
    const SpringSettings spring{40.0f, 0.5f};
    for (const int fps : {15, 60, 144}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        ScriptedRun run(fps, &spring);
        ExactShip exact(spring);
        FourStageRk4Ship fourStage(spring);
        double heading = 1.5707963705062866;
        std::uint64_t previous = 0;
        while (run.updates < 400) {
            run.update();
            const Keys keys = keysOf(run.updates);
            if (keys.left) heading += 0.04;
            if (keys.right) heading -= 0.04;
            const double dt = (ofManualClock::milliseconds - previous) / 1000.0;
            previous = ofManualClock::milliseconds;
            const double fx = keys.up ? 10.0 * std::cos(heading) : 0.0, fy = keys.up ? 10.0 * std::sin(heading) : 0.0;
            exact.step(dt, fx, fy);
            fourStage.step(static_cast<float>(dt), ofPoint(float(fx), float(fy), 0.0f));
        }
        const Experiment& experiment = *run.experiment;
        EXPECT_NEAR(experiment.exact().x, exact.x, 1e-6);
        EXPECT_NEAR(experiment.exact().y, exact.y, 1e-6);
        EXPECT_NEAR(experiment.exact().vx, exact.vx, 1e-5);
        EXPECT_NEAR(experiment.exact().vy, exact.vy, 1e-5);
        EXPECT_NEAR(experiment.fourStageRk4().state.position.x, fourStage.state.position.x, 1e-4);
        EXPECT_NEAR(experiment.fourStageRk4().state.position.y, fourStage.state.position.y, 1e-4);
        // The extra ships do what they are for: the four-stage RK4 is far nearer the exact motion.
        EXPECT_LT(experiment.positionError(Ship::fourStageRk4), experiment.positionError(Ship::rk4) / 10.0);
        EXPECT_EQ(experiment.positionError(Ship::exact), 0.0);
    }
}

// At 15 frames per second (steps of 66 and 67 ms) a stiffness of 40 is past the program's RK4
// limit, 2b/k = 0.05 s: its ship flies off and overflows, while the others run on; a fresh
// Simulation with a fresh Experiment brings every ship back.
TEST(ExperimentTest, AnUnstableShipIsReportedGoneWhileTheOthersRunOnAndAFreshStartBringsItBack) {
    const SpringSettings spring{40.0f, 1.0f};
    std::optional<ScriptedRun> run;
    run.emplace(15, &spring);
    int leftAt = 0, notFiniteAt = 0;
    while (run->updates < 20000 && !notFiniteAt) {
        run->update();
        const Experiment::Health rk4 = run->experiment->health(Ship::rk4);
        if (rk4.leftWorld && !leftAt) leftAt = run->updates;
        if (rk4.notFinite) notFiniteAt = run->updates;
        for (const Ship ship : {Ship::euler, Ship::fourStageRk4, Ship::exact}) {
            const Experiment::Health health = run->experiment->health(ship);
            ASSERT_FALSE(health.leftWorld || health.notFinite) << nameOf(ship) << " at update " << run->updates;
        }
    }
    EXPECT_GT(leftAt, 0);
    EXPECT_GT(notFiniteAt, leftAt);
    EXPECT_TRUE(run->experiment->health(Ship::rk4).leftWorld);

    run.emplace(15, &spring);
    for (const Ship ship : allShips) {
        const Experiment::Health health = run->experiment->health(ship);
        EXPECT_FALSE(health.leftWorld || health.notFinite) << nameOf(ship);
        EXPECT_EQ(run->experiment->motion(ship).position.x, 1.0) << nameOf(ship);
        EXPECT_EQ(run->experiment->motion(ship).velocity.y, 0.0) << nameOf(ship);
    }
    run->update();
    EXPECT_FALSE(run->experiment->health(Ship::rk4).notFinite);
}

// Ten minutes at 144 frames per second, at the corners of the settings: every ship whose method
// is stable there (by the limits derived in docs/physics.md, for the longest step, 7 ms) stays
// finite and in the world throughout. Only the program's RK4 has a limit inside the range.
TEST(ExperimentTest, AStableMethodsShipStaysInTheWorldForTenMinutesAtEveryCornerOfTheSettings) {
    const SpringSettings corners[] = {{1.0f, 0.0f}, {1.0f, 10.0f}, {1000.0f, 0.0f}, {1000.0f, 10.0f}, {10.0f, 1.0f}};
    const double longestStep = 0.007;
    for (const SpringSettings& spring : corners) {
        SCOPED_TRACE(testing::Message() << "k = " << spring.stiffness << ", b = " << spring.damping);
        ScriptedRun run(144, &spring);
        std::vector<Ship> stable{Ship::euler, Ship::fourStageRk4, Ship::exact};
        if (longestStep < 2.0 * spring.damping / spring.stiffness) stable.push_back(Ship::rk4);
        bool healthy = true;
        while (run.updates < 144 * 600 && healthy) {
            run.update();
            for (const Ship ship : stable) {
                const Experiment::Health health = run.experiment->health(ship);
                healthy = healthy && !health.leftWorld && !health.notFinite;
                EXPECT_TRUE(healthy) << nameOf(ship) << " at update " << run.updates;
            }
        }
    }
}

}  // namespace
