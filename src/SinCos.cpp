// sinCos(): the angle reduced to a quarter turn with pi/2 in three pieces, then Taylor series
// for both, so that only correctly rounded basic operations decide the bits.

#include "SinCos.h"

#include <cmath>
#include <cstdint>

namespace {

// pi/2 in three pieces. The first two hold 33 significant bits each, so that k times either
// is exact for |k| < 2^20, and angle - k * halfPi1 is exact too (both are multiples of 2^-32
// below 2 in size). Together the pieces carry pi/2 to about 2^-120.
constexpr double halfPi1 = 0x1.921fb544p+0;
constexpr double halfPi2 = 0x1.0b4611a6p-34;
constexpr double halfPi3 = 0x1.3198a2e037073p-69;
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;

// Taylor series on |r| <= pi/4, where the first term left out is below 2^-60 of the result.
double sinNearZero(double r) {
    const double z = r * r;
    const double tail = -1.6666666666666666e-01 +
                        z * (8.3333333333333333e-03 +
                             z * (-1.9841269841269841e-04 +
                                  z * (2.7557319223985893e-06 +
                                       z * (-2.5052108385441720e-08 +
                                            z * (1.6059043836821613e-10 +
                                                 z * (-7.6471637318198164e-13 + z * 2.8114572543455206e-15))))));
    return r + r * z * tail;
}

double cosNearZero(double r) {
    const double z = r * r;
    const double tail = 4.1666666666666664e-02 +
                        z * (-1.3888888888888889e-03 +
                             z * (2.4801587301587302e-05 +
                                  z * (-2.7557319223985890e-07 +
                                       z * (2.0876756987868100e-09 +
                                            z * (-1.1470745597729725e-11 + z * 4.7794773323873853e-14)))));
    return 1.0 - (0.5 * z - z * z * tail);
}

}  // namespace

SinCos sinCos(double angle) {
    // The nearest multiple k of pi/2, and what is left over, r in [-pi/4, pi/4]. Near a
    // multiple the subtraction of k * halfPi2 cancels exactly (its operands are within a
    // factor of two), so r keeps its full relative accuracy there too.
    const double k = std::floor(angle * twoOverPi + 0.5);
    const double r = ((angle - k * halfPi1) - k * halfPi2) - k * halfPi3;
    const double s = sinNearZero(r);
    const double c = cosNearZero(r);
    switch (static_cast<std::int64_t>(k) & 3) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}
