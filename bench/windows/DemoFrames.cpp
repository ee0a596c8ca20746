// demo-frames [seconds]: the demo's frame rate through the kit's own loop: the real
// Simulation (update, clear, draw, swap, as vertical sync allows) in the kit's window. Prints
// frames per second and milliseconds per frame. Portable: built for Linux and Windows alike.

#include "Simulation.h"
#include "ofKit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double runSeconds = 5.0;

class CountingApp : public Simulation {
public:
    void draw() override {
        Simulation::draw();
        using Clock = std::chrono::steady_clock;
        if (frames++ == 0) start = Clock::now();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed < runSeconds) return;
        std::printf("demo: %.1f frames/s, %.3f ms per frame\n", (frames - 1) / elapsed, 1000.0 * elapsed / (frames - 1));
        std::fflush(stdout);
        std::_Exit(0);
    }

    long frames = 0;
    std::chrono::steady_clock::time_point start;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) runSeconds = std::atof(argv[1]);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new CountingApp);
}
