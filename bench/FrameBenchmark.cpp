// Times the demo's frame (update, then clear, draw, swap) against an empty frame (clear and
// swap) in the same window and GL context, in rounds of one block of each, so that drift in the
// machine's load falls on both alike. Prints the median frame of each kind and the median over
// the rounds of the ratio within a round, in wall-clock time per frame and in this process's
// processor time per frame (all its threads, the renderer's included; the X server's share of
// the swap is not in it), which other load disturbs less.

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"

#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class SwitchableApp : public ofBaseApp {
public:
    void setup() override {
        simulation.setup();
        // Thrust and a turn held send both ships round in circles, so every readout changes in
        // every frame, as while the demo is steered: no frame can reuse the text of the one before.
        simulation.keyPressed(OF_KEY_UP);
        simulation.keyPressed(OF_KEY_LEFT);
    }
    void update() override {
        if (demoFrames) simulation.update();
    }
    void draw() override {
        if (demoFrames) simulation.draw();
    }

    Simulation simulation;
    bool demoFrames = true;
};

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double processorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

struct Samples {
    std::vector<double> frameMilliseconds;
    std::vector<double> blockMedianMilliseconds;
    std::vector<double> blockProcessorMillisecondsPerFrame;
};

// One pass of the kit's loop is one frame: the display of the update before, then an update.
void timeFrames(int frames, Samples& samples) {
    using Clock = std::chrono::steady_clock;
    const double processorStart = processorMilliseconds();
    const std::size_t blockStart = samples.frameMilliseconds.size();
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = Clock::now();
        ofRunLoopPasses(1);
        samples.frameMilliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    samples.blockProcessorMillisecondsPerFrame.push_back((processorMilliseconds() - processorStart) / frames);
    const auto block = samples.frameMilliseconds.begin() + static_cast<std::ptrdiff_t>(blockStart);
    samples.blockMedianMilliseconds.push_back(median({block, samples.frameMilliseconds.end()}));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 40;
    const int framesPerBlock = 25;

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    SwitchableApp app;
    ofStartApp(&app);
    std::printf("renderer: %s, window %dx%d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                ofGetWidth(), ofGetHeight());

    // Warm-up: the window is mapped, shaders are compiled and caches are filled for both kinds.
    Samples discarded;
    for (bool demo : {true, false, true}) {
        app.demoFrames = demo;
        timeFrames(framesPerBlock, discarded);
    }

    Samples demoSamples;
    Samples emptySamples;
    for (int round = 0; round < rounds; ++round) {
        // Which kind goes first alternates, so neither always follows the other.
        for (bool demo : {round % 2 == 0, round % 2 != 0}) {
            app.demoFrames = demo;
            timeFrames(1, discarded);  // may still pay for the other kind's swap in flight
            timeFrames(framesPerBlock, demo ? demoSamples : emptySamples);
        }
    }

    // A round's two blocks run within milliseconds of each other, so their ratio is disturbed far
    // less by the load's drift than the ratio of two medians over the whole run.
    const auto medianRoundRatio = [&](std::vector<double> Samples::*blocks) {
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round)
            ratios.push_back((demoSamples.*blocks)[static_cast<std::size_t>(round)] /
                             (emptySamples.*blocks)[static_cast<std::size_t>(round)]);
        return median(ratios);
    };
    std::printf("frame: demo %.3f ms, empty %.3f ms, ratio %.3f (%zu frames each)\n",
                median(demoSamples.frameMilliseconds), median(emptySamples.frameMilliseconds),
                medianRoundRatio(&Samples::blockMedianMilliseconds), demoSamples.frameMilliseconds.size());
    std::printf("frame processor time: demo %.3f ms, empty %.3f ms, ratio %.3f\n",
                median(demoSamples.blockProcessorMillisecondsPerFrame),
                median(emptySamples.blockProcessorMillisecondsPerFrame),
                medianRoundRatio(&Samples::blockProcessorMillisecondsPerFrame));
    ofStopApp();
    return 0;
}
