// The page's bench on the demo's side, exported to the page's script as Module._name: the gaps
// between the ships and the clock for its plot and the state's bits for its tests; and a fresh
// Simulation for the kit's Reset. The page's program runs nothing but a PageSimulation.

#include "PageSimulation.h"
#include "ShipGap.h"
#include "ofKitControl.h"
#include "ofKitWeb.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace {

Simulation* simulation() { return static_cast<Simulation*>(ofGetAppPtr()); }

constexpr double none = std::numeric_limits<double>::quiet_NaN();

}  // namespace

extern "C" {

// The length of Euler's position minus RK4's, in world units; NaN once the demo has ended.
EMSCRIPTEN_KEEPALIVE double shipdriftPositionGap() {
    const Simulation* app = simulation();
    return app ? shipGap(app->eulerShip->state.position, app->rk4Ship->state.position) : none;
}

// The length of Euler's velocity minus RK4's, in world units per second.
EMSCRIPTEN_KEEPALIVE double shipdriftVelocityGap() {
    const Simulation* app = simulation();
    return app ? shipGap(app->eulerShip->state.velocity, app->rk4Ship->state.velocity) : none;
}

// The app's clock at its latest update, in seconds.
EMSCRIPTEN_KEEPALIVE double shipdriftTime() {
    const Simulation* app = simulation();
    return app ? app->lastTime : none;
}

// Ship by ship, as ExperimentBench.cpp gives it.
double shipdriftPositionError(int ship);

// What the plot samples at each hand-over of the frame's text, in one call rather than six: the
// app's clock (s), the position gap, the velocity gap, and the position errors of Euler's, RK4's
// and the four-stage RK4's ships, as the exports above give them. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const double* shipdriftSample() {
    static double sample[6];
    sample[0] = shipdriftTime();
    sample[1] = shipdriftPositionGap();
    sample[2] = shipdriftVelocityGap();
    for (int ship = 0; ship < 3; ++ship) sample[3 + ship] = shipdriftPositionError(ship);
    return sample;
}

// The bits of the state's floats, by index: for each ship, Euler's then RK4's, its heading, its
// position's x and y and its velocity's x and y; then the app's clock at its latest update.
EMSCRIPTEN_KEEPALIVE std::uint32_t shipdriftStateBits(int index) {
    const Simulation* app = simulation();
    if (!app || index < 0 || index > 10) return 0;
    const SpaceShip& ship = index < 5 ? *app->eulerShip : *app->rk4Ship;
    const float values[] = {ship.heading, ship.state.position.x, ship.state.position.y, ship.state.velocity.x,
                            ship.state.velocity.y};
    const float value = index == 10 ? app->lastTime : values[index % 5];
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
}

// Both ships back to the start: a fresh run, or the replay the page asked for.
std::unique_ptr<ofBaseApp> ofkitWebFreshApp() { return std::make_unique<PageSimulation>(); }
