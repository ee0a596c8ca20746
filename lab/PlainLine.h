#pragma once

#include <cstdio>
#include <string>

// One line of a message from a printf format whose every number is a %lld: the numbers may be of
// any integer type, and a line longer than 200 characters is cut there.
template <typename... Numbers>
std::string plainLine(const char* format, Numbers... numbers) {
    char text[200];
    std::snprintf(text, sizeof text, format, static_cast<long long>(numbers)...);
    return text;
}
