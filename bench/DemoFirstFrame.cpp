// The demo as its own binary runs it, with one addition: once the first frame has been swapped
// it writes a newline to standard output, so that a launcher can time start-up. It then runs
// the given number of frames more (so that peak memory covers steady running) and exits.

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <unistd.h>

#include <cstdlib>

namespace {

class FirstFrameProbe : public Simulation {
public:
    void draw() override {
        Simulation::draw();
        drawn = true;
    }

    bool drawn = false;
};

}  // namespace

int main(int argc, char** argv) {
    const int framesAfterFirst = argc > 1 ? std::atoi(argv[1]) : 0;

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    FirstFrameProbe app;
    ofStartApp(&app);
    // The kit swaps right after draw() returns, inside the same pass.
    while (!app.drawn) ofRunLoopPasses(1);
    const bool reported = write(STDOUT_FILENO, "\n", 1) == 1;
    if (reported) ofRunLoopPasses(framesAfterFirst);
    ofStopApp();
    return reported ? 0 : 1;
}
