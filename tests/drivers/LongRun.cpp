// long-run: both ships of the demo's Simulation through 400,000 scripted updates at 144 frames
// per second (46 minutes of play) with the left arrow held most of the time, so that the
// heading winds up past 15,000 radians, where C libraries' sine and cosine part the most. Prints
// both ships' state every 10,000 updates as float bit patterns; the Windows build under Wine
// must print the same lines as the Linux build (tests/windows/SameAsLinuxTest.sh).

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "support/FloatBits.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

void print(const SpaceShip& ship) {
    std::printf(" %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32, bitsOf(ship.heading),
                bitsOf(ship.state.position.x), bitsOf(ship.state.position.y), bitsOf(ship.state.velocity.x),
                bitsOf(ship.state.velocity.y));
}

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofManualClockScope clock;
    Simulation simulation;
    ofStartApp(&simulation);

    constexpr int updates = 400000;
    for (int update = 1; update <= updates; ++update) {
        // Left held except for one update in 50, up held for 3 updates in 7.
        simulation.setKeyState(OF_KEY_LEFT, update % 50 != 0);
        simulation.setKeyState(OF_KEY_UP, update % 7 < 3);
        ofManualClock::milliseconds = static_cast<std::uint64_t>(update) * 1000 / 144;
        ofRunLoopPasses(1);
        if (update % 10000 == 0) {
            std::printf("%d", update);
            print(*simulation.eulerShip);
            print(*simulation.rk4Ship);
            std::printf("\n");
        }
    }
    ofStopApp();
    return 0;
}
