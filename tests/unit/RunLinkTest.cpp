/*
 * Turns recorded runs into link text and back and checks both directions. One small three-event
 * run is the base: its text is compared with a constant, and altered copies of the run or of the
 * text are given to decode. Encoding does not judge a run, so unusable ones can be encoded here
 * and left for decode to refuse with an error line.
 */
#include "RecordedRun.h"
#include "RunLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A run's link value: its exact bytes for a small run, round trips of every kind of run, and each
// way a value can be wrong, with the one line that names it.
namespace {

// Valid at its edges: two events share 500 ms, and left is still held at the end. The error cases
// below change events by index (0 presses up, 1 releases it, 2 presses left), so a change here
// also alters smallValue and several expected messages.
RecordedRun smallRun() {
    RecordedRun run;
    run.rate = 30;
    run.length = 1000;
    run.events = {{100, RunKey::up, true}, {500, RunKey::up, false}, {500, RunKey::left, true}};
    return run;
}

// 30, 1000, 3 events: +100 ms up pressed, +400 ms up released, +0 ms left pressed; the check.
constexpr const char* smallValue = "1.HugHA8UMhDIBmZo";

// Each direction is compared with the constant, because a change that altered encode and decode
// alike would still pass the round trips below.
TEST(RunLinkTest, ASmallRunHasTheDocumentedValue) {
    EXPECT_EQ(RunLink::encode(smallRun()), smallValue);
    const RunLink::Decoded decoded = RunLink::decode(smallValue);
    EXPECT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.run, smallRun());
}

// None of these runs has steps, since the link does not carry them and they would be missing after
// decoding.
TEST(RunLinkTest, EveryKindOfRunComesBackAsItWas) {
    std::vector<RecordedRun> runs;
    runs.push_back({});  // nothing recorded, at the display's rate
    for (const int rate : RecordedRun::fixedRates) {
        RecordedRun run = smallRun();
        run.rate = rate;
        runs.push_back(run);
    }
    RecordedRun longest;  // an hour, with every key held and let go at its ends
    longest.rate = 144;
    longest.length = RecordedRun::longestLength;
    // Events may fall exactly at 0 and at the run's length, and those that share a time must keep
    // their order.
    for (const RunKey key : {RunKey::left, RunKey::right, RunKey::up}) longest.events.push_back({0, key, true});
    for (const RunKey key : {RunKey::up, RunKey::right, RunKey::left})
        longest.events.push_back({RecordedRun::longestLength, key, false});
    runs.push_back(longest);
    RecordedRun busy;  // the most events a run keeps, a millisecond apart
    busy.rate = 60;
    // Even i presses and odd i releases, so right is never pressed twice running; the last event,
    // i = 131071, is a release.
    for (std::uint32_t i = 0; i < RecordedRun::mostEvents; ++i) busy.events.push_back({i, RunKey::right, i % 2 == 0});
    busy.length = RecordedRun::mostEvents;
    runs.push_back(busy);

    for (const RecordedRun& run : runs) {
        SCOPED_TRACE(run.events.size());
        const std::string value = RunLink::encode(run);
        EXPECT_EQ(value.find_first_not_of("0123456789.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"),
                  std::string::npos);
        const RunLink::Decoded decoded = RunLink::decode(value);
        EXPECT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.run, run);
    }
}

TEST(RunLinkTest, AValueThatCannotBeUsedIsNamedInOneLine) {
    // Encodes the small run with one change; the text is well formed and its check matches, so
    // decode can only object to the content.
    const auto with = [](auto change) {
        RecordedRun run = smallRun();
        change(run);
        return RunLink::encode(run);
    };
    std::string tooMany;
    {
        RecordedRun run;
        run.rate = 60;
        // The <= goes one event past the limit, to 131073; times, key order and length stay valid,
        // so only the count is wrong.
        for (std::uint32_t i = 0; i <= RecordedRun::mostEvents; ++i) run.events.push_back({i, RunKey::up, i % 2 == 0});
        run.length = RecordedRun::mostEvents + 1;
        tooMany = RunLink::encode(run);
    }
    const std::string small = smallValue;
    struct Case {
        std::string value;
        std::string error;
    };
    // Positions in the messages count from 1 over the whole value, prefix included: small has 17
    // characters, so an added = is character 18. Putting J at index 12 keeps to the allowed
    // letters, which leaves the check to catch it. Only one fault is named: event 1 at 3600001 ms
    // is also past the run's end and later than event 2, yet the hour limit is reported.
    const Case cases[] = {
        {"", "The run value is empty."},
        {small.substr(2), "The run value is garbled: it does not start with its version, as in \"1.\"."},
        {"x." + small.substr(2), "The run value is garbled: it does not start with its version, as in \"1.\"."},
        {"2." + small.substr(2), "The run value is version 2; this program reads version 1."},
        {"1.", "The run value is truncated."},
        {small.substr(0, small.size() - 1), "The run value is truncated."},
        {small.substr(0, small.size() - 2), "The run value is truncated."},
        {small.substr(0, small.size() - 4), "The run value is truncated."},
        {small.substr(0, 6), "The run value is truncated."},
        {small + "A", "The run value is garbled."},
        {small + "AA", "The run value is garbled."},
        {"1.________", "The run value is garbled."},  // a varint that never ends
        {small.substr(0, 12) + "J" + small.substr(13), "The run value is garbled: its check does not match."},
        {small.substr(0, 5) + "+" + small.substr(6),
         "The run value is garbled: character 6 is not a letter, a digit, - or _."},
        {small + "=", "The run value is garbled: character 18 is not a letter, a digit, - or _."},
        {small.substr(0, 3) + "\n" + small.substr(3),
         "The run value is garbled: character 4 is not a letter, a digit, - or _."},
        {with([](RecordedRun& run) { run.rate = 25; }),
         "The run value's frame rate, 25, is not the display's (0) or 15, 30, 60 or 144."},
        {with([](RecordedRun& run) { run.rate = 100000; }),
         "The run value's frame rate, 100000, is not the display's (0) or 15, 30, 60 or 144."},
        {with([](RecordedRun& run) { run.length = RecordedRun::longestLength + 1; }),
         "The run value's length, 3600001 ms, is past the longest run (3600000 ms, an hour)."},
        {with([](RecordedRun& run) { run.events[2].time = 400; }),
         "The run value's key events are out of time order: one at 400 ms follows one at 500 ms."},
        {with([](RecordedRun& run) { run.events[1].time = RecordedRun::longestLength + 1; }),
         "The run value has a key event at 3600001 ms, past the longest run (3600000 ms, an hour)."},
        {with([](RecordedRun& run) { run.events[2].time = 1001; }),
         "The run value has a key event at 1001 ms, after the run's end at 1000 ms."},
        {with([](RecordedRun& run) { run.events[2].key = static_cast<RunKey>(3); }),
         "The run value has an unknown key (3) at 500 ms."},
        {with([](RecordedRun& run) { run.events[0].key = RunKey::right; }),
         "The run value releases up at 500 ms, which was not pressed."},
        {with([](RecordedRun& run) { run.events[1].pressed = true; }),
         "The run value presses up at 500 ms, which was already pressed."},
        {tooMany, "The run value has 131073 key events, more than the 131072 a run keeps."},
    };
    for (const Case& wrong : cases) {
        SCOPED_TRACE(wrong.value.substr(0, 40));
        const RunLink::Decoded decoded = RunLink::decode(wrong.value);
        EXPECT_EQ(decoded.error, wrong.error);
        // Nothing read before the fault may remain in the result. An empty run decodes to this
        // same value, so only error tells the two apart.
        EXPECT_EQ(decoded.run, RecordedRun{});
    }
}

}  // namespace
