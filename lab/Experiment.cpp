// Experiment: the step and the thrust are read back from the Simulation after its update. The
// step is its clock reading minus the one before, the same float subtraction the Simulation
// makes; the thrust is what a ship adds in SpaceShip::update, from its heading after turning.

#include "Experiment.h"
#include "SinCos.h"

#include <cmath>

namespace {

// The force SpaceShip::update adds along the heading, formed the same way and from the same
// floats; all ships share the keys, so they share the heading too.
ofPoint heldThrust(const SpaceShip& ship) {
    const bool up = ship.keys && ship.keys->up;
    const float thrustMagnitude = up ? ship.thrust : 0.0f;
    const SinCos turn = sinCos(static_cast<double>(ship.heading));
    const ofPoint direction(static_cast<float>(turn.cos), static_cast<float>(turn.sin), 0.0f);
    return direction * thrustMagnitude;
}

Experiment::Point pointOf(const ofPoint& p) { return {p.x, p.y}; }

}  // namespace

Experiment::Experiment(Simulation& simulation, const SpringSettings& spring)
    : simulation(simulation), lastTime(simulation.lastTime), exactShip(spring), fourStageShip(spring) {
    for (SpaceShip* ship : {simulation.eulerShip, simulation.rk4Ship}) {
        ship->stiffness = spring.stiffness;
        ship->damping = spring.damping;
    }
}

void Experiment::followUpdate() {
    const float dt = simulation.lastTime - lastTime;
    lastTime = simulation.lastTime;
    const ofPoint thrust = heldThrust(*simulation.rk4Ship);
    exactShip.step(dt, thrust.x, thrust.y);
    fourStageShip.step(dt, thrust);
}

Experiment::Motion Experiment::motion(Ship ship) const {
    const auto motionOf = [](const BodyState& state) {
        return Motion{pointOf(state.position), pointOf(state.velocity)};
    };
    switch (ship) {
        case Ship::euler: return motionOf(simulation.eulerShip->state);
        case Ship::rk4: return motionOf(simulation.rk4Ship->state);
        case Ship::fourStageRk4: return motionOf(fourStageShip.state);
        case Ship::exact: break;
    }
    return {{exactShip.x, exactShip.y}, {exactShip.vx, exactShip.vy}};
}

double Experiment::positionError(Ship ship) const {
    const Point p = motion(ship).position;
    const double dx = p.x - exactShip.x, dy = p.y - exactShip.y;
    // Not hypot: sqrt is correctly rounded on every platform, hypot is not.
    return std::sqrt(dx * dx + dy * dy);
}

Experiment::Health Experiment::health(Ship ship) const {
    const auto [p, v] = motion(ship);
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y);
    const bool inside = std::fabs(p.x) <= worldBound && std::fabs(p.y) <= worldBound;
    return {!inside, !finite};
}
