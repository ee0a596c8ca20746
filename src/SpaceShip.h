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

    float heading;                   // radians from +x towards +y; never wrapped
    const KeyState* keys = nullptr;  // not owned; without it the ship sees no key held
    float thrust = 0.0f;             // force along the heading while up is held
    int color = 0;                   // 0xRRGGBB

private:
    static constexpr double turnStep = 0.04;  // radians per update, whatever the step length
};
