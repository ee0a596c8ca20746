// frame-dump <file.ppm>: the demo's Simulation in the kit's window, driven through a fixed
// script of keys on a scripted clock, draws one frame, which is read back before its swap and
// written as a binary PPM. Built for Linux and for Windows, so that the two builds' frames can
// be compared pixel for pixel (tests/windows/SameAsLinuxTest.sh).

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>  // gl.h needs APIENTRY and WINGDIAPI
#endif
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// Forwards everything to the Simulation and, when asked, reads the frame back after its draw.
class CapturingApp : public ofBaseApp {
public:
    void setup() override { simulation.setup(); }
    void update() override { simulation.update(); }
    void draw() override {
        simulation.draw();
        if (!captureNext) return;
        ofFlushBitmapStrings();
        glFinish();
        pixels.resize(static_cast<std::size_t>(ofGetWidth()) * ofGetHeight() * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, ofGetWidth(), ofGetHeight(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        captureNext = false;
        captured = true;
    }
    void keyPressed(int key) override { simulation.keyPressed(key); }
    void keyReleased(int key) override { simulation.keyReleased(key); }

    Simulation simulation;
    bool captureNext = false;
    bool captured = false;
    std::vector<unsigned char> pixels;  // rows from the bottom, as GL reads them
};

CapturingApp app;
int framesRun = 0;

// Steps at 60 frames per second (16 and 17 ms per step) with `keys` held, then releases them.
void hold(std::initializer_list<int> keys, int frames) {
    for (int key : keys) app.keyPressed(key);
    for (int i = 0; i < frames; ++i) {
        ++framesRun;
        ofManualClock::milliseconds = 1000 + static_cast<std::uint64_t>(framesRun) * 1000 / 60;
        ofRunLoopPasses(1);
    }
    for (int key : keys) app.keyReleased(key);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.ppm>\n", argv[0]);
        return 2;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofManualClockScope clock{1000};
    ofStartApp(&app);

    // Thrust, a turn while thrusting, a turn back, and a coast: both ships well apart, every
    // readout non-zero, and each ship rotated off the axes.
    hold({}, 30);
    hold({OF_KEY_UP}, 60);
    hold({OF_KEY_UP, OF_KEY_LEFT}, 25);
    hold({OF_KEY_RIGHT}, 10);
    hold({}, 45);

    // The clock stands still from here: further steps have zero length and change nothing, so
    // the frame shows the scripted state however many passes the window takes to be drawn.
    app.captureNext = true;
    for (int pass = 0; pass < 1000 && !app.captured; ++pass) ofRunLoopPasses(1);
    ofStopApp();
    if (!app.captured) {
        std::fprintf(stderr, "%s: the window never drew a frame\n", argv[0]);
        return 1;
    }

    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const int width = ofGetWidth();
    const int height = ofGetHeight();
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int row = height - 1; row >= 0; --row)
        std::fwrite(&app.pixels[static_cast<std::size_t>(row) * width * 3], 1, static_cast<std::size_t>(width) * 3, file);
    return std::fclose(file) == 0 ? 0 : 1;
}
