#pragma once

#include <string>
#include <string_view>

// The spring-damper of one experiment, for every ship in it: stiffness k and damping b (mass 1),
// the ranges a learner may choose from, and the reading of either from a setting's text.
struct SpringSettings {
    float stiffness = 10.0f;  // k, per second squared: the program's own spring
    float damping = 1.0f;     // b, per second

    static constexpr float leastStiffness = 1.0f;
    static constexpr float greatestStiffness = 1000.0f;
    static constexpr float leastDamping = 0.0f;
    static constexpr float greatestDamping = 10.0f;
};

// What a setting's text gave: the value to use and, when the text was refused, what was refused
// (`refusal`: "k=0 is not a stiffness from 1 to 1000", for a command that stops there) and the
// page's one plain line, which adds the value used instead (`problem`: the refusal, then ": the
// default 10 is used."). Both are empty when the text was accepted.
struct SettingReading {
    float value;
    std::string refusal;
    std::string problem;
};

// Each accepts a plain decimal number, optionally signed, with an optional fraction and exponent
// ("40", "2.5", "1e2"), inside its range; anything else reads as the default. `name` is what the
// line calls the setting: "k" and "b" in the page's address, "--k" and "--b" on a command line.
SettingReading readStiffness(std::string_view name, std::string_view text);
SettingReading readDamping(std::string_view name, std::string_view text);
