#include "ofKit.h"

#include <charconv>

namespace {

// printf treats a negative precision as if none were given.
int effectivePrecision(int precision) { return precision < 0 ? 6 : precision; }

}  // namespace

char* ofToChars(char* first, char* last, double value, int precision) {
    // std::to_chars never consults the locale, so "1.5" stays "1.5" under de_DE.
    const auto [end, error] =
        std::to_chars(first, last, value, std::chars_format::fixed, effectivePrecision(precision));
    return error == std::errc() ? end : first;
}

std::string ofToString(double value, int precision) {
    // Room for the widest double in fixed notation: sign, 309 digits, point, the decimals.
    std::string text(static_cast<std::size_t>(effectivePrecision(precision)) + 312, '\0');
    char* end = ofToChars(text.data(), text.data() + text.size(), value, precision);
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}
