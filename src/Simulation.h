#pragma once

#include "KeyState.h"
#include "SpaceShip.h"
#include "ofKit.h"

#include <string_view>

// World units spanned by the window's width; set by Simulation::setup().
extern float viewWidth;

// Two ships that differ only in their integrator, steered by the same keys and advanced by
// the same measured frame time, drawn side by side with their velocities and differences.
class Simulation : public ofBaseApp {
public:
    ~Simulation() override;

    void setup() override;
    void update() override;
    void draw() override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;

    // Arrow keys set or clear their held flag; every other key changes nothing.
    void setKeyState(int key, bool held);
    // Advances both ships from lastTime to the clock reading `now`, in seconds: update()'s step.
    void advanceTo(float now);
    // From the kit's pixel frame to the world's: origin at the window's centre, +y up, viewWidth
    // units across.
    static void enterWorldView();

    float lastTime = 0.0f;  // clock reading of the previous update
    SpaceShip* eulerShip = nullptr;
    SpaceShip* rk4Ship = nullptr;
    KeyState keyState;

private:
    static void drawReadout(std::string_view label, double value, float x, float y);
};
