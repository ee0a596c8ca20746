// ofPoint — the kit's vector: three single-precision floats. Every operation rounds each
// component to float. It has a header of its own so that physics code can use it without the
// window or the renderer.

#pragma once

struct ofPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr ofPoint() = default;
    constexpr ofPoint(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}

    constexpr ofPoint operator+(const ofPoint& q) const { return {x + q.x, y + q.y, z + q.z}; }
    constexpr ofPoint operator*(float s) const { return {x * s, y * s, z * s}; }

    // Dividing by zero leaves the vector unchanged. A NaN divisor is not zero and divides.
    constexpr ofPoint operator/(float s) const {
        if (s == 0.0f) return *this;
        return {x / s, y / s, z / s};
    }

    constexpr ofPoint& operator+=(const ofPoint& q) {
        x += q.x;
        y += q.y;
        z += q.z;
        return *this;
    }
};
