#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Bit patterns let a test tell apart values that == cannot: neighbouring floats in a printout,
// +0 and -0, and one NaN from another.
inline std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// How many representable floats lie between a and b (finite values); 0 when they are equal.
inline std::int64_t ulpDistance(float a, float b) {
    auto ordered = [](float value) -> std::int64_t {
        const std::uint32_t bits = bitsOf(value);
        const std::int64_t magnitude = bits & 0x7FFFFFFFu;
        return (bits & 0x80000000u) ? -magnitude : magnitude;
    };
    return std::llabs(ordered(a) - ordered(b));
}
