#pragma once

#include "Simulation.h"
#include "ofKitControl.h"
#include "support/FloatBits.h"

#include <array>
#include <cstdint>

// The state's bits in the page's order (shipdriftStateBits): for Euler's ship, then RK4's, the
// heading, position x and y, velocity x and y; then the app's clock at its latest update.
using StateBits = std::array<std::uint32_t, 11>;

inline StateBits stateBits(const Simulation& app) {
    StateBits bits{};
    std::size_t at = 0;
    for (const SpaceShip* ship : {app.eulerShip, app.rk4Ship})
        for (const float value : {ship->heading, ship->state.position.x, ship->state.position.y, ship->state.velocity.x,
                                  ship->state.velocity.y})
            bits[at++] = bitsOf(value);
    bits[at] = bitsOf(app.lastTime);
    return bits;
}

// The real Simulation as the kit runs it, on the manual clock: setup and the first update at
// reading 0, then each update at the reading it is given.
class ClockedApp {
public:
    ClockedApp() {
        app.setup();
        app.update();
    }

    void updateAt(std::uint64_t reading) {
        ofManualClock::milliseconds = reading;
        app.update();
    }

    ofManualClockScope clock{0};
    Simulation app;
};
