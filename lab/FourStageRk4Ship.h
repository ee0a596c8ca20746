#pragma once

#include "Body.h"
#include "SpringSettings.h"
#include "ofPoint.h"

// The textbook fourth-order Runge-Kutta step, unlike Body's RK4 step, which holds one
// acceleration for the whole step: here the force (the spring-damper's and the held thrust) is
// evaluated anew at each of the four stages. Single precision like the program's ships, every
// operation rounded to float in a fixed order, so it gives the same bits on every build.
class FourStageRk4Ship {
public:
    explicit FourStageRk4Ship(const SpringSettings& spring);

    // Moves the state on by dt seconds, with `heldForce` (the thrust) acting at every stage.
    void step(float dt, const ofPoint& heldForce);

    // Starts like every ship: at rest at (1, 1).
    BodyState state{{1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

private:
    float stiffness;
    float damping;

    // The rates of change at `at`, with the force summed as Body sums it: the held force first,
    // then the spring-damper's; mass 1.
    StateDerivative derivative(const BodyState& at, const ofPoint& heldForce) const;
};
