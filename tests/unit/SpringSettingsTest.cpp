/*
 * Checks how the text of a spring setting becomes a number, for stiffness and for damping. Both
 * readers take a name and a text and return a value with a problem line, so tables of function
 * pointers can run them through the same loops. An accepted text gives its own value and an empty
 * problem; a refused one gives the default and a line built from the name, the text and a fixed
 * ending. The tests share no state and can run in any order.
 */
#include "SpringSettings.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Reader = SettingReading (*)(std::string_view, std::string_view);

struct Accepted {
    Reader read;
    const char* text;
    float value;
};

TEST(SpringSettingsTest, PlainNumbersInsideTheRangeAreTakenAsWritten) {
    // The limits themselves are accepted: 1 and 1000 for stiffness, 0 and 10 for damping. So are a
    // leading plus, an exponent and a point with digits on only one side.
    const Accepted cases[] = {
        {readStiffness, "10", 10.0f}, {readStiffness, "1", 1.0f},       {readStiffness, "1000", 1000.0f},
        {readStiffness, "40", 40.0f}, {readStiffness, "2.5", 2.5f},     {readStiffness, "1e2", 100.0f},
        {readStiffness, "+7", 7.0f},  {readStiffness, "999.9", 999.9f}, {readDamping, "0", 0.0f},
        {readDamping, "-0", 0.0f},    {readDamping, "10", 10.0f},       {readDamping, ".5", 0.5f},
        {readDamping, "5.", 5.0f},    {readDamping, "0.1", 0.1f},       {readDamping, "1E-1", 0.1f},
    };
    for (const Accepted& c : cases) {
        const SettingReading reading = c.read("k", c.text);
        // Comparing bits is stricter than ==: "-0" has to come back as positive zero, which ==
        // could not tell from negative zero.
        EXPECT_EQ(bitsOf(reading.value), bitsOf(c.value)) << c.text << " gave " << reading.value;
        EXPECT_EQ(reading.problem, "") << c.text;
    }
}

TEST(SpringSettingsTest, TheDefaultsAreTheProgramsOwnSpring) {
    EXPECT_EQ(bitsOf(SpringSettings{}.stiffness), bitsOf(10.0f));
    EXPECT_EQ(bitsOf(SpringSettings{}.damping), bitsOf(1.0f));
}

struct Refused {
    Reader read;
    const char* name;
    std::string text;
    // Only the ending of the line; the loop puts name=text in front of it.
    const char* problem;
};

TEST(SpringSettingsTest, EveryOtherTextGivesTheDefaultAndOnePlainLineNamingIt) {
    // The range and default are spelled out here, so changing either means changing these endings
    // too.
    const char* stiffness = " is not a stiffness from 1 to 1000: the default 10 is used.";
    const char* damping = " is not a damping from 0 to 10: the default 1 is used.";
    const Refused cases[] = {
        {readStiffness, "k", "abc", stiffness},      {readStiffness, "k", "0", stiffness},
        {readStiffness, "k", "1e9", stiffness},      {readStiffness, "k", "0.999", stiffness},
        {readStiffness, "k", "1000.001", stiffness}, {readStiffness, "k", "-40", stiffness},
        {readStiffness, "k", "", stiffness},         {readStiffness, "k", " 40", stiffness},
        {readStiffness, "k", "40 ", stiffness},      {readStiffness, "k", "4O", stiffness},
        {readStiffness, "k", "inf", stiffness},      {readStiffness, "k", "nan", stiffness},
        {readStiffness, "k", "0x10", stiffness},     {readStiffness, "k", "1e999", stiffness},
        {readStiffness, "k", "1e", stiffness},       {readStiffness, "k", ".", stiffness},
        {readStiffness, "k", "1,5", stiffness},      {readStiffness, "--k", "huge", stiffness},
        {readDamping, "b", "-1", damping},           {readDamping, "b", "10.5", damping},
        {readDamping, "b", "-0.0001", damping},      {readDamping, "b", "one", damping},
        {readDamping, "--b", "+", damping},
    };
    for (const Refused& c : cases) {
        const SettingReading reading = c.read(c.name, c.text);
        // The reader's address tells which default applies.
        const float fallback = c.read == readStiffness ? 10.0f : 1.0f;
        EXPECT_EQ(bitsOf(reading.value), bitsOf(fallback)) << c.text;
        // The name appears exactly as passed, dashes included: "--k" with "huge" begins "--k=huge
        // is not a stiffness".
        EXPECT_EQ(reading.problem, std::string(c.name) + "=" + c.text + c.problem);
    }
}

// The line stays one short line whatever the text: cut to 24 bytes at a character's start,
// control characters shown as '?'.
TEST(SpringSettingsTest, ALongOrMultiLineTextIsShownShortOnOneLine) {
    const std::string tail = " is not a stiffness from 1 to 1000: the default 10 is used.";
    // Thirty nines are cut to 24, and the ellipsis marks the cut.
    EXPECT_EQ(readStiffness("k", std::string(30, '9')).problem, "k=" + std::string(24, '9') + "\u2026" + tail);
    // "é" is two bytes; the 24th byte would split the one that straddles it.
    EXPECT_EQ(readStiffness("k", std::string(23, 'a') + "\u00e9xyz").problem,
              "k=" + std::string(23, 'a') + "\u2026" + tail);
    EXPECT_EQ(readStiffness("k", "4\n0").problem, "k=4?0" + tail);
    // Exactly 24 bytes fit whole, so no ellipsis follows; the number is still refused because it
    // is far above 1000.
    EXPECT_EQ(readStiffness("k", std::string(24, '1')).problem, "k=" + std::string(24, '1') + tail);
}

}  // namespace
