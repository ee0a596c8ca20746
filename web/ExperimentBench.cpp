// The page's experiment on the demo's side, exported to the page's script as Module._name: the
// spring's stiffness k and damping b, which take effect with the next app (the page resets the
// run: a new spring is a new experiment; their text is read by the runs' module,
// RunsModule.cpp); which of the experiment's ships are drawn; and each ship's distance from the
// exact motion and its health, for the plot and the page's lines.

#include "PageSimulation.h"
#include "ofKitControl.h"

#include <emscripten/emscripten.h>

#include <limits>

namespace {

const Experiment* experiment() {
    const auto* app = static_cast<const PageSimulation*>(ofGetAppPtr());
    return app ? app->experiment() : nullptr;
}

bool isShip(int ship) { return ship >= 0 && ship <= static_cast<int>(Experiment::Ship::exact); }

}  // namespace

extern "C" {

// The spring k = `stiffness`, b = `damping` for every app made after it: as the runs' module read
// it from the page's fields or address, or from a run file.
EMSCRIPTEN_KEEPALIVE void shipdriftUseSpring(float stiffness, float damping) {
    PageSimulation::useSpring({stiffness, damping});
}

EMSCRIPTEN_KEEPALIVE double shipdriftStiffness() { return PageSimulation::spring().stiffness; }

EMSCRIPTEN_KEEPALIVE double shipdriftDamping() { return PageSimulation::spring().damping; }

// Which extra ships are drawn (each 0 or 1); from the next frame on, through Resets too.
EMSCRIPTEN_KEEPALIVE void shipdriftShowShips(int exact, int fourStageRk4) {
    PageSimulation::showShips(exact != 0, fourStageRk4 != 0);
}

// Ship by Experiment::Ship's order: Euler, RK4, the four-stage RK4, the exact one. Its distance
// from the exact ship in world units; NaN before the first app or once the demo has ended.
EMSCRIPTEN_KEEPALIVE double shipdriftPositionError(int ship) {
    const Experiment* lab = experiment();
    if (!lab || !isShip(ship)) return std::numeric_limits<double>::quiet_NaN();
    return lab->positionError(static_cast<Experiment::Ship>(ship));
}

// 1 if the ship has left the world, plus 2 once its numbers are no longer finite.
EMSCRIPTEN_KEEPALIVE int shipdriftShipHealth(int ship) {
    const Experiment* lab = experiment();
    if (!lab || !isShip(ship)) return 0;
    const Experiment::Health health = lab->health(static_cast<Experiment::Ship>(ship));
    return (health.leftWorld ? 1 : 0) + (health.notFinite ? 2 : 0);
}
}
