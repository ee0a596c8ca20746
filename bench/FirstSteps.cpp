// The first time steps of a real start: the demo's own Simulation started by ofRunApp, as
// main() starts it, printing the length of each of its first updates' steps (in milliseconds)
// and whether a frame was drawn before it; then it ends the process. The first update comes
// right after setup; the second is the first after the first frame.
//
// usage: first-steps [updates]      (default 6)

#include "Simulation.h"
#include "ofKit.h"

#include <cstdio>
#include <cstdlib>

namespace {

int updatesToPrint = 6;

class FirstStepsProbe : public Simulation {
public:
    void update() override {
        const float before = lastTime;
        Simulation::update();
        std::printf("update %d: step %.0f ms%s\n", updates + 1, (lastTime - before) * 1000.0f,
                    drawn ? " (after a frame)" : "");
        if (++updates == updatesToPrint) std::exit(0);
    }
    void draw() override {
        Simulation::draw();
        drawn = true;
    }

private:
    int updates = 0;
    bool drawn = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) updatesToPrint = std::atoi(argv[1]);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new FirstStepsProbe);
}
