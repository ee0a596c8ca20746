#include "SinCos.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct SinCosBits {
    std::uint32_t angle;  // a float, as a heading is
    std::uint64_t sin;
    std::uint64_t cos;
};

// Results of the Linux build. Every build must give these bits, whatever its C library: the
// Windows build runs this test under Wine.
const SinCosBits expected[] = {
    {0x00000000u, 0x0000000000000000ull, 0x3FF0000000000000ull},  // 0
    {0x3FC90FDBu, 0x3FEFFFFFFFFFFFF7ull, 0xBE6777A5CF72CECCull},  // pi/2 as a float: the start heading
    {0xBFC90FDBu, 0xBFEFFFFFFFFFFFF7ull, 0xBE6777A5CF72CECCull},  // -pi/2
    {0x3F490FDBu, 0x3FE6A09E6ECB41FEull, 0x3FE6A09E5E333598ull},  // pi/4, just past the first octant
    {0x3FCE2E93u, 0x3FEFF972806A0356ull, 0xBFA4797B94CCF1CFull},  // one turn step to the left
    {0x40490FDBu, 0xBE7777A5CF72CEC6ull, 0xBFEFFFFFFFFFFFDEull},  // pi
    {0x461C4200u, 0xBFE730A7F2900A39ull, 0xBFE60CE8482B564Dull},  // 10000.5, where libraries part most
    {0xC640E6B7u, 0x3FE683B269FE900Full, 0x3FE6BD659A4D2EE3ull},  // -12345.6787
    {0x481F88A1u, 0xBFD30EC142DCAEA6ull, 0x3FEE8C6098BBC32Bull},  // 163362.516
    {0x49800000u, 0x3FD526CCB2FC8656ull, 0x3FEE33ADA92FE2AEull},  // 2^20, the farthest heading
    {0xC9800000u, 0xBFD526CCB2FC8656ull, 0x3FEE33ADA92FE2AEull},  // -2^20
};

TEST(SinCosTest, GivesTheSameBitsInEveryBuild) {
    for (const SinCosBits& row : expected) {
        const double angle = floatFromBits(row.angle);
        SCOPED_TRACE(angle);
        const SinCos result = sinCos(angle);
        EXPECT_EQ(bitsOf(result.sin), row.sin);
        EXPECT_EQ(bitsOf(result.cos), row.cos);
    }
}

#ifdef __GLIBC__
// Against glibc's sin and cos, which are within one unit in the last place: every 997th float
// angle up to the farthest heading, of both signs. Rounded to float, as the ship stores them,
// the results must be glibc's, so the Linux build steers exactly as it did with the C library.
TEST(SinCosTest, MatchesGlibcOnEveryHeadingSampled) {
    constexpr std::uint32_t farthestHeading = 0x49800000u;  // 2^20
    int differences = 0;
    double largestError = 0.0;  // units in the last place of the double result
    auto ulpError = [](double value, double reference) {
        return std::fabs(value - reference) / std::ldexp(1.0, std::ilogb(reference) - 52);
    };
    for (std::uint32_t bits = 0; bits <= farthestHeading; bits += 997) {
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const double angle = floatFromBits(bits | sign);
            const SinCos result = sinCos(angle);
            const double sine = std::sin(angle);
            const double cosine = std::cos(angle);
            if (static_cast<float>(result.sin) != static_cast<float>(sine) ||
                static_cast<float>(result.cos) != static_cast<float>(cosine))
                ++differences;
            if (angle != 0.0) largestError = std::max({largestError, ulpError(result.sin, sine), ulpError(result.cos, cosine)});
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_LE(largestError, 2.0);
}
#endif

}  // namespace
