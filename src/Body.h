#pragma once

#include "ofPoint.h"

struct BodyState {
    ofPoint position;  // world units
    ofPoint velocity;  // world units per second
};

// The rates of change of a BodyState.
struct StateDerivative {
    ofPoint positionRate;  // a velocity
    ofPoint velocityRate;  // an acceleration
};

// A point body tied to the world origin by a spring-damper, advanced by either a semi-implicit
// Euler step or an RK4 step. Both integrators take the acceleration once per step, from the
// forces accumulated for that step, and hold it constant across the step.
class Body {
public:
    explicit Body(bool useEuler);
    virtual ~Body() = default;

    // Adds the spring-damper force, advances the state by dt with this body's integrator and
    // empties the force accumulator. t is the current time; nothing depends on it.
    virtual void update(float dt, float t);
    virtual void draw() = 0;
    // Adds f to the forces that act on the next update only.
    virtual void addForce(const ofPoint& f);

    BodyState state{{1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    ofPoint springForce;  // from the latest update
    float mass = 1.0f;
    ofPoint force;  // accumulated since the last update
    bool useEuler;
    // The spring-damper: a pull of stiffness times the distance towards the origin and a drag of
    // damping times the velocity. The program keeps these defaults; experiments may set others.
    float stiffness = 10.0f;  // per second squared, for mass 1
    float damping = 1.0f;     // per second, for mass 1

private:
    ofPoint computeAcceleration(const BodyState& at, float t) const;
    StateDerivative derivativeAt(const BodyState& initial, float t) const;
    StateDerivative derivativeAfter(const BodyState& initial, float t, float h,
                                    const StateDerivative& slope) const;
    void stepEuler(float dt);
    void stepRk4(float dt, float t);
};
