// long-run: both ships of the demo's Simulation through 400,000 scripted updates at 144 frames
// per second (46 minutes of play) with the left arrow held most of the time, so that the
// heading winds up past 15,000 radians, where C libraries' sine and cosine part the most. Prints
// both ships' state every 10,000 updates as float bit patterns; the Windows build under Wine
// must print the same lines as the Linux build (tests/windows/SameAsLinuxTest.sh).

#include "Simulation.h"
#include "ofKit.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::uint64_t scriptMilliseconds = 0;
std::uint64_t scriptClock() { return scriptMilliseconds; }

std::uint32_t bits(float value) {
    std::uint32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

void print(const SpaceShip& ship) {
    std::printf(" %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32, bits(ship.heading),
                bits(ship.state.position.x), bits(ship.state.position.y), bits(ship.state.velocity.x),
                bits(ship.state.velocity.y));
}

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofSetMillisecondClock(scriptClock);
    Simulation simulation;
    ofStartApp(&simulation);

    constexpr int updates = 400000;
    for (int update = 1; update <= updates; ++update) {
        // Left held except for one update in 50, up held for 3 updates in 7.
        simulation.setKeyState(OF_KEY_LEFT, update % 50 != 0);
        simulation.setKeyState(OF_KEY_UP, update % 7 < 3);
        scriptMilliseconds = static_cast<std::uint64_t>(update) * 1000 / 144;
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
