// Each branch is the C library's: near zero the kernels directly, up to 9 pi/4 the angle shifted
// by a multiple of pi/2 held in double, beyond that a multiple of pi/2 taken off in two parts
// (33 bits and 53 more), in double. The kernels' polynomials are FreeBSD's (k_sinf.c and
// k_cosf.c, by Bruce D. Evans, whose notice follows): on |x| <= pi/4 their error is below 2^-30,
// and the float's rounding does the rest.
//
// ====================================================
// Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//
// Developed at SunPro, a Sun Microsystems, Inc. business.
// Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice
// is preserved.
// ====================================================

#include "ofSineCosine.h"

#include <cstdint>
#include <cstring>

namespace {

float sineKernel(double x) {
    constexpr double s1 = -0x15555554cbac77.0p-55, s2 = 0x111110896efbb2.0p-59, s3 = -0x1a00f9e2cae774.0p-65,
                     s4 = 0x16cd878c3b46a7.0p-71;
    const double z = x * x;
    const double w = z * z;
    const double r = s3 + z * s4;
    const double s = z * x;
    return static_cast<float>((x + s * (s1 + z * s2)) + s * w * r);
}

float cosineKernel(double x) {
    constexpr double c0 = -0x1ffffffd0c5e81.0p-54, c1 = 0x155553e1053a42.0p-57, c2 = -0x16c087e80f1e27.0p-62,
                     c3 = 0x199342e0ee5069.0p-68;
    const double z = x * x;
    const double w = z * z;
    const double r = c2 + z * c3;
    return static_cast<float>(((1.0 + z * c0) + w * c1) + (w * z) * r);
}

constexpr double halfPi = 1.57079632679489661923;

}  // namespace

namespace ofkit {

SineCosine sineCosine(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = bits >> 31;
    bits &= 0x7fffffff;
    const double d = x;
    if (bits <= 0x3f490fda) {                     // |x| <= pi/4
        if (bits < 0x39800000) return {x, 1.0f};  // |x| < 2^-12
        return {sineKernel(d), cosineKernel(d)};
    }
    if (bits <= 0x407b53d1) {  // |x| <= 5 pi/4
        const double toZero = negative ? d + halfPi : d - halfPi;
        const double past = negative ? d + 2 * halfPi : d - 2 * halfPi;
        const float sine =
            bits <= 0x4016cbe3 ? (negative ? -cosineKernel(toZero) : cosineKernel(toZero)) : sineKernel(-past);
        const float cosine = bits > 0x4016cbe3 ? -cosineKernel(past) : sineKernel(negative ? d + halfPi : halfPi - d);
        return {sine, cosine};
    }
    if (bits <= 0x40e231d5) {  // |x| <= 9 pi/4
        const double toThreeQuarters = negative ? d + 3 * halfPi : d - 3 * halfPi;
        const double toWhole = negative ? d + 4 * halfPi : d - 4 * halfPi;
        const float sine = bits <= 0x40afeddf
                               ? (negative ? cosineKernel(toThreeQuarters) : -cosineKernel(toThreeQuarters))
                               : sineKernel(toWhole);
        const float cosine =
            bits > 0x40afeddf ? cosineKernel(toWhole) : sineKernel(negative ? -d - 3 * halfPi : d - 3 * halfPi);
        return {sine, cosine};
    }
    if (bits >= 0x7f800000) return {x - x, x - x};  // infinite or not a number

    // The nearest multiple n of pi/2, rounded to an integer by adding and taking away 1.5 x 2^52.
    constexpr double twoOverPi = 6.36619772367581382433e-01, halfPiHigh = 1.57079631090164184570e+00,
                     halfPiLow = 1.58932547735281966916e-08, toInteger = 0x1.8p52;
    const double n = d * twoOverPi + toInteger - toInteger;
    const double y = d - n * halfPiHigh - n * halfPiLow;
    switch (static_cast<std::int32_t>(n) & 3) {
        case 0: return {sineKernel(y), cosineKernel(y)};
        case 1: return {cosineKernel(y), sineKernel(-y)};
        case 2: return {sineKernel(-y), -cosineKernel(y)};
        default: return {-cosineKernel(y), sineKernel(y)};
    }
}

}  // namespace ofkit
