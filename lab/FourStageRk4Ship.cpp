// FourStageRk4Ship: stages at the start, twice at the middle and at the end of the step, each
// from the state at the start moved along the previous stage's rates, combined with weights
// 1, 2, 2, 1 in Body's order of sums (its RK4 step's roundings, so the two differ only in where
// the force is evaluated).

#include "FourStageRk4Ship.h"

FourStageRk4Ship::FourStageRk4Ship(const SpringSettings& spring)
    : stiffness(spring.stiffness), damping(spring.damping) {}

StateDerivative FourStageRk4Ship::derivative(const BodyState& at, const ofPoint& heldForce) const {
    const ofPoint spring = at.position * -stiffness + at.velocity * -damping;
    return {at.velocity, ofPoint() + heldForce + spring};
}

void FourStageRk4Ship::step(float dt, const ofPoint& heldForce) {
    const float half = static_cast<float>(dt * 0.5);
    const auto movedBy = [this](const StateDerivative& rate, float h) {
        return BodyState{state.position + rate.positionRate * h, state.velocity + rate.velocityRate * h};
    };
    const StateDerivative a = derivative(state, heldForce);
    const StateDerivative b = derivative(movedBy(a, half), heldForce);
    const StateDerivative c = derivative(movedBy(b, half), heldForce);
    const StateDerivative d = derivative(movedBy(c, dt), heldForce);

    const ofPoint dxdt = (a.positionRate + (b.positionRate + c.positionRate) * 2.0f + d.positionRate) / 6.0f;
    const ofPoint dvdt = (a.velocityRate + (b.velocityRate + c.velocityRate) * 2.0f + d.velocityRate) / 6.0f;

    state.velocity = state.velocity + dvdt * dt;
    state.position = state.position + dxdt * dt;
}
