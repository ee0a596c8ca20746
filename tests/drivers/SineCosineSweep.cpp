// sine-cosine-sweep — the kit's float sine and cosine against the C library's sinf and cosf, bit
// for bit, over the floats below the kit's limit: every bit pattern at the given stride from 0
// (1 takes them all), both signs, and every float within 64 of each threshold where the
// computation changes its branch. Prints the first few that differ and their count. Then the
// turns of angles too large for it, which the transforms first reduce modulo 360 degrees: each must
// turn as its remainder does.
//   sine-cosine-sweep [stride]

#include "ofSineCosine.h"
#include "ofTransform.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long differing = 0;

void compare(std::uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    const ofkit::SineCosine own = ofkit::sineCosine(x);
    const float sine = std::sin(x);
    const float cosine = std::cos(x);
    if (std::memcmp(&own.sine, &sine, sizeof sine) == 0 && std::memcmp(&own.cosine, &cosine, sizeof cosine) == 0)
        return;
    if (++differing <= 10)
        std::printf("%a: sine %a against %a, cosine %a against %a\n", static_cast<double>(x),
                    static_cast<double>(own.sine), static_cast<double>(sine), static_cast<double>(own.cosine),
                    static_cast<double>(cosine));
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint32_t stride = argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 61;
    std::uint32_t limit;
    std::memcpy(&limit, &ofkit::sineCosineLimit, sizeof limit);
    long long compared = 0;
    for (std::uint32_t bits = 0; bits < limit; bits += stride, compared += 2) {
        compare(bits);
        compare(bits | 0x80000000u);
    }
    const std::uint32_t thresholds[] = {0x39800000, 0x3f490fda, 0x4016cbe3, 0x407b53d1,
                                        0x40afeddf, 0x40e231d5, limit - 64};
    for (const std::uint32_t threshold : thresholds)
        for (std::uint32_t bits = threshold - 64; bits <= threshold + 64 && bits < limit; ++bits, compared += 2) {
            compare(bits);
            compare(bits | 0x80000000u);
        }
    std::printf("%lld angles compared, %lld differing\n", compared, differing);

    int wrongTurns = 0;
    const float hugeDegrees[] = {0x1p35f,       -0x1p35f,        2.5e10f,         -3.0e15f,
                                 123456789e20f, 0x1.fffffep127f, -0x1.fffffep127f};
    for (const float degrees : hugeDegrees) {
        ofkit::Matrix turned = ofkit::identityMatrix;
        ofkit::rotateZ(turned, degrees);
        ofkit::Matrix remainder = ofkit::identityMatrix;
        ofkit::rotateZ(remainder, static_cast<float>(std::fmod(static_cast<double>(degrees), 360.0)));
        if (std::memcmp(turned.data(), remainder.data(), sizeof turned) != 0) {
            ++wrongTurns;
            std::printf("a turn by %a degrees is not its remainder's\n", static_cast<double>(degrees));
        }
    }
    return differing == 0 && wrongTurns == 0 ? 0 : 1;
}
