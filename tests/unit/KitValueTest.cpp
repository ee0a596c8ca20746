#include "ofKit.h"
#include "ofKitControl.h"
#include "support/PointBits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
const float halfUlpOfOne = std::ldexp(1.0f, -24);  // 1 + halfUlpOfOne is a tie that rounds to 1

// --- ofPoint ---------------------------------------------------------------------------------

// The three-component constructor is held to bit patterns; the other tests build what they
// expect with it.
TEST(OfPointTest, BuildsAndCopiesAllThreeComponents) {
    // Raw bits are needed because == treats -0.0 and 0.0 as equal. For example, 7.25 is 1.8125 *
    // 2^2, which gives 0x40E80000.
    expectBits(ofPoint(-0.0f, 7.25f, -3.0f), 0x80000000, 0x40E80000, 0xC0400000);
    expectBits(ofPoint(), ofPoint(0.0f, 0.0f, 0.0f));
    expectBits(ofPoint(1.5f, -2.0f), ofPoint(1.5f, -2.0f, 0.0f));

    const ofPoint source(-0.0f, 7.25f, -3.0f);
    // Starts with nines in all components so that an assignment which skipped one would leave a
    // visible 9.
    ofPoint assigned(9.0f, 9.0f, 9.0f);
    assigned = source;
    expectBits(ofPoint(source), ofPoint(-0.0f, 7.25f, -3.0f));
    expectBits(assigned, ofPoint(-0.0f, 7.25f, -3.0f));
}

TEST(OfPointTest, OperatesComponentByComponent) {
    const ofPoint p(1.0f, -2.0f, 3.0f);
    expectBits(p + ofPoint(0.5f, 4.0f, -3.0f), ofPoint(1.5f, 2.0f, 0.0f));
    expectBits(p * -2.0f, ofPoint(-2.0f, 4.0f, -6.0f));
    // A zero factor still carries the sign of the product: -2 * 0 is -0, so only y turns negative.
    expectBits(p * 0.0f, ofPoint(0.0f, -0.0f, 0.0f));
    expectBits(p / 4.0f, ofPoint(0.25f, -0.5f, 0.75f));
    expectBits(p / 3.0f, ofPoint(1.0f / 3.0f, -2.0f / 3.0f, 1.0f));

    // Two additions in a row show that += stores its result: x goes 1, 11, 11.25.
    ofPoint sum = p;
    sum += ofPoint(10.0f, 20.0f, 30.0f);
    sum += ofPoint(0.25f, 0.5f, 0.75f);
    expectBits(sum, ofPoint(11.25f, 18.5f, 33.75f));
}

// Every operation rounds to float on its own: a double intermediate would keep what float drops.
TEST(OfPointTest, RoundsEachResultToFloat) {
    const ofPoint one(1.0f, 1.0f, 1.0f);
    const ofPoint tiny(halfUlpOfOne, halfUlpOfOne, halfUlpOfOne);

    expectBits(one + tiny, ofPoint(1.0f, 1.0f, 1.0f));           // 1 + 2^-24 is a tie that rounds to even
    expectBits((one + tiny) + tiny, ofPoint(1.0f, 1.0f, 1.0f));  // held in double, 1 + 2^-23 would survive

    // The same two ties through +=, where the running value lives in the object and must be
    // rounded to float after each step.
    ofPoint accumulated = one;
    accumulated += tiny;
    accumulated += tiny;
    expectBits(accumulated, ofPoint(1.0f, 1.0f, 1.0f));

    // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24; the product drops the 2^-24 before the sum sees it.
    const float factor = 1.0f + std::ldexp(1.0f, -12);
    const float square = 1.0f + std::ldexp(1.0f, -11);
    // The outcome is exactly zero only if product and sum round separately. A fused multiply-add
    // would leave 2^-24 in each component.
    expectBits(ofPoint(factor, factor, factor) * factor + ofPoint(-square, -square, -square),
               ofPoint(0.0f, 0.0f, 0.0f));

    // Overflow goes to infinity with the sign kept, while the component that stays in range is
    // computed as usual.
    expectBits(ofPoint(FLT_MAX, -FLT_MAX, 1.0f) * 2.0f, ofPoint(infinity, -infinity, 2.0f));
    expectBits(ofPoint(FLT_MAX, -FLT_MAX, 0.0f) + ofPoint(FLT_MAX, -FLT_MAX, 0.0f), ofPoint(infinity, -infinity, 0.0f));
}

TEST(OfPointTest, QuotientByZeroReturnsTheVectorUnchanged) {
    // Plain division by zero would turn 1.5 into an infinity and -0.0 into NaN, so these
    // components reveal whether the division was really skipped.
    const ofPoint p(1.5f, -0.0f, infinity);
    for (float zero : {0.0f, -0.0f}) {
        SCOPED_TRACE(zero);
        expectBits(p / zero, ofPoint(1.5f, -0.0f, infinity));
    }
    const ofPoint withNan = ofPoint(notANumber, 2.0f, 3.0f) / 0.0f;
    // NaN has many bit patterns, so this asks only whether x is still NaN; y then shows that the
    // finite components came through undivided.
    EXPECT_TRUE(std::isnan(withNan.x));
    EXPECT_EQ(withNan.y, 2.0f);
}

TEST(OfPointTest, NonZeroDivisorsDivideEvenWhenNotFinite) {
    const ofPoint p(1.5f, -2.0f, 0.0f);

    // NaN compares unequal to zero, so it must not take the path that returns the vector
    // unchanged.
    const ofPoint byNan = p / notANumber;
    EXPECT_TRUE(std::isnan(byNan.x) && std::isnan(byNan.y) && std::isnan(byNan.z));

    // A finite value over infinity is zero, signed by both operands: -2 / infinity is -0, and 0 /
    // -infinity is -0 as well.
    expectBits(p / infinity, ofPoint(0.0f, -0.0f, 0.0f));
    expectBits(p / -infinity, ofPoint(-0.0f, 0.0f, -0.0f));
    // The smallest subnormal divisor is not zero: the quotient overflows.
    expectBits(p / std::numeric_limits<float>::denorm_min(), ofPoint(infinity, -infinity, 0.0f));
}

// --- ofToString / ofToChars --------------------------------------------------------------------

struct FormatCase {
    // One formatting input with its expected text. The precision counts digits after the point.
    double value;
    int precision;
    const char* text;  // nullptr where the text is too long to spell out; printf decides then
};

const double doubleNotANumber = std::numeric_limits<double>::quiet_NaN();
const double doubleInfinity = std::numeric_limits<double>::infinity();

// Rows cover signed zeros, ties, overflow-sized values and non-finite input. A negative value that
// rounds to zero keeps its minus sign. Ties must be exact in binary to count: 0.25 is one and
// gives 0.2, whereas 0.35 is stored slightly below the halfway point and gives 0.3 for that
// reason.
const FormatCase formatCases[] = {
    {1.3, 7, "1.3000000"},
    {2.5, 7, "2.5000000"},
    {-2.5, 7, "-2.5000000"},
    {0.0, 7, "0.0000000"},
    {-0.0, 7, "-0.0000000"},
    {-0.00000001, 7, "-0.0000000"},
    {0.00000005, 7, "0.0000000"},  // the double lies just below the halfway point
    {0.00000015, 7, "0.0000001"},
    {static_cast<double>(0.9f), 7, "0.9000000"},
    {static_cast<double>(-1.8f), 7, "-1.8000000"},
    {static_cast<double>(-4.37113883e-08f), 7, "-0.0000000"},
    {1e20, 7, "100000000000000000000.0000000"},
    {FLT_MAX, 7, "340282346638528859811704183484516925440.0000000"},
    {-FLT_MAX, 7, "-340282346638528859811704183484516925440.0000000"},
    {DBL_MAX, 7, nullptr},
    {-DBL_MAX, 7, nullptr},
    {std::numeric_limits<double>::denorm_min(), 7, "0.0000000"},
    {std::numeric_limits<double>::denorm_min(), 1100, nullptr},
    {doubleInfinity, 7, "inf"},
    {-doubleInfinity, 7, "-inf"},
    {doubleNotANumber, 7, "nan"},
    {-doubleNotANumber, 7, "-nan"},
    {2.5, 0, "2"},  // exact ties round to even, as printf does
    {3.5, 0, "4"},
    {0.5, 0, "0"},
    {-0.5, 0, "-0"},
    {1e20, 0, "100000000000000000000"},
    {0.25, 1, "0.2"},
    {0.35, 1, "0.3"},
    {123.456, 3, "123.456"},
    {0.1, 17, "0.10000000000000001"},
    {1.3, 20, "1.30000000000000004441"},
    {2.5, -1, "2.500000"},  // a negative precision means printf's default of six
    {-2.5, -7, "-2.500000"},
};

// Measures first, then writes: with a null buffer of size 0, snprintf only returns the length. The
// second call needs one byte more for its terminator, which the resize drops again. For 1.3 at
// precision 7 the length is 9 and the buffer 10. The decimal separator follows the current C
// locale, so callers must know which one is active.
std::string printfFixed(double value, int precision) {
    const int length = std::snprintf(nullptr, 0, "%.*f", precision, value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", precision, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Labels a row in failure output. The cut at 40 characters keeps DBL_MAX, with its 309 integer
// digits, from flooding the message.
std::string caseName(const FormatCase& row) {
    return "value " + printfFixed(row.value, 20).substr(0, 40) + " precision " + std::to_string(row.precision);
}

TEST(OfToStringTest, MatchesPrintfFixedInTheCLocale) {
    // A null second argument only queries the locale. The comparison with printf below means
    // nothing unless printf writes a point, so stop here otherwise.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    for (const FormatCase& row : formatCases) {
        SCOPED_TRACE(caseName(row));
        const std::string text = ofToString(row.value, row.precision);
        EXPECT_EQ(text, printfFixed(row.value, row.precision));
        // The literal guards against printf and ofToString agreeing on the same wrong text.
        if (row.text) {
            EXPECT_EQ(text, row.text);
        }
    }
}

std::string printfGeneral(double value, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    return text;
}

// The run file's precisions (9 gives a float back, 17 a double) and printf's corners: a carry
// into a new digit that moves the notation (9.9999 to "1e+01"), the edges of fixed notation
// (1e-4 and 1e-5; the precision's own power of ten), zeros with their sign.
TEST(OfToGeneralStringTest, MatchesPrintfGeneral) {
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {0.1, 17, "0.10000000000000001"},
        {static_cast<double>(0.1f), 9, "0.100000001"},
        {1.0, 9, "1"},
        {1e9, 6, "1e+09"},
        {999999.5, 6, "1e+06"},
        {99999.95, 6, "99999.9"},  // the double lies just below the halfway point
        {9.99996, 5, "10"},
        {0.0001, 6, "0.0001"},
        {0.00001, 6, "1e-05"},
        {123456789.0, 9, "123456789"},
        {1234567890.0, 9, "1.23456789e+09"},
        {0.0, 9, "0"},
        {-0.0, 17, "-0"},
        {2.5, 0, "2"},
        {25.0, 1, "2e+01"},
        {1e300, 17, "1.0000000000000001e+300"},
        {std::numeric_limits<double>::denorm_min(), 17, "4.9406564584124654e-324"},
        {DBL_MAX, 17, "1.7976931348623157e+308"},
        {-doubleInfinity, 9, "-inf"},
        {-doubleNotANumber, 9, "-nan"},
        {0.5, -1, "0.5"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text) + " precision " + std::to_string(row.precision));
        EXPECT_EQ(ofToGeneralString(row.value, row.precision), row.text);
        // Windows' C library writes every NaN as "nan"; glibc and musl keep its sign, as the kit does.
        if (!std::isnan(row.value)) {
            EXPECT_EQ(printfGeneral(row.value, row.precision), row.text);
        }
    }
}

// Doubles from every exponent, and floats as the readouts and the run file print them, against
// glibc's exact printf: bit patterns from a fixed sequence.
TEST(OfToGeneralStringTest, AgreesWithPrintfOnManyBitPatterns) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        double value;
        const std::uint64_t bits = next();
        if (i % 2 == 0) {
            std::memcpy(&value, &bits, sizeof value);
        } else {
            float single;
            const auto low = static_cast<std::uint32_t>(bits);
            std::memcpy(&single, &low, sizeof single);
            value = single;
        }
        const int precision = static_cast<int>(next() % 20);
        SCOPED_TRACE(printfGeneral(value, 17) + " precision " + std::to_string(precision));
        if (std::isnan(value)) {
            // As above: the sign that glibc and musl write, and Windows' C library does not.
            ASSERT_EQ(ofToGeneralString(value, precision), std::signbit(value) ? "-nan" : "nan");
            continue;
        }
        ASSERT_EQ(ofToGeneralString(value, precision), printfGeneral(value, precision));
        if (std::fabs(value) < 1e30) {
            ASSERT_EQ(ofToString(value, precision), printfFixed(value, precision));
        }
    }
}

// Plain decimals as strtod reads them: halfway cases between doubles (to even), the smallest
// and largest doubles and past them, long digit strings, signs and zeros.
TEST(OfToDoubleTest, ReadsPlainDecimalsAsStrtodDoes) {
    const char* texts[] = {"40",
                           "2.5",
                           "1e2",
                           "+7",
                           "-0",
                           "-0.0",
                           "0",
                           "000.000",
                           "0.1",
                           "1000.0000000000000001",
                           "9007199254740993",
                           "9007199254740995",
                           "1.00000000000000011102230246251565404236316680908203125",
                           "1.00000000000000011102230246251565404236316680908203126",
                           "4.9406564584124654e-324",
                           "2.4703282292062327e-324",
                           "2.4703282292062328e-324",
                           "1e-400",
                           "1.7976931348623157e308",
                           "1.7976931348623158e308",
                           "1.797693134862315807e308",
                           "1.797693134862315808e308",
                           "1e309",
                           "0.000000000000000000000000000000000000000001e42",
                           "123456789012345678901234567890",
                           "3.4028235677973366e38",
                           "1E3",
                           "5e-1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const double expected = std::strtod(text, nullptr);
        const double read = ofToDouble(text);
        EXPECT_EQ(std::memcmp(&expected, &read, sizeof read), 0)
            << ofToGeneralString(read, 17) << " not " << ofToGeneralString(expected, 17);
    }
    // Every double's shortest round trip and its neighbours' midpoints, from a fixed sequence.
    std::uint64_t state = 0x2545F4914F6CDD1Du;
    for (int i = 0; i < 3000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double value;
        const std::uint64_t bits = state & 0x7FEFFFFFFFFFFFFFu;
        std::memcpy(&value, &bits, sizeof value);
        for (const int precision : {17, 25, 40}) {
            const std::string text = printfGeneral(value, precision);
            SCOPED_TRACE(text);
            const double expected = std::strtod(text.c_str(), nullptr);
            const double read = ofToDouble(text);
            ASSERT_EQ(std::memcmp(&expected, &read, sizeof read), 0);
        }
    }
}

// Switches the whole process to German number formatting (a decimal comma) for one test.
class GermanLocaleTest : public testing::Test {
protected:
    void SetUp() override {
        // The C locale and the C++ global locale are both switched, so code that reads either one
        // is exercised. If the locale is missing, this assertion leaves SetUp before the
        // std::locale constructor can throw, and the test body is not run.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing; scripts/install-deps.sh generates it";
        std::locale::global(std::locale("de_DE.UTF-8"));
    }
    void TearDown() override {
        // Both must go back to C, because later tests in the same process, such as the printf
        // comparison, depend on it.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(GermanLocaleTest, OfToStringStillWritesAPoint) {
    // The locale is in force: printf itself now writes a comma.
    ASSERT_EQ(printfFixed(1.5, 1), "1,5");
    for (const FormatCase& row : formatCases) {
        // printfFixed would write a comma here, so only rows with literal text have something
        // valid to compare with.
        if (!row.text) continue;
        SCOPED_TRACE(caseName(row));
        EXPECT_EQ(ofToString(row.value, row.precision), row.text);
    }
    char buffer[16];
    // The text is taken from the range up to the returned end pointer, so no terminator is relied
    // on. It has 10 characters and fits the 16 available.
    char* end = ofToChars(buffer, buffer + sizeof buffer, -2.5, 7);
    EXPECT_EQ(std::string(buffer, end), "-2.5000000");
}

TEST(OfToCharsTest, WritesOnlyWhatFitsOrNothing) {
    for (const FormatCase& row : formatCases) {
        if (row.precision < 0) continue;
        SCOPED_TRACE(caseName(row));
        const std::string expected = printfFixed(row.value, row.precision);

        // Exactly the length of the text, with no spare byte: a writer that needed room for a
        // terminator would fail here.
        std::vector<char> exact(expected.size());
        char* end = ofToChars(exact.data(), exact.data() + exact.size(), row.value, row.precision);
        EXPECT_EQ(std::string(exact.data(), end), expected);

        // One character too few must yield the start pointer and leave each # in place, so no
        // partial text appears. For a one-character result such as "2" this buffer is empty.
        std::vector<char> shortByOne(expected.size() - 1, '#');
        char* first = shortByOne.data();
        EXPECT_EQ(ofToChars(first, first + shortByOne.size(), row.value, row.precision), first);
        EXPECT_EQ(std::string(shortByOne.begin(), shortByOne.end()), std::string(shortByOne.size(), '#'));
    }
    // C++ has no zero-length arrays, so one char supplies a valid address for an empty range.
    char nothing[1];
    EXPECT_EQ(ofToChars(nothing, nothing, 0.0, 0), nothing);
}

// --- Clock -----------------------------------------------------------------------------------

class ClockTest : public testing::Test {
protected:
    static constexpr std::uint64_t start = 987654321;
    ofManualClockScope clock{start};
};

// The float nearest to milliseconds / 1000, ties to even, judged with exact arithmetic: a float
// times 1000 has at most 34 significant bits, which long double holds exactly.
float nearestSeconds(std::uint64_t milliseconds) {
    // The first guess is rounded twice, to long double and then to float, so it may miss by one
    // step near a tie. Both neighbours are therefore compared by their exact error. On equal error
    // the candidate with an even last bit wins. The two neighbours are computed before the loop,
    // so replacing best does not shift them.
    const long double exact = static_cast<long double>(milliseconds);
    auto error = [exact](float f) { return std::fabs(static_cast<long double>(f) * 1000.0L - exact); };
    float best = static_cast<float>(static_cast<long double>(milliseconds) / 1000.0L);
    for (float candidate : {std::nextafter(best, 0.0f), std::nextafter(best, infinity)}) {
        const long double difference = error(candidate) - error(best);
        if (difference < 0 || (difference == 0 && (bitsOf(candidate) & 1) == 0)) best = candidate;
    }
    return best;
}

TEST_F(ClockTest, CountsWholeMillisecondsFromTheReset) {
    struct Reading {
        std::uint64_t milliseconds;
        std::uint32_t seconds;
    };
    const Reading readings[] = {
        {0, 0x00000000},     {1, 0x3A83126F},         {16, 0x3C83126F},
        {1000, 0x3F800000},  {16777217, 0x4683126F},  // 16777.216796875
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.milliseconds);
        ofManualClock::milliseconds = start + reading.milliseconds;
        EXPECT_EQ(ofGetElapsedTimeMillis(), reading.milliseconds);
        EXPECT_EQ(bitsOf(ofGetElapsedTimef()), reading.seconds) << ofGetElapsedTimef();
    }
}

// One rounding from the exact quotient: no float conversion of the count and no rounded 0.001.
TEST_F(ClockTest, SecondsAreTheExactQuotientRoundedOnce) {
    std::uint64_t milliseconds = 1;
    while (milliseconds < (std::uint64_t{1} << 51)) {
        for (std::uint64_t near : {milliseconds - 1, milliseconds, milliseconds + 1, milliseconds * 3 + 7}) {
            ofManualClock::milliseconds = start + near;
            ASSERT_EQ(bitsOf(ofGetElapsedTimef()), bitsOf(nearestSeconds(near))) << near << " ms";
        }
        milliseconds = milliseconds * 5 / 4 + 1;
    }
    for (std::uint64_t near = 0; near < 100000; ++near) {
        ofManualClock::milliseconds = start + near;
        ASSERT_EQ(bitsOf(ofGetElapsedTimef()), bitsOf(nearestSeconds(near))) << near << " ms";
    }
}

TEST_F(ClockTest, ResetStartsTheCountAgain) {
    ofManualClock::milliseconds = start + 5000;
    ofResetElapsedTimeCounter();
    EXPECT_EQ(ofGetElapsedTimeMillis(), 0u);
    EXPECT_EQ(bitsOf(ofGetElapsedTimef()), 0u);

    ofManualClock::milliseconds += 1;
    EXPECT_EQ(bitsOf(ofGetElapsedTimef()), bitsOf(0.001f));
}

TEST(SystemClockTest, AdvancesWithoutGoingBack) {
    ofSetMillisecondClock(nullptr);
    const std::uint64_t first = ofGetElapsedTimeMillis();
    const std::uint64_t second = ofGetElapsedTimeMillis();
    // Both readings may fall within the same millisecond, so equality is allowed.
    EXPECT_LE(first, second);
    EXPECT_LT(second, 60u * 1000u);  // measured from the reset, not from boot
}

}  // namespace
