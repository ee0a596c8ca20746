// web-scene — the same frames from a desktop GL and from a browser's WebGL, for comparison.
//
// It plays a key script on a scripted clock through the demo's own Simulation, then draws three
// frames with the kit and reads each back: the scene at the end of the script, a sheet of text
// placed to exercise every placement rule, and a sheet of shapes. Built natively it writes the
// frames to a folder; built with emscripten it hands them to its page.
//
//   web-scene DIR     (native) writes DIR/scene.rgba, DIR/text.rgba, DIR/shapes.rgba, DIR/state.txt
//
// Each frame is width x height RGBA bytes, rows from the bottom up, as glReadPixels gives them.

#include "Simulation.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "support/FloatBits.h"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#else
#include <GL/gl.h>
#endif

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// At 60 frames per second: coast for 1 s, thrust for 1 s, turn left for 39 updates, coast until
// 3.05 s, when the two ships are about as far apart as this script takes them.
void playScript(Simulation& simulation) {
    constexpr int frames = 183;
    int turnUpdatesLeft = 39;
    bool up = false;
    bool left = false;
    for (int frame = 1; frame <= frames; ++frame) {
        ofManualClock::milliseconds = static_cast<std::uint64_t>(frame) * 1000 / 60;
        const bool upNow = ofManualClock::milliseconds >= 1000 && ofManualClock::milliseconds < 2000;
        const bool leftNow = ofManualClock::milliseconds >= 2000 && turnUpdatesLeft > 0;
        if (leftNow) --turnUpdatesLeft;
        if (upNow != up) upNow ? simulation.keyPressed(OF_KEY_UP) : simulation.keyReleased(OF_KEY_UP);
        if (leftNow != left) leftNow ? simulation.keyPressed(OF_KEY_LEFT) : simulation.keyReleased(OF_KEY_LEFT);
        up = upNow;
        left = leftNow;
        ofRunLoopPasses(1);
    }
}

std::vector<unsigned char> drawAndRead(const std::function<void()>& drawing) {
    const int width = ofGetWidth();
    const int height = ofGetHeight();
    glViewport(0, 0, width, height);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetupScreen();
    drawing();
    ofFlushBitmapStrings();
    glFinish();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The demo's world view: origin at the centre, +y up, ten units across.
void worldView() {
    ofTranslate(512.0f, 384.0f, 0.0f);
    ofScale(102.4f, -102.4f, 1.0f);
}

void drawTextSheet() {
    std::string firstHalf;
    std::string secondHalf;
    for (int code = 32; code < 80; ++code) firstHalf += static_cast<char>(code);
    for (int code = 80; code < 128; ++code) secondHalf += static_cast<char>(code);
    ofSetColor(0, 0, 0);
    ofDrawBitmapString(firstHalf, 0.0f, 14.0f);  // on the left edge: inside
    ofDrawBitmapString(secondHalf, 0.0f, 30.0f);
    ofDrawBitmapString("\x01skipped\x7f\x80 controls and high bytes\xff", 0.0f, 46.0f);
    ofSetColor(0x0000FF);
    ofDrawBitmapString("cut where it crosses the right edge", 900.0f, 60.0f);
    ofDrawBitmapString("on the top edge", 100.0f, 0.0f);
    ofDrawBitmapString("cut at the top", 300.0f, 5.0f);
    ofDrawBitmapString("on the bottom edge", 300.0f, 768.0f);
    ofDrawBitmapString("on the right edge", 1024.0f, 100.0f);
    ofSetColor(0xFF0000);
    ofDrawBitmapString("left of the window: skipped", -0.01f, 120.0f);
    ofDrawBitmapString("below the window: skipped", 500.0f, 768.5f);
    ofDrawBitmapString("above the window: skipped", 500.0f, -0.5f);
    ofSetColor(0, 128, 0);
    const float fractions[][2] = {{10.5f, 140.5f}, {10.99995f, 160.00004f}, {11.9999f, 180.0f}, {12.25f, 199.75f}};
    for (const auto& anchor : fractions) ofDrawBitmapString("between pixels", anchor[0], anchor[1]);

    worldView();
    ofSetColor(0x0000FF);
    ofDrawBitmapString("Euler Velocity X: -0.1234567", -5.0f, 3.0f);
    ofDrawBitmapString("at the world's left edge", -5.0f, 0.0f);
    ofDrawBitmapString("bottom left corner", -5.0f, -3.75f);
    ofSetColor(0, 0, 0);
    ofDrawBitmapString("Diff Velocity visualization: ", -1.0f, 3.2f);
    ofSetColor(0xFF0000);
    ofDrawBitmapString("RK4 Velocity Y: 0.0000000", 2.8f, 2.8f);
    ofDrawBitmapString("top right corner", 5.0f, 3.75f);
    ofPushMatrix();
    ofRotateZ(30.0f);
    ofDrawBitmapString("rotated anchor, upright glyphs", 2.0f, 0.0f);
    ofPopMatrix();
}

void drawShapeSheet() {
    ofSetColor(0, 0, 0);
    for (int spoke = 0; spoke < 24; ++spoke) {
        ofPushMatrix();
        ofTranslate(200.0f, 200.0f, 0.0f);
        ofRotateZ(static_cast<float>(spoke) * 15.0f);
        ofLine(10.0f, 0.0f, 150.0f, 0.0f);
        ofPopMatrix();
    }
    ofSetColor(0x0000FF);
    ofBeginShape();  // a five-pointed star: its crossed centre is outside under the odd rule
    ofVertex(600.0f, 50.0f);
    ofVertex(690.0f, 330.0f);
    ofVertex(450.0f, 160.0f);
    ofVertex(750.0f, 160.0f);
    ofVertex(510.0f, 330.0f);
    ofEndShape();
    ofSetColor(0xFF0000);
    ofBeginShape();
    ofVertex(100.0f, 450.0f);
    ofVertex(300.0f, 420.5f);
    ofVertex(320.0f, 700.0f);
    ofVertex(90.0f, 650.0f);
    ofEndShape();
    ofNoFill();
    ofSetColor(0, 128, 0);
    ofBeginShape();
    ofVertex(400.0f, 450.0f);
    ofVertex(700.0f, 470.0f);
    ofVertex(650.0f, 700.0f);
    ofEndShape(true);
    ofFill();
    worldView();
    ofSetColor(0xFF0000);
    ofDrawBitmapString("text drawn before a line lies under it", -4.0f, -3.0f);
    ofSetColor(0, 0, 0);
    ofLine(-4.0f, -3.05f, 0.0f, -2.9f);
    for (int ship = 0; ship < 8; ++ship) {
        ofPushMatrix();
        ofTranslate(2.0f + 0.3f * static_cast<float>(ship), -1.0f - 0.1f * static_cast<float>(ship), 0.0f);
        ofRotateZ(static_cast<float>(ship) * 47.0f);
        ofBeginShape();
        for (const ofPoint& corner : SpaceShip::outline) ofVertex(corner.x, corner.y);
        ofEndShape(false);
        ofPopMatrix();
    }
}

// Both ships' positions and velocities as float bit patterns.
std::string stateLine(const Simulation& simulation) {
    std::string line = "state";
    for (const SpaceShip* ship : {simulation.eulerShip, simulation.rk4Ship}) {
        const BodyState& state = ship->state;
        for (float value : {state.position.x, state.position.y, state.velocity.x, state.velocity.y}) {
            char word[12];
            std::snprintf(word, sizeof word, " %08x", static_cast<unsigned>(bitsOf(value)));
            line += word;
        }
    }
    return line;
}

Simulation simulation;  // alive until the process ends, when the kit calls its exit()

}  // namespace

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-scene DIR\n");
        return 2;
    }
#endif
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofSetMillisecondClock(ofManualClock::read);
    ofStartApp(&simulation);
    playScript(simulation);

    const struct {
        const char* name;
        std::vector<unsigned char> rgba;
    } frames[] = {
        {"scene", drawAndRead([] { simulation.draw(); })},
        {"text", drawAndRead(drawTextSheet)},
        {"shapes", drawAndRead(drawShapeSheet)},
    };
    const std::string state = stateLine(simulation);
#ifdef __EMSCRIPTEN__
    (void)argc;
    (void)argv;
    for (const auto& frame : frames)
        EM_ASM({ Module.frames[UTF8ToString($0)] = HEAPU8.slice($1, $1 + $2); }, frame.name, frame.rgba.data(),
               frame.rgba.size());
    std::printf("%s\nweb-scene: frames ready\n", state.c_str());
#else
    for (const auto& frame : frames) {
        const std::string path = std::string(argv[1]) + "/" + frame.name + ".rgba";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(frame.rgba.data(), 1, frame.rgba.size(), file) != frame.rgba.size()) {
            std::fprintf(stderr, "web-scene: cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(file);
    }
    std::FILE* file = std::fopen((std::string(argv[1]) + "/state.txt").c_str(), "w");
    if (file == nullptr) return 1;
    std::fprintf(file, "%s\n", state.c_str());
    std::fclose(file);
#endif
    return 0;
}
