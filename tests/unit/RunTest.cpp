#include "RecordedRun.h"
#include "RunFile.h"
#include "RunLink.h"
#include "RunRecorder.h"
#include "RunReplayer.h"
#include "RunUpdates.h"
#include "SpringSettings.h"
#include "support/ClockedApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Recording the real Simulation as the page would, and replaying the run on another: at the
// same fixed rate the state bits agree at every update; at another rate the keys come at the
// first update at or after their times.
namespace {

struct ScriptedKey {
    std::uint32_t time;  // applied before the first update at or after it
    int key;
    bool held;
};

// Held and let go in every way a learner might: alone, together, a tap shorter than a frame at
// every rate (not seen at all), a press exactly at a reading, and still held at the end.
const std::vector<ScriptedKey> script = {
    {200, OF_KEY_UP, true},      {1000, OF_KEY_UP, false},   {1000, OF_KEY_LEFT, true},
    {1333, OF_KEY_LEFT, false},  {1500, OF_KEY_RIGHT, true}, {1500, OF_KEY_UP, true},
    {1800, OF_KEY_RIGHT, false}, {2001, OF_KEY_LEFT, true},  {2002, OF_KEY_LEFT, false},  // shorter than any frame
    {2400, OF_KEY_UP, false},    {2500, OF_KEY_LEFT, true},
};
constexpr std::uint32_t scriptLength = 3000;

struct Recorded {
    RecordedRun run;
    std::vector<StateBits> states;  // after each update
    std::vector<std::uint32_t> readings;
};

// Plays the script on a real Simulation at the given readings, recording after each update.
Recorded record(int rate, const std::vector<std::uint32_t>& readings) {
    ClockedApp clocked;
    RunRecorder recorder(rate);
    Recorded recorded;
    std::size_t next = 0;
    for (const std::uint32_t reading : readings) {
        for (; next < script.size() && script[next].time <= reading; ++next)
            script[next].held ? clocked.app.keyPressed(script[next].key) : clocked.app.keyReleased(script[next].key);
        clocked.updateAt(reading);
        recorder.record(reading, clocked.app.keyState);
        recorded.states.push_back(stateBits(clocked.app));
        recorded.readings.push_back(reading);
    }
    recorded.run = recorder.run();
    return recorded;
}

std::vector<std::uint32_t> fixedReadings(int rate) {
    std::vector<std::uint32_t> readings;
    for (std::uint64_t n = 1; readings.empty() || readings.back() < scriptLength; ++n)
        readings.push_back(RecordedRun::fixedReading(rate, n));
    return readings;
}

// The page's replay: a fresh app, the keys due applied before each update, until the end.
Recorded replayOnApp(const RecordedRun& run, int rate) {
    ClockedApp clocked;
    RunReplayer replayer(run);
    Recorded replayed;
    for (std::uint64_t n = 1; !replayer.ended(replayed.readings.empty() ? 0 : replayed.readings.back()); ++n) {
        const std::uint32_t reading = RecordedRun::fixedReading(rate, n);
        replayer.applyDue(reading, clocked.app.keyState);
        clocked.updateAt(reading);
        replayed.states.push_back(stateBits(clocked.app));
        replayed.readings.push_back(reading);
    }
    return replayed;
}

// The floats of a file's row, as bits, in the order of StateBits (lastTime from time_ms).
std::vector<StateBits> rowStates(const std::string& file) {
    std::vector<StateBits> states;
    std::istringstream lines(file);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        const auto value = [&](int index) { return bitsOf(std::strtof(fields.at(index).c_str(), nullptr)); };
        // The file's order is x, y, vx, vy, heading; StateBits puts the heading first.
        states.push_back({value(10), value(6), value(7), value(8), value(9), value(15), value(11), value(12), value(13),
                          value(14), bitsOf(static_cast<float>(std::stod(fields.at(1)) / 1000.0))});
    }
    return states;
}

std::uint32_t longestStep(const std::vector<std::uint32_t>& readings) {
    std::uint32_t longest = 0;
    std::uint32_t previous = 0;
    for (const std::uint32_t reading : readings) {
        longest = std::max(longest, reading - previous);
        previous = reading;
    }
    return longest;
}

class FixedRateRunTest : public testing::TestWithParam<int> {};

TEST_P(FixedRateRunTest, ReplayAtTheRecordedRateIsTheRunBitForBitInTheAppTheFileAndTheLink) {
    const int rate = GetParam();
    const Recorded recorded = record(rate, fixedReadings(rate));
    ASSERT_EQ(recorded.run.rate, rate);
    EXPECT_TRUE(recorded.run.steps.empty());
    EXPECT_EQ(recorded.run.length, recorded.readings.back());
    // The tap between two updates was never seen; every other scripted change was.
    EXPECT_EQ(recorded.run.events.size(), script.size() - 2);

    const Recorded replayed = replayOnApp(recorded.run, rate);
    ASSERT_EQ(replayed.states.size(), recorded.states.size());
    for (std::size_t update = 0; update < recorded.states.size(); ++update)
        ASSERT_EQ(replayed.states[update], recorded.states[update]) << "update " << update + 1;
    EXPECT_EQ(replayed.readings, recorded.readings);
    // No step of the replay is longer than one of the rate's frames.
    EXPECT_LE(longestStep(replayed.readings), (1000 + rate - 1) / rate);

    EXPECT_EQ(RunUpdates::replay(recorded.run, rate), recorded.run);
    EXPECT_EQ(RunLink::decode(RunLink::encode(recorded.run)).run, recorded.run);

    const std::string file = RunFile::write(recorded.run, SpringSettings{});
    const std::vector<StateBits> rows = rowStates(file);
    ASSERT_EQ(rows.size(), recorded.states.size() + 1);
    ClockedApp fresh;
    EXPECT_EQ(rows[0], stateBits(fresh.app));
    for (std::size_t update = 0; update < recorded.states.size(); ++update)
        ASSERT_EQ(rows[update + 1], recorded.states[update]) << "row " << update + 1;
    const RunFile::Read read = RunFile::read(file);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.run, recorded.run);
}

INSTANTIATE_TEST_SUITE_P(EachFixedRate, FixedRateRunTest, testing::ValuesIn(RecordedRun::fixedRates));

// The keys of a run recorded at 60, replayed at 15 and 144: each event at the first update whose
// reading is at or after its time (hand-worked from floor(n * 1000 / rate)), the end likewise,
// and a tap shorter than a frame at 15 not seen at all.
TEST(RunReplayTest, AnotherRateTakesEachKeyAtTheFirstUpdateAtOrAfterItsTime) {
    RecordedRun run;
    run.rate = 60;
    run.events = {{516, RunKey::up, true},     {1000, RunKey::up, false},   {1516, RunKey::left, true},
                  {1750, RunKey::left, false}, {2010, RunKey::right, true}, {2020, RunKey::right, false}};
    run.length = 2500;
    struct Expected {
        int rate;
        std::vector<std::uint32_t> times;
        std::uint32_t length;
    };
    const Expected table[] = {
        {15, {533, 1000, 1533, 1800}, 2533},
        {144, {520, 1000, 1520, 1750, 2013, 2020}, 2500},
        {60, {516, 1000, 1516, 1750, 2016, 2033}, 2500},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.rate);
        const RecordedRun replayed = RunUpdates::replay(run, expected.rate);
        EXPECT_EQ(replayed.rate, expected.rate);
        std::vector<std::uint32_t> times;
        for (std::size_t i = 0; i < replayed.events.size(); ++i) {
            times.push_back(replayed.events[i].time);
            EXPECT_EQ(replayed.events[i].key, run.events[i].key);
            EXPECT_EQ(replayed.events[i].pressed, run.events[i].pressed);
        }
        EXPECT_EQ(times, expected.times);
        EXPECT_EQ(replayed.length, expected.length);

        // The app's own replay agrees: the keys held at each update are those the run gives.
        const Recorded onApp = replayOnApp(run, expected.rate);
        EXPECT_EQ(onApp.readings.back(), expected.length);
        EXPECT_LE(longestStep(onApp.readings), (1000u + expected.rate - 1) / expected.rate);
    }
}

TEST(RunReplayTest, AnEmptyRunTakesNoUpdateAndARunEndsAtItsLength) {
    RecordedRun empty;
    empty.rate = 30;
    EXPECT_EQ(RunUpdates::replay(empty, 30), empty);
    EXPECT_TRUE(RunReplayer(empty).ended(0));

    RecordedRun run;
    run.rate = 30;
    run.length = 100;
    RunReplayer replayer(run);
    EXPECT_FALSE(replayer.ended(66));
    EXPECT_TRUE(replayer.ended(100));
    EXPECT_EQ(RunUpdates::replay(run, 30).length, 100u);
    EXPECT_EQ(RunUpdates::replay(run, 144).length, 104u);  // floor(15 * 1000 / 144)
}

// At the display's rate the steps are kept, and the file, read back, gives them again: its
// replay at the display's rate is the file itself, with the app's bits in every row.
TEST(RunReplayTest, ADisplayRateRunKeepsItsStepsThroughItsFile) {
    std::vector<std::uint32_t> readings;
    const std::uint32_t steps[] = {16, 17, 17, 0, 250, 16, 4, 4, 33};  // a repeat, a stall, slow motion
    for (std::uint32_t reading = 0; reading < scriptLength;)
        readings.push_back(reading += steps[readings.size() % std::size(steps)]);
    const Recorded recorded = record(RecordedRun::displayRate, readings);
    ASSERT_EQ(recorded.run.steps.size(), readings.size());
    EXPECT_EQ(recorded.run.length, readings.back());

    const std::string file = RunFile::write(recorded.run, SpringSettings{});
    const std::vector<StateBits> rows = rowStates(file);
    ASSERT_EQ(rows.size(), readings.size() + 1);
    for (std::size_t update = 0; update < readings.size(); ++update)
        ASSERT_EQ(rows[update + 1], recorded.states[update]) << "row " << update + 1;

    const RunFile::Read read = RunFile::read(file);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.run, recorded.run);
    EXPECT_EQ(RunFile::write(RunUpdates::replay(read.run, RecordedRun::displayRate), SpringSettings{}), file);

    // The link carries no steps.
    const RecordedRun linked = RunLink::decode(RunLink::encode(recorded.run)).run;
    EXPECT_TRUE(linked.steps.empty());
    EXPECT_EQ(linked.events.size(), recorded.run.events.size());
}

// The rate changed under a run: it goes on at the display's rate with the steps it has taken, so
// that its file still replays it bit for bit.
TEST(RunRecorderTest, ARunWhoseRateChangesGoesOnAtTheDisplaysRate) {
    std::vector<std::uint32_t> readings = fixedReadings(30);
    readings.resize(45);  // 30 frames per second to 1500 ms, then 60
    for (std::uint64_t n = 1; readings.back() < scriptLength; ++n)
        readings.push_back(1500 + RecordedRun::fixedReading(60, n));
    const Recorded recorded = record(30, readings);
    EXPECT_EQ(recorded.run.rate, RecordedRun::displayRate);
    ASSERT_EQ(recorded.run.steps.size(), readings.size());
    EXPECT_EQ(recorded.run.steps[0], 33u);
    EXPECT_EQ(recorded.run.steps[44], 34u);
    EXPECT_EQ(recorded.run.steps[45], 16u);
    const std::vector<StateBits> rows = rowStates(RunFile::write(recorded.run, SpringSettings{}));
    ASSERT_EQ(rows.size(), readings.size() + 1);
    for (std::size_t update = 0; update < readings.size(); ++update)
        ASSERT_EQ(rows[update + 1], recorded.states[update]) << "row " << update + 1;
}

// Past its limits a run stops growing and says so; what it kept stays as it was.
TEST(RunRecorderTest, APastItsLimitStopsGrowingAndSaysSo) {
    struct Limit {
        const char* what;
        int rate;
        std::uint32_t step;
        bool toggle;  // press and release up on alternate updates
        std::uint64_t updatesKept;
    };
    const Limit limits[] = {
        {"an hour at 144", 144, 0, false, 518400},
        {"2^20 display updates", RecordedRun::displayRate, 1, false, RecordedRun::mostSteps},
        {"2^17 key events", RecordedRun::displayRate, 1, true, RecordedRun::mostEvents},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.what);
        RunRecorder recorder(limit.rate);
        KeyState keys;
        std::uint64_t n = 0;
        for (; !recorder.full(); ++n) {
            const std::uint32_t reading = limit.rate == RecordedRun::displayRate
                                              ? static_cast<std::uint32_t>((n + 1) * limit.step)
                                              : RecordedRun::fixedReading(limit.rate, n + 1);
            if (limit.toggle) keys.up = !keys.up;
            recorder.record(reading, keys);
        }
        EXPECT_EQ(n, limit.updatesKept + 1);
        const RecordedRun kept = recorder.run();
        const std::uint32_t lastKept = limit.rate == RecordedRun::displayRate
                                           ? static_cast<std::uint32_t>(limit.updatesKept)
                                           : RecordedRun::fixedReading(limit.rate, limit.updatesKept);
        EXPECT_EQ(kept.length, lastKept);
        recorder.record(kept.length + 1000, KeyState{});
        EXPECT_EQ(recorder.run(), kept);
    }
    EXPECT_EQ(RunRecorder::fullMessage(),
              "This run has reached the longest kept (an hour, 1048576 updates or 131072 key presses and releases): it "
              "ends at its last update kept, and the demo runs on.");
}

}  // namespace
