#pragma once

#include "ExactShip.h"
#include "FourStageRk4Ship.h"
#include "Simulation.h"
#include "SpringSettings.h"

// The program's two ships beside two more, on a spring the learner chooses: the exact motion
// (the yardstick) and the textbook four-stage RK4. All four get the same steps, the same turning
// and the same held thrust; the two extra ones follow the Simulation's own, which stay exactly
// the program's (bit for bit with the default spring).
//
// Use: after Simulation::setup(), construct an Experiment on it; after every
// Simulation::update(), call followUpdate(). A fresh Simulation with a fresh Experiment on it
// starts over (Reset); the Experiment must not outlive its Simulation.
class Experiment {
public:
    enum class Ship { euler, rk4, fourStageRk4, exact };

    // A ship beyond this many world units on either axis has left the world: ten view widths,
    // where held thrust alone rests a ship at most 10 units out (on the softest spring, k = 1).
    static constexpr double worldBound = 100.0;

    struct Health {
        bool leftWorld;  // beyond worldBound, or its position is no longer a number
        bool notFinite;  // some coordinate of its position or velocity is infinite or not a number
    };

    struct Point {
        double x, y;
    };

    // Writes the spring into the Simulation's two ships, which setup() has just made.
    Experiment(Simulation& simulation, const SpringSettings& spring);

    // Takes the step the Simulation's last update took, with the same thrust and heading.
    void followUpdate();

    const ExactShip& exact() const { return exactShip; }
    const FourStageRk4Ship& fourStageRk4() const { return fourStageShip; }

    struct Motion {
        Point position;
        Point velocity;
    };

    Motion motion(Ship ship) const;
    // How far the ship is from the exact one, in world units.
    double positionError(Ship ship) const;
    Health health(Ship ship) const;

private:
    Simulation& simulation;
    float lastTime;  // the Simulation's clock reading at the step before
    ExactShip exactShip;
    FourStageRk4Ship fourStageShip;
};
