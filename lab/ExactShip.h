#pragma once

#include "SpringSettings.h"

// The motion the ships approximate, in double precision: a point of mass 1 on the spring-damper
// x'' = -k x - b x' + F, where F is held constant over each step, as the ships hold their thrust.
// Each step is the exact solution of that linear equation over the step (the exponential of its
// 2 x 2 matrix per axis), so the only error is rounding: about 1e-16 relative per step.
class ExactShip {
public:
    explicit ExactShip(const SpringSettings& spring);

    // Moves the state on by dt seconds under the spring and the force (forceX, forceY), held.
    void step(double dt, double forceX, double forceY);

    // Starts like every ship: at rest at (1, 1).
    double x = 1.0, y = 1.0;    // world units
    double vx = 0.0, vy = 0.0;  // world units per second

private:
    double stiffness;
    double damping;
};
