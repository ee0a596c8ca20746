#pragma once

#include "Body.h"
#include "PointBits.h"

// Body leaves drawing to its subclasses; a test that only steps one needs nothing drawn.
class PointBody : public Body {
public:
    using Body::Body;
    void draw() override {}
};
