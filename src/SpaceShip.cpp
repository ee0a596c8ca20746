// SpaceShip: each update turns the heading by the held arrows, adds the thrust along it and
// leaves the rest to Body; drawing places the outline at the position, turned to the heading.
// The heading's sine and cosine come from sinCos(), not the C library, so that every build
// steers the same bits.

#include "SpaceShip.h"
#include "SinCos.h"
#include "ofKit.h"

namespace {

constexpr double pi = 3.141592653589793;

}  // namespace

SpaceShip::SpaceShip(bool useEuler) : Body(useEuler), heading(static_cast<float>(pi / 2.0)) {}

void SpaceShip::update(float dt, float t) {
    const KeyState held = keys ? *keys : KeyState{};
    if (held.left) heading = static_cast<float>(heading + turnStep);
    if (held.right) heading = static_cast<float>(heading - turnStep);

    const float thrustMagnitude = held.up ? thrust : 0.0f;
    const SinCos turn = sinCos(static_cast<double>(heading));
    const ofPoint direction(static_cast<float>(turn.cos), static_cast<float>(turn.sin), 0.0f);
    addForce(direction * thrustMagnitude);
    Body::update(dt, t);
}

void SpaceShip::draw() {
    ofPushMatrix();
    ofTranslate(state.position.x, state.position.y, 0.0f);
    ofRotateZ(static_cast<float>(heading / pi * 180.0));
    ofFill();
    ofSetColor(color);
    ofBeginShape();
    for (const ofPoint& corner : outline) ofVertex(corner.x, corner.y);
    ofEndShape(false);
    ofPopMatrix();
}
