// The demo as it ships (same window, same loop, same Simulation), except that it counts what
// reaches it and checks OpenGL's error flag after every frame; at exit it prints one line:
//   frames F glErrors E lastGlError 0xNNNN presses P releases R resizes Z
// The storm scripts drive it from outside with xdotool and read that line.

#include "support/GlCheckedSimulation.h"
#include "ofKit.h"

#include <cstdio>

namespace {

class StormProbe : public GlCheckedSimulation {
public:
    void keyPressed(int key) override {
        ++presses;
        GlCheckedSimulation::keyPressed(key);
    }

    void keyReleased(int key) override {
        ++releases;
        GlCheckedSimulation::keyReleased(key);
    }

    void windowResized(int, int) override { ++resizes; }

    void exit() override {
        std::printf("frames %ld glErrors %ld lastGlError 0x%04X presses %ld releases %ld resizes %ld\n", frames,
                    glErrors, lastGlError, presses, releases, resizes);
    }

private:
    long presses = 0;
    long releases = 0;
    long resizes = 0;
};

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new StormProbe);
    return 0;
}
