#pragma once

#include "Body.h"
#include "KeyState.h"

// A keyboard-steered Body: the left and right arrows turn it by a fixed angle per update, the
// up arrow pushes it along its heading. Drawn as a small filled triangle, nose forward.
class SpaceShip : public Body {
public:
    explicit SpaceShip(bool useEuler);

    void update(float dt, float t) override;
    void draw() override;

    // The triangle drawn for a ship, in world units about its position, nose along +x.
    static constexpr ofPoint outline[3] = {{0.3f, 0.0f}, {-0.1f, -0.1f}, {-0.1f, 0.1f}};

    float heading;                   // radians from +x towards +y; never wrapped
    const KeyState* keys = nullptr;  // not owned; without it the ship sees no key held
    float thrust = 0.0f;             // force along the heading while up is held
    int color = 0;                   // 0xRRGGBB

private:
    static constexpr double turnStep = 0.04;  // radians per update, whatever the step length
};
