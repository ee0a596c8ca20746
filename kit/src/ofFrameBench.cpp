// The bench's reading and the updates due, as ofFrameBench.h lays them out: while following, the
// source's time since an anchor; else a reading held between updates and moved on before each.

#include "ofFrameBench.h"

#include <algorithm>
#include <cmath>

namespace ofkit {

namespace {

// How early a fixed-rate frame may come and still be on time: animation frames jitter around the
// display's period.
double earlyBy(double period) { return std::min(period / 4.0, 4.0); }

}  // namespace

void FrameBench::setFrameRate(int framesPerSecond) {
    rate = framesPerSecond > 0 ? framesPerSecond : displayRate;
    settingChanged();
}

void FrameBench::setSlowdown(int factor) {
    slowdown = std::max(factor, 1);
    settingChanged();
}

void FrameBench::setPaused(bool pause) {
    paused = pause;
    settingChanged();
}

void FrameBench::step() {
    stepWanted = true;
    setPaused(true);
}

// Stops the reading where the app last read it: the time until the next update is not counted.
void FrameBench::hold() { following = false; }

void FrameBench::settingChanged() {
    if (!follows()) hold();
    nextDue = -1.0;
}

std::uint64_t FrameBench::milliseconds(double now) {
    if (following) {
        const double since = std::floor(std::max(now - anchorTime, 0.0));
        reading = std::max(reading, anchorReading + static_cast<std::uint64_t>(since));
    }
    return reading;
}

void FrameBench::appRestarted() {
    patternAnchored = false;
    nextDue = -1.0;
}

int FrameBench::updatesDue(double now) {
    const double interval = lastFrame < 0.0 ? -1.0 : now - lastFrame;
    lastFrame = now;
    slowStepNext = false;
    if (follows()) {
        if (!following) {
            // Play: the step is one ordinary frame's time, never the time spent held.
            anchorReading =
                reading + (interval >= 0.0 ? static_cast<std::uint64_t>(std::llround(interval)) : 1000 / 60);
            anchorTime = now;
            following = true;
            patternAnchored = false;
        }
        return 1;
    }
    if (paused) {
        const bool stepping = stepWanted;
        stepWanted = false;
        return stepping ? 1 : 0;
    }
    if (rate == displayRate) {
        slowCarry += std::max(interval, 0.0) / slowdown;
        slowStep = static_cast<std::uint64_t>(std::floor(slowCarry));
        slowCarry -= static_cast<double>(slowStep);
        slowStepNext = true;
        patternAnchored = false;
        return 1;
    }
    const double period = 1000.0 * slowdown / rate;
    const double early = earlyBy(period);
    if (nextDue < 0.0) nextDue = now;
    int due = 0;
    while (now + early >= nextDue && due < mostUpdatesPerFrame) {
        ++due;
        nextDue += period;
    }
    if (now + early >= nextDue) nextDue = now + period;
    return due;
}

void FrameBench::beforeUpdate() {
    if (following) return;
    if (slowStepNext) {
        reading += slowStep;
        return;
    }
    if (!patternAnchored || anchoredRate != patternRate()) {
        patternAnchored = true;
        anchoredRate = patternRate();
        patternStart = reading;
        patternFrames = 0;
    }
    ++patternFrames;
    reading = patternStart + patternFrames * 1000 / static_cast<std::uint64_t>(anchoredRate);
}

double FrameBench::idleAfter(double now) const {
    if (follows()) return 0.0;
    if (paused) return stepWanted ? 0.0 : -1.0;
    if (rate == displayRate) return 0.0;
    if (nextDue < 0.0) return 0.0;
    return std::max(nextDue - earlyBy(1000.0 * slowdown / rate) - now, 0.0);
}

void FrameBench::restartPacing() {
    lastFrame = -1.0;
    nextDue = -1.0;
}

void FrameBench::restartPacingAt(double now) {
    restartPacing();
    lastFrame = now;
}

}  // namespace ofkit
