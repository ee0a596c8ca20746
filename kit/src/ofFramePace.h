#pragma once

#include <array>
#include <cstddef>

namespace ofkit {

// Watches the times at which loop passes start, until the last few intervals agree: the pace at
// which a platform whose first frames come unevenly (a web page) may start the app's clock.
class FramePace {
public:
    // Intervals compared; a pace slower than the slowest steady interval is not waited for, and
    // the wait ends after the longest wait, counted from the first pass, whatever the pace.
    static constexpr std::size_t intervalsCompared = 5;
    static constexpr double slowestSteadyInterval = 50.0;
    static constexpr double longestWait = 2000.0;

    void restart();

    // Takes the start of one more pass (`now`, in milliseconds) and says whether the pace is
    // steady now, or the longest wait is over.
    bool steadyAt(double now);

private:
    std::array<double, intervalsCompared> intervals{};
    std::size_t count = 0;
    double firstPass = -1.0;
    double lastPass = -1.0;
};

}  // namespace ofkit
