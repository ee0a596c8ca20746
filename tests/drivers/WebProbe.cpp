// web-probe — the demo as the page runs it, with both ships moved to rest at the origin so that
// every motion comes from the keys, and a console line for each drawn frame:
//
//   frame <draws> updates <updates> heading <radians> position <x> <y> step <seconds>
//   readouts <the eight numbers of the frame's readouts, as the app writes them>
//
// and one for each key the app is given ("key <code> down|up") and when it ends ("exit").
//
// Opened as probe.html?clock=keys, the app's clock stands still until the app is given its first
// key and from then on advances exactly 16 ms per update, instead of with the time of day: the
// same input then gives the same motion, bit for bit, run after run.

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

namespace {

bool keySeen = false;

class ProbeSimulation : public Simulation {
public:
    void setup() override {
        Simulation::setup();
        for (SpaceShip* ship : {eulerShip, rk4Ship}) ship->state.position = ofPoint(0.0f, 0.0f);
    }

    void update() override {
        const float previous = lastTime;
        if (keySeen) ofManualClock::milliseconds += 16;
        Simulation::update();
        step = lastTime - previous;
        ++updates;
    }

    void draw() override {
        Simulation::draw();
        ++draws;
        const BodyState& state = rk4Ship->state;
        std::printf("frame %d updates %d heading %.9g position %.9g %.9g step %.3f\n", draws, updates,
                    static_cast<double>(rk4Ship->heading), static_cast<double>(state.position.x),
                    static_cast<double>(state.position.y), static_cast<double>(step));
        // In the order and from the same values as Simulation::draw's readouts.
        const BodyState& euler = eulerShip->state;
        const std::string numbers[] = {
            ofToString(euler.velocity.x, 7),
            ofToString(euler.velocity.y, 7),
            ofToString(double(euler.velocity.x) - double(state.velocity.x), 7),
            ofToString(double(euler.velocity.y) - double(state.velocity.y), 7),
            ofToString(euler.position.x - state.position.x, 7),
            ofToString(euler.position.y - state.position.y, 7),
            ofToString(state.velocity.x, 7),
            ofToString(state.velocity.y, 7),
        };
        std::string line = "readouts";
        for (const std::string& number : numbers) line += ' ' + number;
        std::printf("%s\n", line.c_str());
    }

    void keyPressed(int key) override {
        keySeen = true;
        Simulation::keyPressed(key);
        std::printf("key %d down\n", key);
    }

    void keyReleased(int key) override {
        Simulation::keyReleased(key);
        std::printf("key %d up\n", key);
    }

    void exit() override { std::printf("exit after %d frames\n", draws); }

private:
    int updates = 0;
    float step = 0.0f;  // the latest update's dt
    int draws = 0;
};

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    if (EM_ASM_INT({ return new URLSearchParams(location.search).get('clock') === 'keys'; }))
        ofSetMillisecondClock(ofManualClock::read);
    ofRunApp(new ProbeSimulation);
    return 0;
}
