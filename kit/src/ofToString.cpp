// ofToString, ofToChars and ofToGeneralString: the exact text of "%.*f" and "%.*g" in the C
// locale, computed here rather than by printf, whose float formatting would weigh more in the
// page's download than all the rest of the program's text handling. A double is m * 2^e with
// whole m; its decimal expansion is exact in m * 2^e or m * 5^-e * 10^e, which a short
// big-number multiplication gives, and is then rounded once, halfway cases to even, as glibc and
// musl round it.

#include "ofKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// printf treats a negative precision as if none were given.
int effectivePrecision(int precision) { return precision < 0 ? 6 : precision; }

// |value| (finite) as decimal digits with the count of them after the point: the value is
// digits * 10^-fractionDigits exactly. Held on the stack, since a frame's readouts may not touch the heap: m * 5^1074
// has at most 767 digits, m * 2^971 at most 309, and at most 1074 + 2 are asked for.
struct ExactDecimal {
    std::array<char, 1100> digits;
    std::size_t size;
    int fractionDigits;
};

// Writes `value` (< 10^9) in decimal at `out`, in `width` digits (with leading zeros), or in as
// few as it needs when `width` is 0; returns one past the last.
char* writeWhole(char* out, std::uint32_t value, int width) {
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 || count < width);
    while (count > 0) *out++ = reversed[--count];
    return out;
}

// With `padded`, leading zeros make at least one digit before the point and one more, so that
// rounding at any decimal has both a digit to keep and one to look at.
// mantissa * 2^exponent, for any exponent from -1075 (half the least subnormal) to 971.
ExactDecimal exactDecimal(std::uint64_t mantissa, int exponent, bool padded) {
    // Little-endian limbs of nine decimal digits each.
    constexpr std::uint32_t limbBase = 1000000000;
    std::array<std::uint32_t, 90> limbs{};
    std::size_t limbCount = 0;
    for (; mantissa > 0; mantissa /= limbBase) limbs[limbCount++] = static_cast<std::uint32_t>(mantissa % limbBase);
    const auto multiply = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < limbCount; ++i) {
            carry += std::uint64_t{limbs[i]} * factor;
            limbs[i] = static_cast<std::uint32_t>(carry % limbBase);
            carry /= limbBase;
        }
        for (; carry > 0; carry /= limbBase) limbs[limbCount++] = static_cast<std::uint32_t>(carry % limbBase);
    };
    // 2^29 and 5^13 are the largest powers whose products with a limb fit in 64 bits.
    for (int left = exponent; left > 0; left -= 29) multiply(std::uint32_t{1} << std::min(left, 29));
    for (int left = -exponent; left > 0; left -= 13) {
        std::uint32_t power = 1;
        for (int i = 0; i < std::min(left, 13); ++i) power *= 5;
        multiply(power);
    }
    ExactDecimal result;
    result.fractionDigits = std::max(-exponent, 0);
    char* out = result.digits.data();
    out = writeWhole(out, limbCount == 0 ? 0 : limbs[limbCount - 1], 0);
    for (std::size_t i = limbCount - 1; limbCount > 0 && i-- > 0;) out = writeWhole(out, limbs[i], 9);
    result.size = static_cast<std::size_t>(out - result.digits.data());
    const std::size_t leastSize = padded ? static_cast<std::size_t>(result.fractionDigits) + 2 : 0;
    if (result.size < leastSize) {
        const std::size_t pad = leastSize - result.size;
        std::memmove(result.digits.data() + pad, result.digits.data(), result.size);
        std::memset(result.digits.data(), '0', pad);
        result.size = leastSize;
    }
    return result;
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A double's magnitude as its own fields give it: mantissa * 2^exponent, with the least
// exponent any double needs, -1074, for the subnormals and zero.
struct BinaryParts {
    std::uint64_t mantissa;
    int exponent;
};

BinaryParts binaryParts(std::uint64_t bits) {
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    return {biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52), (biased == 0 ? 1 : biased) - 1075};
}

ExactDecimal exactDecimal(double value, bool padded) {
    const BinaryParts parts = binaryParts(bitsOf(value));
    return exactDecimal(parts.mantissa, parts.exponent, padded);
}

// Rounds the digits to their first `kept` (>= 1), halfway cases to even; a carry out of the
// first digit makes them one digit longer.
void roundDigits(ExactDecimal& exact, std::size_t kept) {
    char* digits = exact.digits.data();
    if (exact.size <= kept) {
        std::memset(digits + exact.size, '0', kept - exact.size);
        exact.size = kept;
        return;
    }
    const char first = digits[kept];
    bool beyondHalf = false;
    for (std::size_t i = kept + 1; i < exact.size; ++i) beyondHalf = beyondHalf || digits[i] != '0';
    const bool up = first > '5' || (first == '5' && (beyondHalf || (digits[kept - 1] - '0') % 2 == 1));
    exact.size = kept;
    if (!up) return;
    std::size_t at = kept;
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at > 0) {
        ++digits[at - 1];
        return;
    }
    std::memmove(digits + 1, digits, kept);
    digits[0] = '1';
    ++exact.size;
}

// "inf", "nan", with their sign as printf writes them, or nothing for a finite value.
const char* notFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return nullptr;
}

}  // namespace

char* ofToChars(char* first, char* last, double value, int precision) {
    const std::size_t room = static_cast<std::size_t>(last - first);
    if (const char* text = notFinite(value)) {
        const std::size_t length = std::strlen(text);
        if (length > room) return first;
        return std::copy(text, text + length, first);
    }
    const auto decimals = static_cast<std::size_t>(effectivePrecision(precision));
    ExactDecimal exact = exactDecimal(value, true);
    const std::size_t whole = exact.size - static_cast<std::size_t>(exact.fractionDigits);
    // Decimals past the exact expansion are zeros, written after it without rounding.
    const std::size_t rounding = std::min(decimals, static_cast<std::size_t>(exact.fractionDigits));
    roundDigits(exact, whole + rounding);
    const std::size_t point = exact.size - rounding;
    std::size_t firstShown = 0;
    while (firstShown + 1 < point && exact.digits[firstShown] == '0') ++firstShown;
    const bool negative = std::signbit(value);
    const std::size_t length = (negative ? 1 : 0) + point - firstShown + (decimals > 0 ? 1 + decimals : 0);
    if (length > room) return first;
    char* out = first;
    if (negative) *out++ = '-';
    out = std::copy(exact.digits.data() + firstShown, exact.digits.data() + point, out);
    if (decimals > 0) {
        *out++ = '.';
        out = std::copy(exact.digits.data() + point, exact.digits.data() + exact.size, out);
        out = std::fill_n(out, decimals - rounding, '0');
    }
    return out;
}

std::string ofToString(double value, int precision) {
    // Room for the widest double in fixed notation: sign, 309 digits, point, the decimals.
    std::string text(static_cast<std::size_t>(effectivePrecision(precision)) + 312, '\0');
    char* end = ofToChars(text.data(), text.data() + text.size(), value, precision);
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

std::string ofToGeneralString(double value, int precision) {
    if (const char* text = notFinite(value)) return text;
    const std::size_t significant = precision == 0 ? 1 : static_cast<std::size_t>(effectivePrecision(precision));
    ExactDecimal exact = exactDecimal(value, false);
    const bool zero = exact.size == 1 && exact.digits[0] == '0';
    // The exponent of the first significant digit, before rounding and after.
    int exponent = zero ? 0 : static_cast<int>(exact.size) - 1 - exact.fractionDigits;
    roundDigits(exact, std::min(significant, exact.digits.size() - 1));
    if (exact.size > significant) {
        --exact.size;
        ++exponent;
    }
    std::string digits(exact.digits.data(), exact.size);
    digits.append(significant - digits.size(), '0');
    std::string text = std::signbit(value) ? "-" : "";
    if (exponent < -4 || exponent >= static_cast<int>(significant)) {
        const std::size_t end = std::max<std::size_t>(digits.find_last_not_of('0') + 1, 1);
        text += digits[0];
        if (end > 1) text.append(".").append(digits, 1, end - 1);
        text += exponent < 0 ? "e-" : "e+";
        const std::string power = std::to_string(std::abs(exponent));
        return text.append(power.size() < 2 ? "0" : "").append(power);
    }
    // Fixed notation with significant - 1 - exponent decimals, trailing zeros dropped.
    if (exponent < 0) digits.insert(0, static_cast<std::size_t>(-exponent), '0');
    const std::size_t point = static_cast<std::size_t>(exponent < 0 ? 1 : exponent + 1);
    text.append(digits, 0, point);
    const std::size_t end = digits.find_last_not_of('0') + 1;
    if (end > point) text.append(".").append(digits, point, end - point);
    return text;
}

namespace {

// A decimal number's significant digits and the power of ten of its first: 0.0305 is ("305", -2).
// Zero has no digits.
struct Significand {
    std::string digits;
    int firstPower;
};

Significand significand(const ExactDecimal& exact) {
    const std::string_view digits(exact.digits.data(), exact.size);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == digits.npos) return {"", 0};
    const std::size_t last = digits.find_last_not_of('0');
    return {std::string(digits.substr(first, last + 1 - first)),
            static_cast<int>(exact.size - first) - 1 - exact.fractionDigits};
}

// -1, 0 or 1 as a is below, at or above b (both not negative).
int compare(const Significand& a, const Significand& b) {
    if (a.digits.empty() || b.digits.empty()) return static_cast<int>(!a.digits.empty()) - !b.digits.empty();
    if (a.firstPower != b.firstPower) return a.firstPower < b.firstPower ? -1 : 1;
    const int order = a.digits.compare(b.digits);
    return (order > 0) - (order < 0);
}

double fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The exact midpoint between the positive double with `bits` and the next one up.
Significand midpointAbove(std::uint64_t bits) {
    const BinaryParts parts = binaryParts(bits);
    return significand(exactDecimal(2 * parts.mantissa + 1, parts.exponent - 1, false));
}

}  // namespace

double ofToDouble(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const std::size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
    long long power = 0;  // the written exponent, held where no double can reach
    for (std::size_t at = exponentAt + 1; at < text.size(); ++at)
        if (text[at] >= '0' && text[at] <= '9') power = std::min(power * 10 + (text[at] - '0'), 100000LL);
    if (exponentAt + 1 < text.size() && text[exponentAt + 1] == '-') power = -power;
    Significand written{"", 0};
    int point = static_cast<int>(std::min(text.find('.'), exponentAt));
    for (std::size_t at = 0; at < exponentAt; ++at) {
        if (text[at] == '.') continue;
        if (written.digits.empty() && text[at] == '0') {
            --point;
            continue;
        }
        written.digits += text[at];
    }
    while (!written.digits.empty() && written.digits.back() == '0') written.digits.pop_back();
    const long long firstPower = power + point - 1;
    double value = 0.0;
    if (!written.digits.empty() && firstPower > 309) {
        value = HUGE_VAL;
    } else if (!written.digits.empty() && firstPower >= -325) {
        written.firstPower = static_cast<int>(firstPower);
        // A first guess within a few hundred units in the last place, then moved one double at a
        // time until the written number lies between the midpoints around it, ties to even.
        std::uint64_t leading = 0;
        for (std::size_t i = 0; i < 18; ++i)
            leading = leading * 10 + (i < written.digits.size() ? written.digits[i] - '0' : 0);
        value = static_cast<double>(leading);
        for (int shift = written.firstPower - 17; shift < 0; ++shift) value /= 10;
        for (int shift = written.firstPower - 17; shift > 0; --shift) value *= 10;
        std::uint64_t bits = bitsOf(value);
        for (;;) {
            // Infinity is as far up as a double goes; the guess may overshoot to it.
            const int belowUpper = bits == bitsOf(HUGE_VAL) ? -1 : compare(written, midpointAbove(bits));
            if (belowUpper > 0 || (belowUpper == 0 && bits % 2 == 1)) {
                ++bits;
                continue;
            }
            if (bits == 0) break;
            const int aboveLower = compare(written, midpointAbove(bits - 1));
            if (aboveLower < 0 || (aboveLower == 0 && bits % 2 == 1)) {
                --bits;
                continue;
            }
            break;
        }
        value = fromBits(bits);
    }
    return negative ? -value : value;
}
