// Simulation: set-up makes the two ships, each update advances both by the clock time since
// the previous one, and each draw lays out the world view, the ten readouts, the ships, the
// lines from the origin and the two difference segments. Key events only set or clear the
// held-arrow flags, which both ships read on their next update.

#include "Simulation.h"

float viewWidth = 0.0f;

namespace {

SpaceShip* makeShip(bool useEuler, const KeyState* keys, int color) {
    auto* ship = new SpaceShip(useEuler);
    ship->thrust = 10.0f;
    ship->keys = keys;
    ship->color = color;
    return ship;
}

}  // namespace

Simulation::~Simulation() {
    delete eulerShip;
    delete rk4Ship;
}

void Simulation::setup() {
    viewWidth = 10.0f;
    lastTime = ofGetElapsedTimef();
    eulerShip = makeShip(true, &keyState, 0x0000FF);
    rk4Ship = makeShip(false, &keyState, 0xFF0000);
    ofBackground(255, 255, 255);
    ofSetVerticalSync(true);
}

void Simulation::update() { advanceTo(ofGetElapsedTimef()); }

void Simulation::advanceTo(float now) {
    // The measured frame time is the step, unclamped: a stall becomes one long step.
    const float dt = now - lastTime;
    rk4Ship->update(dt, now);
    eulerShip->update(dt, now);
    lastTime = now;
}

void Simulation::keyPressed(int key) { setKeyState(key, true); }

void Simulation::keyReleased(int key) { setKeyState(key, false); }

void Simulation::setKeyState(int key, bool held) {
    switch (key) {
        case OF_KEY_LEFT: keyState.left = held; break;
        case OF_KEY_UP: keyState.up = held; break;
        case OF_KEY_RIGHT: keyState.right = held; break;
        default: break;
    }
}

void Simulation::enterWorldView() {
    const int w = ofGetWidth();
    const int h = ofGetHeight();
    ofTranslate(static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);
    ofScale(static_cast<float>(w) / viewWidth, static_cast<float>(-w) / viewWidth, 1.0f);
}

void Simulation::draw() {
    // The kit resets the transform to the pixel frame before every draw, so the world view
    // is built afresh each frame.
    enterWorldView();

    const BodyState& euler = eulerShip->state;
    const BodyState& rk4 = rk4Ship->state;

    ofSetColor(eulerShip->color);
    drawReadout("Euler Velocity X: ", euler.velocity.x, -5.0f, 3.0f);
    drawReadout("Euler Velocity Y: ", euler.velocity.y, -5.0f, 2.8f);

    ofSetColor(0, 0, 0);
    const ofPoint velocityDifference(euler.velocity.x - rk4.velocity.x, euler.velocity.y - rk4.velocity.y, 0.0f);
    ofDrawBitmapString("Diff Velocity visualization: ", -1.0f, 3.2f);
    // The text shows the velocity differences formed in double, finer than the float segment.
    drawReadout("Diff Velocity X: ", double(euler.velocity.x) - double(rk4.velocity.x), -1.0f, 3.0f);
    drawReadout("Diff Velocity Y: ", double(euler.velocity.y) - double(rk4.velocity.y), -1.0f, 2.8f);

    const ofPoint positionDifference(euler.position.x - rk4.position.x, euler.position.y - rk4.position.y, 0.0f);
    drawReadout("Diff Position X: ", positionDifference.x, -1.0f, 2.5f);
    drawReadout("Diff Position Y: ", positionDifference.y, -1.0f, 2.3f);
    ofDrawBitmapString("Diff Position visualization: ", -1.0f, 2.1f);

    ofSetColor(rk4Ship->color);
    drawReadout("RK4 Velocity X: ", rk4.velocity.x, 2.8f, 3.0f);
    drawReadout("RK4 Velocity Y: ", rk4.velocity.y, 2.8f, 2.8f);

    eulerShip->draw();
    rk4Ship->draw();

    ofSetColor(0, 0, 0);
    ofLine(0.0f, 0.0f, euler.position.x, euler.position.y);
    ofLine(0.0f, 0.0f, rk4.position.x, rk4.position.y);
    ofLine(1.3f, 2.1f, 1.3f + positionDifference.x, 2.1f + positionDifference.y);
    ofLine(1.3f, 3.2f, 1.3f + velocityDifference.x, 3.2f + velocityDifference.y);
}

void Simulation::drawReadout(std::string_view label, double value, float x, float y) {
    // Label and value share one string, so the whole row is kept or skipped by its anchor.
    // Built on the stack: a readout of any float, in fixed notation, fits easily.
    char line[128];
    char* labelEnd = line + label.copy(line, sizeof line);
    char* end = ofToChars(labelEnd, line + sizeof line, value, 7);
    ofDrawBitmapString(std::string_view(line, static_cast<std::size_t>(end - line)), x, y);
}
