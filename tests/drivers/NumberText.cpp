// number-text — the kit's number formatting on awkward values, printed line by line, so that the
// WebAssembly build (printf inside) can be compared byte for byte with the native one
// (std::to_chars inside). Each line: the text ofToString gives, then what ofToChars leaves in a
// buffer of exactly that length and in one a character shorter. It runs under a German locale
// where the system has one: neither path may write a decimal comma.

#include "ofKit.h"

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

int main() {
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double denormal = std::numeric_limits<double>::denorm_min();
    const struct {
        double value;
        int precision;
    } cases[] = {
        {1.3, 7},       {-2.5, 7},     {-0.0, 7},   {-0.00000001, 7},     {0.00000005, 7},  {0.00000015, 7},
        {0.9f, 7},      {-1.8f, 7},    {1e20, 7},   {FLT_MAX, 7},         {-DBL_MAX, 7},    {denormal, 7},
        {denormal, 1100}, {inf, 7},    {-inf, 7},   {nan, 7},             {-nan, 7},        {2.5, 0},
        {3.5, 0},       {-0.5, 0},     {0.35, 1},   {0.1, 17},            {1.3, 20},        {2.5, -1},
    };
    for (const auto& row : cases) {
        const std::string text = ofToString(row.value, row.precision);
        std::vector<char> exact(text.size());
        char* exactEnd = ofToChars(exact.data(), exact.data() + exact.size(), row.value, row.precision);
        std::vector<char> shorter(text.size() - 1, '#');
        char* shorterEnd = ofToChars(shorter.data(), shorter.data() + shorter.size(), row.value, row.precision);
        std::printf("%s | %s | %s\n", text.c_str(), std::string(exact.data(), exactEnd).c_str(),
                    shorterEnd == shorter.data() ? "nothing written" : "WRITTEN");
    }
    return 0;
}
