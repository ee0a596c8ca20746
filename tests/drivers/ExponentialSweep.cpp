// exponential-sweep — the lab's exponential against the C library's exp, bit for bit: the edges
// of its cases (zero, tiny, the subnormal results, overflow, infinities, not a number), every
// 2^(k/128) itself, and pseudo-random doubles across the whole range where e^x is neither 0 nor
// infinite, at the given count (default 4,000,000). Prints the first few that differ and their
// count.
//   exponential-sweep [count]

#include "Exponential.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

long long compared = 0, differing = 0;

void compare(double x) {
    ++compared;
    const double own = exponential(x);
    const double library = std::exp(x);
    if (std::memcmp(&own, &library, sizeof own) == 0) return;
    if (++differing <= 10) std::printf("e^%a: %a against %a\n", x, own, library);
}

}  // namespace

int main(int argc, char** argv) {
    const long long count = argc > 1 ? std::atoll(argv[1]) : 4000000;
    const double infinity = std::numeric_limits<double>::infinity();
    const double edges[] = {0.0,
                            -0.0,
                            0x1p-1074,
                            -0x1p-1074,
                            0x1p-55,
                            -0x1p-54,
                            0x1p-54,
                            1.0,
                            -1.0,
                            511.9,
                            512.0,
                            -512.0,
                            709.78,
                            709.79,
                            1023.9,
                            1024.0,
                            -708.4,
                            -708.39,
                            -744.4,
                            -745.13,
                            -745.14,
                            -1075.0,
                            infinity,
                            -infinity,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max()};
    for (const double x : edges) compare(x);
    for (int k = -128 * 1100; k <= 128 * 1100; ++k) compare(k * 0x1.62e42fefa39efp-1 / 128);
    // xorshift64: the same doubles on every run.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    for (long long i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        compare(-746.0 + static_cast<double>(state >> 11) * 0x1p-53 * 1456.0);
    }
    std::printf("%lld values compared, %lld differing\n", compared, differing);
    return differing == 0 ? 0 : 1;
}
