#pragma once

// The sine and cosine of a float angle in radians, as the C library's sinf and cosf give them.
// On a web page they are the kit's own copy of that library's steps (musl's, after FreeBSD:
// ofSineCosine.cpp): the same kernels, reached through the same branches and the same reduction
// by pi/2 in double, without the library's reduction of larger angles, whose 2.7 KB table of
// 2/pi's bits would travel in every page's WebAssembly. Elsewhere they are the C library's own
// (ofSineCosineFromLibrary.cpp); CMake chooses. Callers keep the angle below sineCosineLimit.

namespace ofkit {

// Angles at or beyond this many radians are not reduced correctly.
constexpr float sineCosineLimit = 0x1.921fb6p+28f;

struct SineCosine {
    float sine, cosine;
};

SineCosine sineCosine(float radians);

}  // namespace ofkit
