#pragma once

#include "Body.h"
#include "FloatBits.h"

#include <gtest/gtest.h>

#include <string>

// Body leaves drawing to its subclasses; a test that only steps one needs nothing drawn.
class PointBody : public Body {
public:
    using Body::Body;
    void draw() override {}
};

// Every component of `actual` has the bit pattern of the same component of `expected`.
inline void expectSameBits(const ofPoint& actual, const ofPoint& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(bitsOf(actual.x), bitsOf(expected.x)) << actual.x << " vs " << expected.x;
    EXPECT_EQ(bitsOf(actual.y), bitsOf(expected.y)) << actual.y << " vs " << expected.y;
    EXPECT_EQ(bitsOf(actual.z), bitsOf(expected.z)) << actual.z << " vs " << expected.z;
}
