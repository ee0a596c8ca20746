#pragma once

// The sine and cosine of a float angle in radians, bit for bit what the web's C library (musl,
// after FreeBSD) gives for sinf and cosf, for |radians| below 2^28 pi/2 (about 4.2e8): the same
// kernels, reached through the same branches and the same reduction by pi/2 in double. Without
// the library's reduction of larger angles, whose 2.7 KB table of 2/pi's bits would travel in
// every page's WebAssembly. Its callers keep the angle below that bound.

namespace ofkit {

// Angles at or beyond this many radians are not reduced correctly.
constexpr float sineCosineLimit = 0x1.921fb6p+28f;

struct SineCosine {
    float sine, cosine;
};

SineCosine sineCosine(float radians);

}  // namespace ofkit
