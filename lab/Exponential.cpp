// The steps and constants are the C library's exp, including its care for results that
// overflow or fall into the subnormals. The table's pair for k holds the double H nearest to
// 2^(k/128) (less k << 45, which the exponent of 2^k adds back) and the double nearest to the
// relative error (2^(k/128) - H) / H, computed here from 2^(k/128) in 192-bit fixed point,
// each power the one before times 2^(1/128), which 127 products leave correct to over 180 bits.
//
// The library's exp, whose steps these are, is Szabolcs Nagy's for Arm's optimized routines:
// Copyright (c) 2018, Arm Limited. SPDX-License-Identifier: MIT

#include "Exponential.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A number in [1, 2) times 2^191, as a 192-bit whole number in little-endian 32-bit limbs.
using Fixed = std::array<std::uint32_t, 6>;

// 2^(1/128), rounded down.
constexpr Fixed rootOfTwo = {0xb05f1202, 0x01f60261, 0xb6e6fd20, 0x25335719, 0xd999ab6c, 0x80b1ed4f};

// a b, rounded down; a b < 2.
Fixed times(const Fixed& a, const Fixed& b) {
    std::array<std::uint32_t, 12> product{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            carry += std::uint64_t{a[i]} * b[j] + product[i + j];
            product[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    // The product is a b times 2^382: 191 bits off, five limbs and 31 bits.
    Fixed result;
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = product[i + 5] >> 31 | product[i + 6] << 1;
    return result;
}

bool bitAt(const Fixed& value, int bit) { return value[bit / 32] >> bit % 32 & 1; }

constexpr int tableBits = 7;
constexpr std::uint64_t steps = 1 << tableBits;
using Table = std::array<std::uint64_t, 2 * steps>;

Table powersOfTwo() {
    Table table;
    Fixed power = {0, 0, 0, 0, 0, 0x80000000};  // 2^(k/128), from k = 0
    for (std::uint64_t k = 0; k < steps; ++k, power = times(power, rootOfTwo)) {
        // H to 53 bits, as a whole number times 2^-52: the power's bits from 139 up, rounded.
        const bool roundUp = bitAt(power, 138);
        const std::uint64_t nearest = (power[4] >> 11 | std::uint64_t{power[5]} << 21) + roundUp;
        // |2^(k/128) - H| times 2^191: the bits below 139, or what they fall short of 2^139.
        Fixed error = power;
        error[4] &= 0x7ff;
        error[5] = 0;
        if (roundUp) {
            std::uint64_t borrow = 0;
            for (std::size_t i = 0; i < error.size(); ++i) {
                const std::uint64_t target = i == 4 ? 0x800 : 0;
                const std::uint64_t difference = target - error[i] - borrow;
                error[i] = static_cast<std::uint32_t>(difference);
                borrow = difference >> 63;
            }
        }
        // The error divided by H's whole number, bit by bit: its first 64 bits and whether any
        // remainder is left, so that the conversion to double rounds it once, correctly.
        std::uint64_t remainder = 0, quotient = 0;
        int lowestBit = 0;
        bool inexact = false;
        for (int bit = 138; bit >= -64; --bit) {
            remainder = remainder << 1 | (bit >= 0 && bitAt(error, bit));
            const bool one = remainder >= nearest;
            if (one) remainder -= nearest;
            if (quotient >> 63) {
                inexact = inexact || one;
            } else {
                quotient = quotient << 1 | one;
                lowestBit = bit;
            }
        }
        inexact = inexact || remainder != 0;
        // The quotient's last bit weighs 2^lowestBit of the error times 2^191 over H times 2^52.
        const double scale = fromBits(static_cast<std::uint64_t>(1023 + lowestBit - 139) << 52);
        const double correction = static_cast<double>(quotient | inexact) * scale;
        table[2 * k] = bitsOf(roundUp ? -correction : correction);
        table[2 * k + 1] = ((std::uint64_t{1023} << 52) | (nearest - (std::uint64_t{1} << 52))) - (k << 45);
    }
    return table;
}

// The exponent's top 12 bits of some values that bound the cases.
constexpr std::uint32_t top12Tiny = 0x3c9;      // 2^-54
constexpr std::uint32_t top12Large = 0x408;     // 512
constexpr std::uint32_t top12Huge = 0x409;      // 1024
constexpr std::uint32_t top12Infinite = 0x7ff;  // infinity

// e^x where 2^k's exponent may have overflowed or underflowed: scale times (1 + tmp), with the
// scale moved into range first.
double nearOverflowOrUnderflow(double tmp, std::uint64_t scaleBits, std::uint64_t k) {
    if ((k & 0x80000000) == 0) {
        const double scale = fromBits(scaleBits - (std::uint64_t{1009} << 52));
        return 0x1p1009 * (scale + scale * tmp);
    }
    const double scale = fromBits(scaleBits + (std::uint64_t{1022} << 52));
    double y = scale + scale * tmp;
    if (y < 1.0) {
        // Rounded to the subnormal's precision before it is scaled there, so that it is
        // rounded once.
        double lo = scale - y + scale * tmp;
        const double hi = 1.0 + y;
        lo = 1.0 - hi + y + lo;
        y = (hi + lo) - 1.0;
    }
    return 0x1p-1022 * y;
}

}  // namespace

double exponential(double x) {
    static const Table table = powersOfTwo();
    constexpr double stepsOverLn2 = 0x1.71547652b82fep+7, toInteger = 0x1.8p+52;
    constexpr double minusLn2OverStepsHigh = -0x1.62e42fefap-8, minusLn2OverStepsLow = -0x1.cf79abc9e3b3ap-47;
    constexpr double c2 = 0x1.ffffffffffdbdp-2, c3 = 0x1.555555555543cp-3, c4 = 0x1.55555cf172b91p-5,
                     c5 = 0x1.1111167a4d017p-7;
    std::uint32_t top12 = static_cast<std::uint32_t>(bitsOf(x) >> 52) & 0x7ff;
    if (top12 - top12Tiny >= top12Large - top12Tiny) {
        if (top12 - top12Tiny >= 0x80000000) return 1.0 + x;  // |x| < 2^-54
        if (top12 >= top12Huge) {
            if (x == -std::numeric_limits<double>::infinity()) return 0.0;
            if (top12 >= top12Infinite) return 1.0 + x;
            return bitsOf(x) >> 63 ? 0.0 : std::numeric_limits<double>::infinity();
        }
        top12 = 0;  // 512 <= |x| < 1024: e^x may be subnormal or overflow
    }
    // x = k ln 2 / 128 + r, |r| <= ln 2 / 256, k rounded to an integer by adding 1.5 x 2^52.
    const double shifted = stepsOverLn2 * x + toInteger;
    const std::uint64_t k = bitsOf(shifted);
    const double kd = shifted - toInteger;
    const double r = x + kd * minusLn2OverStepsHigh + kd * minusLn2OverStepsLow;
    const std::uint64_t at = 2 * (k % steps);
    const double correction = fromBits(table[at]);
    const std::uint64_t scaleBits = table[at + 1] + (k << (52 - tableBits));
    const double r2 = r * r;
    const double tmp = correction + r + r2 * (c2 + r * c3) + r2 * r2 * (c4 + r * c5);
    if (top12 == 0) return nearOverflowOrUnderflow(tmp, scaleBits, k);
    const double scale = fromBits(scaleBits);
    return scale + scale * tmp;
}
