#pragma once

#include "FloatBits.h"
#include "ofKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Every component of `actual` has the bit pattern of the same component of `expected`: -0 is not
// 0, and neighbouring floats differ.
inline void expectBits(const ofPoint& actual, const ofPoint& expected, const std::string& what = "") {
    SCOPED_TRACE(what);
    EXPECT_EQ(bitsOf(actual.x), bitsOf(expected.x)) << actual.x << " vs " << expected.x;
    EXPECT_EQ(bitsOf(actual.y), bitsOf(expected.y)) << actual.y << " vs " << expected.y;
    EXPECT_EQ(bitsOf(actual.z), bitsOf(expected.z)) << actual.z << " vs " << expected.z;
}

// Each component of `actual` has the bit pattern given.
inline void expectBits(const ofPoint& actual, std::uint32_t x, std::uint32_t y, std::uint32_t z,
                       const std::string& what = "") {
    expectBits(actual, ofPoint(floatFromBits(x), floatFromBits(y), floatFromBits(z)), what);
}
