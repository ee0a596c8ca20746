// The kit's core on a scripted platform side, defined here: what each loop pass does, the key
// events the app gets from what a platform reports, the clock held for a steady pace, the bench's
// settings in the pass, and the line a display that cannot be used ends with. Every platform runs this same core; the
// platforms' own tests check that their translations reach it.

#include "ofDrawing.h"
#include "ofFrameBench.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "ofPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the app and the platform were asked to do, in order.
std::vector<std::string> journal;

using Events = std::vector<std::function<void()>>;

struct ScriptedPlatform {
    bool visible = true;
    // What the window system reports to each coming pass, one entry per pass.
    std::deque<Events> script;
    int passesLeft = 0;  // for repeatPasses
    std::function<void(int pass)> beforePass = [](int) {};  // numbered from 1
    // Each frame text handed over: when, and its strings one a line.
    std::vector<std::pair<std::uint64_t, std::string>> frameTexts;
};

ScriptedPlatform scripted;

// Thrown by repeatPasses once its passes are run, to hand the test back its thread.
struct PassesRun {};

class RecordingApp : public ofBaseApp {
public:
    void setup() override { journal.push_back("setup"); }
    void exit() override { journal.push_back("exit"); }
    void update() override {
        journal.push_back("update");
        updateTimes.push_back(ofGetElapsedTimeMillis());
    }
    void draw() override { journal.push_back("draw"); }
    void keyPressed(int key) override { journal.push_back("press " + std::to_string(key)); }
    void keyReleased(int key) override { journal.push_back("release " + std::to_string(key)); }

    std::vector<std::uint64_t> updateTimes;
};

}  // namespace

namespace ofkit::platform {

void openWindow(int /*width*/, int /*height*/, int /*mode*/) {}

void windowSize(int& width, int& height) {
    width = 64;
    height = 48;
}

std::string programName() { return "scripted-program"; }

void pollEvents() {
    journal.push_back("poll");
    if (scripted.script.empty()) return;
    const Events events = std::move(scripted.script.front());
    scripted.script.pop_front();
    for (const auto& event : events) event();
}

void waitForEvents(int milliseconds) { journal.push_back("wait " + std::to_string(milliseconds)); }

bool windowVisible() { return scripted.visible; }

void showFrame() { journal.push_back("show"); }

void setSwapInterval(int /*interval*/) {}

// The script's time, as the clock the tests install reads it.
std::uint64_t monotonicMilliseconds() { return ofManualClock::milliseconds; }

void clockStarted() { journal.push_back("clock started"); }

// As a desktop writes it.
void writeErrorLine(const std::string& line) { std::fputs((line + "\n").c_str(), stderr); }

void showFrameText(const ofkit::drawing::FrameText& text) {
    std::string lines;
    for (const ofkit::drawing::FrameString& string : text.strings)
        lines.append(text.characters, string.first, string.length).append(1, '\n');
    scripted.frameTexts.push_back({ofManualClock::milliseconds, lines});
}

void repeatPasses(bool (*pass)()) {
    for (int number = 1; scripted.passesLeft-- > 0; ++number) {
        scripted.beforePass(number);
        pass();
    }
    throw PassesRun{};
}

}  // namespace ofkit::platform

namespace {

class KitLoopTest : public testing::Test {
protected:
    // The window, and the first frame it ever shows, out of the way of every test.
    static void SetUpTestSuite() {
        ofAppGlutWindow window;
        ofSetupOpenGL(&window, 64, 48, OF_WINDOW);
        RecordingApp first;
        ofStartApp(&first);
        ofStopApp();
    }

    void SetUp() override {
        scripted = ScriptedPlatform{};
        journal.clear();
    }
    void TearDown() override { ofStopApp(); }

    // An app the test starts itself, alive until TearDown has let go of it.
    RecordingApp& startApp() {
        ofStartApp(&startedApp);
        return startedApp;
    }
    RecordingApp startedApp;

    // Starts an app the kit owns with ofRunApp, and runs `passes` passes of its loop.
    static RecordingApp& runApp(int passes) {
        auto* app = new RecordingApp;
        scripted.passesLeft = passes;
        try {
            ofRunApp(app);
        } catch (const PassesRun&) {}
        return *app;
    }

    ofManualClockScope clock{5000};
};

// One row per pass: whether the window can be seen, and what that pass does. A pass that shows
// no frame waits for the next event for a few milliseconds in ofRunApp's loop, and for nothing
// in a bounded run; the frame held back is shown once the window can be seen again.
TEST_F(KitLoopTest, APassPollsThenShowsAFrameIfTheWindowCanBeSeenThenUpdatesThenWaitsIfItShowedNothing) {
    const struct {
        bool visible;
        std::vector<std::string> pass;
    } passes[] = {
        {true, {"poll", "draw", "show", "update"}},
        {false, {"poll", "update", "wait 4"}},
        {false, {"poll", "update", "wait 4"}},
        {true, {"poll", "draw", "show", "update"}},
    };
    std::vector<std::string> loop, bounded;
    for (const auto& row : passes) {
        scripted.script.push_back({[visible = row.visible] { scripted.visible = visible; }});
        loop.insert(loop.end(), row.pass.begin(), row.pass.end());
        bounded.insert(bounded.end(), row.pass.begin(), row.pass.end() - (row.visible ? 0 : 1));
    }
    runApp(static_cast<int>(std::size(passes)));
    loop.insert(loop.begin(), {"setup", "update"});  // ofRunApp's start, before the loop
    EXPECT_EQ(journal, loop);

    ofStopApp();
    for (const auto& row : passes) scripted.script.push_back({[visible = row.visible] { scripted.visible = visible; }});
    startApp();
    journal.clear();
    ofRunLoopPasses(static_cast<int>(std::size(passes)));
    EXPECT_EQ(journal, bounded);
}

// --- Keys --------------------------------------------------------------------------------------

std::function<void()> press(int key) {
    return [key] { ofkit::frame::keyPressed(key); };
}
std::function<void()> release(int key) {
    return [key] { ofkit::frame::keyReleased(key); };
}
std::function<void()> tap(int key) {
    return [key] { ofkit::frame::keyTapped(key); };
}
void loseFocus() { ofkit::frame::focusLost(); }
void hide() { scripted.visible = false; }
void show() { scripted.visible = true; }

std::vector<std::string> keyEvents(bool withUpdates = false) {
    std::vector<std::string> keys;
    for (const std::string& entry : journal)
        if (entry.rfind("press", 0) == 0 || entry.rfind("release", 0) == 0 || (withUpdates && entry == "update"))
            keys.push_back(entry);
    return keys;
}

// Runs a fresh app through `passes`, one entry a pass, and answers the key events it got (and its
// updates, when `withUpdates`).
std::vector<std::string> runScript(const std::vector<Events>& passes, bool withUpdates = false) {
    scripted = ScriptedPlatform{};
    scripted.script.assign(passes.begin(), passes.end());
    RecordingApp app;
    ofStartApp(&app);
    journal.clear();
    ofRunLoopPasses(static_cast<int>(passes.size()));
    ofStopApp();
    return keyEvents(withUpdates);
}

// What a platform reports, pass by pass, and the key events the app gets from it. The app may
// rely on every release following a press of its key, and on no key staying down once the
// window cannot hear its release.
TEST_F(KitLoopTest, TheAppGetsEveryPressAndAReleaseOnlyForAKeyItWasToldIsDown) {
    const struct {
        const char* name;
        std::vector<Events> passes;
        std::vector<std::string> keys;
    } cases[] = {
        {"a press and its release", {{press('a')}, {release('a')}}, {"press 97", "release 97"}},
        {"a release of a key that is not down",
         {{release('a')}, {press('a'), release('a'), release('a')}},
         {"press 97", "release 97"}},
        {"presses repeated while the key is held, as Windows and browsers repeat",
         {{press(OF_KEY_UP)}, {press(OF_KEY_UP)}, {press(OF_KEY_UP)}, {release(OF_KEY_UP)}},
         {"press 357", "press 357", "press 357", "release 357"}},
        {"release and press pairs while the key is held, as X11 repeats",
         {{press(OF_KEY_UP)}, {release(OF_KEY_UP), press(OF_KEY_UP)}, {release(OF_KEY_UP)}},
         {"press 357", "release 357", "press 357", "release 357"}},
        {"a focus loss releases each held key once, and only those; their real releases come too late",
         {{press(OF_KEY_UP), press('a'), press(OF_KEY_UP), press(OF_KEY_LEFT), release(OF_KEY_LEFT)},
          {loseFocus},
          {release(OF_KEY_UP), release('a'), loseFocus}},
         {"press 357", "press 97", "press 357", "press 356", "release 356", "release 97", "release 357"}},
        {"a press reported in the pass of the focus loss, before it",
         {{press(OF_KEY_UP), loseFocus}},
         {"press 357", "release 357"}},
        {"a key held when the window hides",
         {{press(OF_KEY_LEFT)}, {hide}, {show}, {release(OF_KEY_LEFT)}},
         {"press 356", "release 356"}},
        {"a key pressed and released while the window is hidden",
         {{hide}, {press('a')}, {release('a')}, {show}},
         {"press 97", "release 97"}},
        {"codes outside the key table", {{press(-1), release(-1), press(512), release(512)}}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runScript(row.passes), row.keys);
    }
}

// A tap (a page's button clicked by a screen reader) is a press whose release the kit makes at the
// first pass after the app has updated with the key held: one update's worth, however the passes
// go. Each row: what the platform reports, pass by pass, and the key events and updates.
TEST_F(KitLoopTest, ATappedKeyIsReleasedByItselfAfterOneUpdate) {
    const struct {
        const char* name;
        std::vector<Events> passes;
        std::vector<std::string> events;
    } cases[] = {
        {"a tap", {{tap(OF_KEY_LEFT)}, {}, {}}, {"press 356", "update", "release 356", "update", "update"}},
        {"two keys tapped a pass apart",
         {{tap(OF_KEY_LEFT)}, {tap(OF_KEY_UP)}, {}},
         {"press 356", "update", "press 357", "release 356", "update", "release 357", "update"}},
        {"a tap released by hand first: one release",
         {{tap('a'), release('a')}, {}},
         {"press 97", "release 97", "update", "update"}},
        {"a tap, then the focus lost",
         {{tap(OF_KEY_UP), loseFocus}, {}},
         {"press 357", "release 357", "update", "update"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runScript(row.passes, true), row.events);
    }
}

// --- The clock held for a steady pace -----------------------------------------------------------

class KitPaceTest : public KitLoopTest {
protected:
    void SetUp() override {
        KitLoopTest::SetUp();
        ofkit::frame::holdClockUntilSteadyPace(true);
    }
    void TearDown() override {
        ofkit::frame::holdClockUntilSteadyPace(false);
        KitLoopTest::TearDown();
    }

    // Runs ofRunApp's loop for `passes` passes, the clock moved on by `interval(pass)` before
    // each (numbered from 1). Returns the app, which the kit owns.
    static RecordingApp& runPaced(const std::function<std::uint64_t(int pass)>& interval, int passes) {
        scripted.beforePass = [interval](int pass) { ofManualClock::milliseconds += interval(pass); };
        return runApp(passes);
    }

    // The pass of the app's first update after its start.
    static int firstUpdatePass() {
        int passes = 0;
        int updates = 0;
        for (const std::string& entry : journal) {
            if (entry == "poll") ++passes;
            if (entry == "update" && ++updates == 2) return passes;
        }
        return -1;
    }
};

// Each row: the time from one pass to the next (before pass `pass`, numbered from 1), and the
// pass that runs the app's first update after its start. Until then the app's clock stands
// still and each pass shows its first state again; the pass that finds the pace steady starts
// the clock, so that the first update's step is one whole interval. Five intervals are compared;
// a pace that never settles, or settles slower than 20 frames a second, starts the clock 2 s
// after the first pass.
TEST_F(KitPaceTest, TheClockStartsOnceFiveIntervalsAgreeOrTwoSecondsAfterTheFirstPass) {
    const struct {
        const char* name;
        std::function<std::uint64_t(int pass)> interval;
        int firstUpdatePass;
    } cases[] = {
        {"steady at 60 frames a second", [](int) { return 16; }, 7},
        {"a slow start", [](int pass) { return pass == 2 || pass == 3 ? 100
                                               : pass == 4            ? 250
                                                                      : 16; }, 10},
        {"a stall in the middle", [](int pass) { return pass == 6 ? 300 : 16; }, 12},
        {"never steady", [](int pass) { return pass % 2 == 0 ? 10 : 40; }, 82},
        {"steady, slower than 20 frames a second", [](int) { return 60; }, 36},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        scripted = ScriptedPlatform{};
        journal.clear();
        const RecordingApp& app = runPaced(row.interval, 100);
        const int pass = firstUpdatePass();
        EXPECT_EQ(pass, row.firstUpdatePass);
        ASSERT_GE(app.updateTimes.size(), 2u);
        EXPECT_EQ(app.updateTimes[0], 0u);
        EXPECT_EQ(app.updateTimes[1], row.interval(pass));
        // Every pass showed a frame, the first state again until that update: the one shown at
        // the start, and one a pass.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw"), 101);
        // The platform is told once, in the pass that starts the clock.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "clock started"), 1);
        const auto started = std::find(journal.begin(), journal.end(), "clock started");
        EXPECT_EQ(std::count(journal.begin(), started, "poll"), pass - 1);
        ofStopApp();
    }
}

// A hidden tab stops the passes; the pace is measured afresh when they run again.
TEST_F(KitPaceTest, PassesSuspendedBeforeThePaceIsSteadyMeasureItAfresh) {
    scripted.beforePass = [](int pass) {
        ofManualClock::milliseconds += 16;
        if (pass != 4) return;
        ofkit::frame::suspended();
        ofManualClock::milliseconds += 5000;
        ofkit::frame::resumed();
    };
    const RecordingApp& app = runApp(20);
    EXPECT_EQ(firstUpdatePass(), 10);
    ASSERT_GE(app.updateTimes.size(), 2u);
    EXPECT_EQ(app.updateTimes[1], 16u);
}

// A bounded run's clock is its caller's: it is never held.
TEST_F(KitPaceTest, ABoundedRunIsNeverHeld) {
    RecordingApp& app = startApp();
    ofManualClock::milliseconds += 16;
    ofRunLoopPasses(1);
    EXPECT_EQ(app.updateTimes, (std::vector<std::uint64_t>{0, 16}));
}

// --- The bench ----------------------------------------------------------------------------------

class KitBenchTest : public KitLoopTest {
protected:
    void SetUp() override {
        KitLoopTest::SetUp();
        ofkit::frame::offerBench(true);
    }
    void TearDown() override {
        KitLoopTest::TearDown();
        ofkit::frame::offerBench(false);
    }

    static ofkit::FrameBench& bench() { return ofkit::frame::bench(); }
};

using BenchAction = std::function<void()>;

// Each row: what the page's controls (or the browser) do between passes, the passes coming 16 ms
// apart, and then what each pass did and the app's clock at each update (the first at its
// start). Settings change the updates, never the pass's order: a pass takes its updates, then
// shows what they did, and one that took no update shows nothing new.
TEST_F(KitBenchTest, EachPassTakesTheUpdatesTheBenchSaysOnTheClockItKeeps) {
    const BenchAction none = [] {};
    const BenchAction pause = [] { bench().setPaused(true); };
    const struct {
        const char* name;
        std::vector<BenchAction> beforePasses;
        std::vector<std::string> passes;  // one string a pass
        std::vector<std::uint64_t> updateTimes;
    } cases[] = {
        {"playing at the display's rate: an update a pass, on the source's time",
         {none, none},
         {"poll update draw show", "poll update draw show"},
         {0, 16, 32}},
        {"paused: no update and no frame until a single step, shown in its pass",
         {pause, none, [] { bench().step(); }, none},
         {"poll draw show", "poll", "poll update draw show", "poll"},
         {0, 16}},
        {"Play after a pause: one frame's time, not the time spent paused",
         {pause, none, none, [] { bench().setPaused(false); }, none},
         {"poll draw show", "poll", "poll", "poll update draw show", "poll update draw show"},
         {0, 16, 32}},
        {"30 frames a second on passes at 60: an update every other pass, a whole 1/30 s on",
         {[] { bench().setFrameRate(30); }, none, none, none, none},
         {"poll update draw show", "poll", "poll update draw show", "poll", "poll update draw show"},
         {0, 33, 66, 100}},
        {"slow motion at the display's rate: a quarter of each pass's time",
         {[] { bench().setSlowdown(4); }, none, none},
         {"poll update draw show", "poll update draw show", "poll update draw show"},
         {0, 0, 4, 8}},
        {"a fixed rate after 5 s suspended: an update, no catching up",
         {[] { bench().setFrameRate(60); }, none,
          [] {
              ofkit::frame::suspended();
              ofManualClock::milliseconds += 5000;
              ofkit::frame::resumed();
          },
          none},
         {"poll update draw show", "poll update draw show", "poll update draw show", "poll update draw show"},
         {0, 16, 33, 50, 66}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ofkit::frame::offerBench(false);
        ofkit::frame::offerBench(true);
        RecordingApp app;
        ofStartApp(&app);
        std::vector<std::string> passes;
        for (const BenchAction& action : row.beforePasses) {
            ofManualClock::milliseconds += 16;
            action();
            journal.clear();
            ofRunLoopPasses(1);
            std::string pass;
            for (const std::string& entry : journal) pass += (pass.empty() ? "" : " ") + entry;
            passes.push_back(pass);
        }
        EXPECT_EQ(passes, row.passes);
        const std::uint64_t start = app.updateTimes.front();
        std::vector<std::uint64_t> times;
        for (const std::uint64_t time : app.updateTimes) times.push_back(time - start);
        EXPECT_EQ(times, row.updateTimes);
        ofStopApp();
    }
}

// After each pass the loop is told how long it may rest: not at all while the app plays at the
// display's rate, until the next update at a fixed rate, until woken
// while paused. The step after Play spans the time since the platform woke the loop for it: a
// frame's after an hour at rest, a second's when the page was held up for one after Play.
TEST_F(KitBenchTest, EachPassSaysHowLongTheLoopMayRestAndTheStepAfterARestSpansTheTimeSinceTheWake) {
    RecordingApp& app = startApp();
    const auto restAfterPassIn = [](std::uint64_t milliseconds, const BenchAction& action) {
        ofManualClock::milliseconds += milliseconds;
        action();
        ofRunLoopPasses(1);
        return ofkit::frame::restAfterPass();
    };
    const BenchAction none = [] {};
    const BenchAction pause = [] { bench().setPaused(true); };
    // As the platform reports Play, at rest.
    const BenchAction play = [] {
        bench().setPaused(false);
        ofkit::frame::woken();
    };
    EXPECT_EQ(restAfterPassIn(16, none), 0.0);
    // The pass shows the last update, and nothing changes after it.
    EXPECT_EQ(restAfterPassIn(16, pause), ofkit::frame::restUntilWoken);
    EXPECT_EQ(restAfterPassIn(16, [] { bench().step(); }), ofkit::frame::restUntilWoken);
    EXPECT_EQ(restAfterPassIn(16, none), ofkit::frame::restUntilWoken);

    std::uint64_t before = app.updateTimes.back();
    ofManualClock::milliseconds += 3600 * 1000;
    play();
    EXPECT_EQ(restAfterPassIn(16, none), 0.0);
    EXPECT_EQ(app.updateTimes.back() - before, 16u);

    EXPECT_EQ(restAfterPassIn(16, pause), ofkit::frame::restUntilWoken);
    before = app.updateTimes.back();
    ofManualClock::milliseconds += 3600 * 1000;
    play();
    EXPECT_EQ(restAfterPassIn(1000, none), 0.0);
    EXPECT_EQ(app.updateTimes.back() - before, 1000u);

    // 15 frames a second: a pass that updates shows it, then the loop rests until 4 ms before the
    // next update is due, 1/15 s after the last.
    EXPECT_NEAR(restAfterPassIn(16, [] { bench().setFrameRate(15); }), 1000.0 / 15.0 - 4.0, 1e-6);
    EXPECT_NEAR(restAfterPassIn(16, none), 1000.0 / 15.0 - 16.0 - 4.0, 1e-6);
}

// A page hands on the settings in its address before its window opens and offers the bench.
TEST_F(KitBenchTest, SettingsHandedOnBeforeTheBenchIsOfferedHoldFromTheAppsStart) {
    ofkit::frame::offerBench(false);
    bench().setFrameRate(30);
    ofkit::frame::offerBench(true);
    RecordingApp& app = startApp();
    for (int pass = 0; pass < 4; ++pass) {
        ofManualClock::milliseconds += 16;
        ofRunLoopPasses(1);
    }
    const std::uint64_t start = app.updateTimes.front();
    EXPECT_EQ(app.updateTimes, (std::vector<std::uint64_t>{start, start + 33, start + 66}));
}

// An app that pauses the bench in its own update (a replay at its end) ends its pass there, however
// many updates were due: at 144 frames a second on passes 50 ms apart, the pass that reaches the
// app's sixth update takes no seventh, and Play goes on with the rate's next reading.
TEST_F(KitBenchTest, AnUpdateThatPausesTheBenchIsItsPasssLast) {
    class PausingApp : public RecordingApp {
    public:
        void update() override {
            RecordingApp::update();
            if (updateTimes.size() == 6) bench().setPaused(true);
        }
    } app;
    bench().setFrameRate(144);
    ofStartApp(&app);
    for (int pass = 0; pass < 3; ++pass) {
        ofManualClock::milliseconds += 50;
        ofRunLoopPasses(1);
    }
    const std::uint64_t start = app.updateTimes.front();
    std::vector<std::uint64_t> times;
    for (const std::uint64_t time : app.updateTimes) times.push_back(time - start);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{0, 6, 13, 20, 27, 34}));
    bench().setPaused(false);
    ofManualClock::milliseconds += 16;
    ofRunLoopPasses(1);
    EXPECT_EQ(app.updateTimes.size(), 7u);
    EXPECT_EQ(app.updateTimes[6] - start, 41u);
    ofStopApp();  // before the app on this stack goes
}

// While paused, a tapped key stays down until an update has had it: the single step after it.
TEST_F(KitBenchTest, ATapWhilePausedActsInTheNextStep) {
    startApp();
    bench().setPaused(true);
    scripted.script = {{tap(OF_KEY_RIGHT)}, {}, {[] { bench().step(); }}, {}};
    journal.clear();
    ofRunLoopPasses(4);
    EXPECT_EQ(keyEvents(true), (std::vector<std::string>{"press 358", "update", "release 358"}));
}

// An app whose end the test can see: the kit deletes the apps it owns.
class CountedApp : public RecordingApp {
public:
    explicit CountedApp(int& deleted) : deleted(deleted) {}
    ~CountedApp() override { ++deleted; }

private:
    int& deleted;
};

// Reset: the fresh app takes the place of the pass's step, as at start, and that pass shows its
// first state; the current app's exit() has run.
TEST_F(KitBenchTest, AFreshAppReplacesTheCurrentOneInThePassAfterItIsHandedOver) {
    RecordingApp first;
    ofStartApp(&first);
    auto* fresh = new RecordingApp;
    ofkit::frame::restartWith(std::unique_ptr<ofBaseApp>(fresh));
    journal.clear();
    ofManualClock::milliseconds += 16;
    ofRunLoopPasses(1);
    ofManualClock::milliseconds += 16;
    ofRunLoopPasses(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"poll", "exit", "setup", "update", "draw", "show", "poll", "update",
                                                 "draw", "show"}));
    EXPECT_EQ(first.updateTimes.size(), 1u);
    EXPECT_EQ(fresh->updateTimes, (std::vector<std::uint64_t>{0, 16}));
}

// A fresh app that never starts is deleted all the same: replaced by a second Reset before the
// next pass, or dropped with the bench.
TEST_F(KitBenchTest, AFreshAppThatNeverStartsIsDeleted) {
    startApp();
    int deleted = 0;
    ofkit::frame::restartWith(std::make_unique<CountedApp>(deleted));
    ofkit::frame::restartWith(std::make_unique<CountedApp>(deleted));
    EXPECT_EQ(deleted, 1);
    ofkit::frame::offerBench(false);
    EXPECT_EQ(deleted, 2);
    ofRunLoopPasses(1);
    EXPECT_EQ(&startedApp, ofGetAppPtr());
}

// Reset at a fixed rate, wherever the old app had got to in the rate's pattern of whole
// milliseconds (16, 17, 17 at 60): the fresh app's clock reads at its updates what a fresh
// start's reads.
TEST_F(KitBenchTest, AResetAtAFixedRateStepsAsAFreshStartDoes) {
    const auto updateTimes = [](const RecordingApp& app, int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            ofManualClock::milliseconds += 16;
            ofRunLoopPasses(1);
        }
        return app.updateTimes;
    };
    bench().setFrameRate(60);
    const std::vector<std::uint64_t> fresh = updateTimes(startApp(), 8);
    ASSERT_GE(fresh.size(), 6u);
    auto* reset = new RecordingApp;
    ofkit::frame::restartWith(std::unique_ptr<ofBaseApp>(reset));
    ofManualClock::milliseconds += 16;
    ofRunLoopPasses(1);
    EXPECT_EQ(updateTimes(*reset, 8), fresh);
}

// A fresh app handed over while the clock is held for a steady pace is held too: its clock starts
// with the pace's, on a whole interval.
TEST_F(KitBenchTest, AFreshAppWhileTheClockIsHeldForThePaceIsHeldToo) {
    ofkit::frame::holdClockUntilSteadyPace(true);
    auto* fresh = new RecordingApp;
    scripted.beforePass = [fresh](int pass) {
        ofManualClock::milliseconds += 16;
        if (pass == 2) ofkit::frame::restartWith(std::unique_ptr<ofBaseApp>(fresh));
    };
    runApp(20);
    ofkit::frame::holdClockUntilSteadyPace(false);
    ASSERT_GE(fresh->updateTimes.size(), 3u);
    EXPECT_EQ(std::vector<std::uint64_t>(fresh->updateTimes.begin(), fresh->updateTimes.begin() + 3),
              (std::vector<std::uint64_t>{0, 16, 32}));
}

// The frames' text reaches the platform a few times a second, not once a frame: the first
// frame's at once, then the first frame shown 80 ms or more after the last handed over. The last
// frame before the loop rests past that time, or its passes are held, is never left out: it is
// handed over as the pass says how long to rest, or as they are held. Each row: the settings, then when the text was
// handed over (ms after the app's start) over 16 passes 16 ms apart.
TEST_F(KitBenchTest, TheFramesTextIsHandedOverAFewTimesASecondAndOnceMoreBeforeARest) {
    const BenchAction none = [] {};
    const struct {
        const char* name;
        BenchAction settings;
        std::vector<std::uint64_t> handedAt;
    } cases[] = {
        {"playing at the display's rate: every fifth pass or so", none, {16, 96, 176, 256}},
        {"paused before the third pass: its frame, the last, handed over as the loop rests",
         [] {
             if (ofManualClock::milliseconds == 5048) bench().setPaused(true);
         },
         {16, 48}},
        {"passes held before the fourth (a page's own script held its frames): the third's, at once",
         [] {
             if (ofManualClock::milliseconds == 5064) ofkit::frame::passesHeld();
         },
         {16, 64, 144, 224}},
        {"ten frames a second: each frame's, in the pass that shows it",
         [] {
             if (ofManualClock::milliseconds == 5016) bench().setFrameRate(10);
         },
         {16, 112, 224}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ofkit::frame::offerBench(false);
        ofkit::frame::offerBench(true);
        ofManualClock::milliseconds = 5000;
        RecordingApp app;
        ofStartApp(&app);
        scripted.frameTexts.clear();
        for (int pass = 0; pass < 16; ++pass) {
            ofManualClock::milliseconds += 16;
            row.settings();
            ofRunLoopPasses(1);
            ofkit::frame::restAfterPass();
        }
        std::vector<std::uint64_t> handedAt;
        for (const auto& text : scripted.frameTexts) handedAt.push_back(text.first - 5000);
        EXPECT_EQ(handedAt, row.handedAt);
        ofStopApp();
    }
}

// --- A display that cannot be used ----------------------------------------------------------------

TEST(KitErrorLineTest, OneLineOnStderrNamesTheProgramThenTheProblemAndTheStatusIsOne) {
    EXPECT_EXIT(ofkit::frame::displayUnusable("cannot open its window: no screen here. Try another."),
                testing::ExitedWithCode(1),
                "^scripted-program: cannot open its window: no screen here\\. Try another\\.\n$");
}

}  // namespace
