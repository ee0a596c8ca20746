#pragma once

#include <cstdint>

namespace ofkit {

// The loop's lab bench: pause, single steps, slow motion and a fixed frame rate, all made with the
// app's clock and the number of updates each pass of the loop takes. The core's clock reads
// through it, and its loop asks it for the updates of each pass, once a platform offers the bench
// to its user (a web page does: ofKitWeb.h).
//
// At the display's own rate and full speed, playing, the reading follows the clock's source, and
// each pass takes one update. In every other setting the source
// stands still between updates and moves on by exactly one step before each:
//   - at a fixed rate, one frame period in whole milliseconds, as a display at that rate gives
//     them (16, 17, 17 at 60), with the frames paced at that rate (a quarter of it in slow
//     motion: the same steps, shown four times slower);
//   - at the display's own rate in slow motion, a quarter of the time since the last frame;
//   - paused, nothing, until a single step takes one frame period (1/60 s at the display's rate).
// A change of setting never makes a step longer than an ordinary frame's: the source stops where
// the app last read it, and Play goes on with one frame's time.
//
// Times are milliseconds of the clock's source; settings take effect at the next pass, and a
// pause at once. It keeps time only: a fresh app on Reset is the core's (frame::restartWith).
// There is one bench, the core's: a copy would keep time apart from the clock that reads it.
class FrameBench {
public:
    static constexpr int displayRate = 0;

    FrameBench() = default;
    FrameBench(const FrameBench&) = delete;
    FrameBench& operator=(const FrameBench&) = delete;
    FrameBench(FrameBench&&) = default;
    FrameBench& operator=(FrameBench&&) = default;

    void setFrameRate(int framesPerSecond);  // displayRate, or frames per second
    void setSlowdown(int factor);            // 1, or 4 for slow motion
    void setPaused(bool paused);
    // Pauses, and the next frame takes one update.
    void step();

    int frameRate() const { return rate; }
    bool isPaused() const { return paused; }

    // The reading for the app's clock at `now`.
    std::uint64_t milliseconds(double now);

    // A fresh app has started: its fixed-rate steps start afresh, as at start.
    void appRestarted();
    // How many updates the frame at `now` takes; before each, beforeUpdate().
    int updatesDue(double now);
    void beforeUpdate();

    // The next frame's interval is not measured from the last one (after a hidden tab), or is
    // measured from `now` (the loop woke from a rest then).
    void restartPacing();
    void restartPacingAt(double now);

    // After the frame at `now`: how long until the next one takes an update, in milliseconds, or
    // a negative number while paused with no step wanted. 0 when the next frame does (playing at
    // the display's rate).
    double idleAfter(double now) const;

private:
    // More frames than this due at once (the page was busy) are dropped rather than caught up.
    static constexpr int mostUpdatesPerFrame = 8;

    bool follows() const { return !paused && rate == displayRate && slowdown == 1; }
    int patternRate() const { return rate == displayRate ? 60 : rate; }
    void hold();
    void settingChanged();

    int rate = displayRate;
    int slowdown = 1;
    bool paused = false;
    bool stepWanted = false;

    // The reading: while following, anchorReading plus the time since anchorTime; else held.
    bool following = true;
    std::uint64_t anchorReading = 0;
    double anchorTime = 0.0;
    std::uint64_t reading = 0;  // the latest reading handed out

    // Fixed-rate steps: the reading at the pattern's start and the frames taken since.
    bool patternAnchored = false;
    int anchoredRate = 0;
    std::uint64_t patternStart = 0;
    std::uint64_t patternFrames = 0;

    double lastFrame = -1.0;  // the previous frame's time, or -1 when unknown
    double nextDue = -1.0;    // when the next fixed-rate frame is due, or -1: at once
    double slowCarry = 0.0;   // slow-motion time not yet a whole millisecond
    std::uint64_t slowStep = 0;
    bool slowStepNext = false;
};

}  // namespace ofkit
