// The bench's timing (kit/src/ofFrameBench.cpp), as a web page runs it: the steps the app reads
// and the updates each animation frame takes, for every setting and change of setting.

#include "ofFrameBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr double display60 = 1000.0 / 60.0;

// Animation frames of a page: each takes the updates the bench says, reading the clock once per
// update as the app does.
struct Page {
    ofkit::FrameBench bench;
    double now = 1000.0;
    std::vector<std::uint64_t> readings;

    int frame(double interval = display60) {
        now += interval;
        const int due = bench.updatesDue(now);
        for (int update = 0; update < due; ++update) {
            bench.beforeUpdate();
            readings.push_back(bench.milliseconds(now));
        }
        return due;
    }

    std::vector<std::uint64_t> steps(std::size_t from = 0) const {
        std::vector<std::uint64_t> result;
        for (std::size_t at = from + 1; at < readings.size(); ++at) result.push_back(readings[at] - readings[at - 1]);
        return result;
    }
};

TEST(FrameBenchTest, FixedRatesStepWholeMillisecondFramePeriodsFromTheFirstReading) {
    for (const auto& [rate, expected] : std::vector<std::pair<int, std::vector<std::uint64_t>>>{
             {60, {16, 33, 50, 66, 83, 100}}, {30, {33, 66, 100, 133, 166, 200}}, {144, {6, 13, 20, 27, 34, 41}}}) {
        Page page;
        page.bench.setFrameRate(rate);
        const std::uint64_t start = page.bench.milliseconds(page.now);
        while (page.readings.size() < expected.size()) page.frame();
        std::vector<std::uint64_t> elapsed;
        for (std::size_t at = 0; at < expected.size(); ++at) elapsed.push_back(page.readings[at] - start);
        EXPECT_EQ(elapsed, expected) << rate << " frames per second";
    }
}

TEST(FrameBenchTest, FixedRatesArePacedAtTheirRateAndSlowMotionAtAQuarterOfIt) {
    struct Case {
        int rate, slowdown;
        double display;
        int updates;  // in 10 s, give or take the frames at either end
    };
    for (const Case& pace : {Case{144, 1, display60, 1440}, Case{15, 1, display60, 150}, Case{60, 4, display60, 150},
                             Case{60, 1, 1000.0 / 144.0, 600}}) {
        Page page;
        page.bench.setFrameRate(pace.rate);
        page.bench.setSlowdown(pace.slowdown);
        int updates = 0;
        while (page.now < 1000.0 + 10000.0 - 1.0) updates += page.frame(pace.display);
        EXPECT_NEAR(updates, pace.updates, 3) << pace.rate << " frames per second, slowdown " << pace.slowdown;
    }
}

TEST(FrameBenchTest, AStalledPageDropsTheFramesItMissedInsteadOfCatchingUp) {
    Page page;
    page.bench.setFrameRate(60);
    for (int frame = 0; frame < 10; ++frame) page.frame();
    EXPECT_EQ(page.frame(5000.0), 8);
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(page.frame(), 1);
    for (const std::uint64_t step : page.steps()) EXPECT_TRUE(step == 16 || step == 17) << step;
}

TEST(FrameBenchTest, NoChangeOfSettingMakesAStepLongerThanAFrame) {
    Page page;
    for (int frame = 0; frame < 30; ++frame) page.frame();
    // Paused for 5 s, then a Step, then Play.
    page.bench.setPaused(true);
    std::size_t mark = page.readings.size();
    for (int frame = 0; frame < 300; ++frame) page.frame();
    EXPECT_EQ(page.readings.size(), mark);
    page.bench.step();
    EXPECT_EQ(page.frame(), 1);
    EXPECT_EQ(page.frame(), 0);
    page.bench.setPaused(false);
    for (int frame = 0; frame < 10; ++frame) page.frame();
    // 5 s of slow motion, then full speed; a fixed rate, then the display's again.
    page.bench.setSlowdown(4);
    for (int frame = 0; frame < 300; ++frame) page.frame();
    page.bench.setSlowdown(1);
    for (int frame = 0; frame < 10; ++frame) page.frame();
    page.bench.setFrameRate(15);
    for (int frame = 0; frame < 60; ++frame) page.frame();
    page.bench.setFrameRate(ofkit::FrameBench::displayRate);
    for (int frame = 0; frame < 10; ++frame) page.frame();
    std::uint64_t longest = 0;
    for (const std::uint64_t step : page.steps(mark - 1)) longest = std::max(longest, step);
    EXPECT_LE(longest, 67u);  // a frame at 15 frames per second
}

TEST(FrameBenchTest, SlowMotionAtTheDisplaysRateStepsAQuarterOfEachFrame) {
    Page page;
    page.frame();
    page.bench.setSlowdown(4);
    for (int frame = 0; frame < 120; ++frame) page.frame();
    const std::vector<std::uint64_t> steps = page.steps(1);
    std::uint64_t total = 0;
    for (const std::uint64_t step : steps) {
        EXPECT_LE(step, 5u);
        total += step;
    }
    EXPECT_NEAR(static_cast<double>(total), 119 * display60 / 4, 1.0);
}

// A page that skips the animation frames before the one at which the bench's next update is due,
// as a resting web page does, takes the same updates on the same readings as a page that runs
// every frame: below the display's rate, in two frames for each update (the update, and the frame
// that shows it). Paused, it rests until woken.
TEST(FrameBenchTest, APageThatRestsUntilTheNextUpdateTakesTheSameStepsInFewerFrames) {
    const struct {
        int rate, slowdown;
        double display;
        int framesPerUpdate;
    } cases[] = {{15, 1, display60, 2}, {30, 1, display60, 2}, {15, 4, display60, 2}, {60, 1, 1000.0 / 144.0, 2},
                 {60, 1, display60, 1}, {144, 1, display60, 1}};
    for (const auto& pace : cases) {
        SCOPED_TRACE(testing::Message() << pace.rate << " frames per second, slowed " << pace.slowdown << " times, "
                                        << 1000.0 / pace.display << " Hz display");
        Page everyFrame;
        Page resting;
        for (Page* page : {&everyFrame, &resting}) {
            page->bench.setFrameRate(pace.rate);
            page->bench.setSlowdown(pace.slowdown);
        }
        int restingFrames = 0;
        double due = 0.0;
        for (int frame = 0; frame < 600; ++frame) {
            everyFrame.frame(pace.display);
            if (everyFrame.now < due) {
                resting.now += pace.display;
                continue;
            }
            ++restingFrames;
            // The frame after an update shows it.
            const double idle = resting.frame(pace.display) > 0 ? 0.0 : resting.bench.idleAfter(resting.now);
            ASSERT_GE(idle, 0.0);
            due = resting.now + idle;
        }
        EXPECT_EQ(resting.readings, everyFrame.readings);
        EXPECT_LE(restingFrames, pace.framesPerUpdate * static_cast<int>(everyFrame.readings.size()) + 1);
    }

    Page paused;
    paused.frame();
    EXPECT_EQ(paused.bench.idleAfter(paused.now), 0.0);  // playing at the display's rate
    paused.bench.setPaused(true);
    paused.frame();
    EXPECT_LT(paused.bench.idleAfter(paused.now), 0.0);
    paused.bench.step();
    EXPECT_EQ(paused.bench.idleAfter(paused.now), 0.0);
}

}  // namespace
