// Reading a spring setting: the text must be a plain decimal number as a whole (no spaces, no
// "inf", "nan" or hexadecimal, which strtod would take), and its value must lie inside the
// range; the range is checked on the number as written, before it is rounded to a float.

#include "SpringSettings.h"

#include "ofKit.h"

#include <cctype>
#include <utility>

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips a run of digits from `at`; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

bool isPlainDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') digits += skipDigits(text, ++at);
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (skipDigits(text, at) == 0) return false;
    }
    return at == text.size();
}

// The value as the line shows it: at most 24 bytes, cut at a character's start, so that a long
// or hostile text cannot stretch the line; control characters (a line break) are shown as '?'.
std::string shown(std::string_view text) {
    constexpr std::size_t longest = 24;
    std::string result;
    std::size_t end = text.size();
    if (end > longest) {
        end = longest;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    }
    for (const char c : text.substr(0, end)) result += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    if (end < text.size()) result += "\u2026";
    return result;
}

std::string formatted(float value) { return ofToGeneralString(value, 6); }

SettingReading readSetting(std::string_view name, std::string_view text, const char* what, float least, float greatest,
                           float fallback) {
    if (isPlainDecimal(text)) {
        const double value = ofToDouble(text);
        // Adding 0 turns "-0" into 0, so that a zero damping is one value whatever its sign.
        if (value >= least && value <= greatest) return {static_cast<float>(value + 0.0), {}, {}};
    }
    std::string refusal = std::string(name) + "=" + shown(text) + " is not " + what + " from " + formatted(least) +
                          " to " + formatted(greatest);
    std::string problem = refusal + ": the default " + formatted(fallback) + " is used.";
    return {fallback, std::move(refusal), std::move(problem)};
}

}  // namespace

SettingReading readStiffness(std::string_view name, std::string_view text) {
    return readSetting(name, text, "a stiffness", SpringSettings::leastStiffness, SpringSettings::greatestStiffness,
                       SpringSettings{}.stiffness);
}

SettingReading readDamping(std::string_view name, std::string_view text) {
    return readSetting(name, text, "a damping", SpringSettings::leastDamping, SpringSettings::greatestDamping,
                       SpringSettings{}.damping);
}
