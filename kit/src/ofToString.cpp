// ofToString and ofToChars: the exact text of "%.*f" in the C locale, whatever the C library's
// locale is. Natively std::to_chars in fixed notation, which never consults a locale; under
// emscripten, whose libc++ lacks it for floating point, printf itself.

#include "ofKit.h"

#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <cstring>
#else
#include <charconv>
#endif

namespace {

// printf treats a negative precision as if none were given.
int effectivePrecision(int precision) { return precision < 0 ? 6 : precision; }

}  // namespace

#ifdef __EMSCRIPTEN__
// Emscripten's libc++ has no std::to_chars for floating point. Its C library (musl) writes
// numbers in the C locale whatever locale is set, so printf itself is the exact text. snprintf
// always ends with a terminating zero, so text that fills the buffer exactly is formatted into
// a larger one first: on the stack, unless it is longer than any readout (hundreds of digits).
char* ofToChars(char* first, char* last, double value, int precision) {
    const int length = std::snprintf(nullptr, 0, "%.*f", precision, value);
    const std::ptrdiff_t room = last - first;
    if (length < 0 || length > room) return first;
    if (length < room) {
        std::snprintf(first, static_cast<std::size_t>(room), "%.*f", precision, value);
    } else if (char exact[512]; length < static_cast<int>(sizeof exact)) {
        std::snprintf(exact, sizeof exact, "%.*f", precision, value);
        std::memcpy(first, exact, static_cast<std::size_t>(length));
    } else {
        std::string longer(static_cast<std::size_t>(length), '\0');
        std::snprintf(longer.data(), longer.size() + 1, "%.*f", precision, value);
        longer.copy(first, longer.size());
    }
    return first + length;
}
#else
char* ofToChars(char* first, char* last, double value, int precision) {
    // std::to_chars never consults the locale, so "1.5" stays "1.5" under de_DE.
    const auto [end, error] =
        std::to_chars(first, last, value, std::chars_format::fixed, effectivePrecision(precision));
    return error == std::errc() ? end : first;
}
#endif

std::string ofToString(double value, int precision) {
    // Room for the widest double in fixed notation: sign, 309 digits, point, the decimals.
    std::string text(static_cast<std::size_t>(effectivePrecision(precision)) + 312, '\0');
    char* end = ofToChars(text.data(), text.data() + text.size(), value, precision);
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}
