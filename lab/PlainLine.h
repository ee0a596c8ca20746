#pragma once

#include <string>

// One line of a message from a format whose every number is a %lld: the numbers may be of any
// integer type, each put in place of the next %lld in turn, and a line longer than 200 characters
// is cut there.
template <typename... Numbers>
std::string plainLine(const char* format, Numbers... numbers) {
    std::string text = format;
    std::size_t at = 0;
    for (const long long number : {static_cast<long long>(numbers)...}) {
        at = text.find("%lld", at);
        const std::string digits = std::to_string(number);
        text.replace(at, 4, digits);
        at += digits.size();
    }
    if (text.size() > 199) text.resize(199);
    return text;
}
