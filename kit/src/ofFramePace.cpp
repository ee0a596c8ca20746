// The pace is steady once the median of the last intervals is a frame rate of 20 per second or
// more, and none of them is shorter than half the median or longer than one and a half times it.

#include "ofFramePace.h"

#include "ofInsertionSort.h"

namespace ofkit {

void FramePace::restart() { *this = FramePace{}; }

bool FramePace::steadyAt(double now) {
    if (firstPass < 0.0) firstPass = now;
    if (lastPass >= 0.0) intervals[count++ % intervalsCompared] = now - lastPass;
    lastPass = now;
    if (now - firstPass >= longestWait) return true;
    if (count < intervalsCompared) return false;
    std::array<double, intervalsCompared> sorted = intervals;
    insertionSortBy(sorted, [](double interval) { return interval; });
    const double median = sorted[intervalsCompared / 2];
    return median <= slowestSteadyInterval && sorted.front() >= median / 2.0 && sorted.back() <= median * 1.5;
}

}  // namespace ofkit
