// Body's two steps. Both read the acceleration once, from the forces gathered for the step
// (the spring-damper's and whatever was added), and hold it across the step: Euler moves with
// the new velocity, RK4 with the weighted mean of its four samples, which, with the
// acceleration held, comes to the mean of the old and the new velocity. Every result is rounded
// to float, in a fixed order, so the steps give the same bits on every build.

#include "Body.h"

Body::Body(bool useEuler) : useEuler(useEuler) {}

void Body::update(float dt, float t) {
    springForce = state.position * -stiffness + state.velocity * -damping;
    addForce(springForce);
    if (useEuler) {
        stepEuler(dt);
    } else {
        stepRk4(dt, t);
    }
    force = ofPoint();
}

void Body::addForce(const ofPoint& f) { force += f; }

// The state and time are deliberately unused: the acceleration is the accumulated force of the
// step, so every sample within one step sees the same value.
ofPoint Body::computeAcceleration(const BodyState& /*at*/, float /*t*/) const { return force / mass; }

StateDerivative Body::derivativeAt(const BodyState& initial, float t) const {
    return {initial.velocity, computeAcceleration(initial, t)};
}

StateDerivative Body::derivativeAfter(const BodyState& initial, float t, float h,
                                      const StateDerivative& slope) const {
    const BodyState trial{initial.position + slope.positionRate * h,
                          initial.velocity + slope.velocityRate * h};
    return {trial.velocity, computeAcceleration(trial, t + h)};
}

void Body::stepEuler(float dt) {
    const ofPoint acceleration = force / mass;
    state.velocity = state.velocity + acceleration * dt;
    // Semi-implicit: the position moves with the velocity just updated.
    state.position = state.position + state.velocity * dt;
}

void Body::stepRk4(float dt, float t) {
    const float half = static_cast<float>(dt * 0.5);
    const StateDerivative a = derivativeAt(state, t);
    const StateDerivative b = derivativeAfter(state, t, half, a);
    const StateDerivative c = derivativeAfter(state, t, half, b);
    const StateDerivative d = derivativeAfter(state, t, dt, c);

    // The order of the sums fixes the roundings; dividing by 6 is not the same as scaling by 1/6.
    const ofPoint dxdt = (a.positionRate + (b.positionRate + c.positionRate) * 2.0f + d.positionRate) / 6.0f;
    const ofPoint dvdt = (a.velocityRate + (b.velocityRate + c.velocityRate) * 2.0f + d.velocityRate) / 6.0f;

    state.velocity = state.velocity + dvdt * dt;
    state.position = state.position + dxdt * dt;
}
