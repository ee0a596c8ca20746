// bench-run — the demo's Simulation stepped at a fixed frame rate on the manual clock, with the
// arrows held as a script says, as the web page's bench steps it: the reference for the page's
// fixed-rate runs. Prints the final state's bits in one line, in the order of the page's
// shipdriftStateBits: each ship's heading, position x and y, velocity x and y (Euler's, then
// RK4's), then the app's clock at its last update.
//
//   bench-run FPS FRAMES [FROM:KEYS ...]
//
// runs FRAMES updates, the n-th reading floor(n * 1000 / FPS) ms; from update FROM on, the keys
// KEYS are held (u up, l left, r right; none when empty), until the next FROM:KEYS.

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "support/FloatBits.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

void print(float value) { std::printf(" %08" PRIX32, bitsOf(value)); }

void print(const SpaceShip& ship) {
    for (const float value :
         {ship.heading, ship.state.position.x, ship.state.position.y, ship.state.velocity.x, ship.state.velocity.y})
        print(value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-run FPS FRAMES [FROM:KEYS ...]\n");
        return 2;
    }
    const std::uint64_t fps = std::strtoull(argv[1], nullptr, 10);
    const int frames = std::atoi(argv[2]);
    std::map<int, std::string> script;
    for (int arg = 3; arg < argc; ++arg) {
        const char* colon = std::strchr(argv[arg], ':');
        if (colon == nullptr || fps == 0) {
            std::fprintf(stderr, "bench-run: %s is not FROM:KEYS\n", argv[arg]);
            return 2;
        }
        script[std::atoi(argv[arg])] = colon + 1;
    }

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofManualClockScope clock;
    Simulation simulation;
    ofStartApp(&simulation);
    for (int frame = 1; frame <= frames; ++frame) {
        if (const auto change = script.find(frame); change != script.end()) {
            const std::string& keys = change->second;
            simulation.setKeyState(OF_KEY_UP, keys.find('u') != std::string::npos);
            simulation.setKeyState(OF_KEY_LEFT, keys.find('l') != std::string::npos);
            simulation.setKeyState(OF_KEY_RIGHT, keys.find('r') != std::string::npos);
        }
        ofManualClock::milliseconds = static_cast<std::uint64_t>(frame) * 1000 / fps;
        ofRunLoopPasses(1);
    }
    print(*simulation.eulerShip);
    print(*simulation.rk4Ship);
    print(simulation.lastTime);
    std::printf("\n");
    ofStopApp();
    return 0;
}
