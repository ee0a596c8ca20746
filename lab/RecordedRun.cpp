// RecordedRun: the rates a run may have, the fixed rates' readings, and the steering keys as flags.

#include "RecordedRun.h"

#include <algorithm>
#include <iterator>

bool RecordedRun::knownRate(int rate) {
    return rate == displayRate || std::find(std::begin(fixedRates), std::end(fixedRates), rate) != std::end(fixedRates);
}

std::uint32_t RecordedRun::fixedReading(int rate, std::uint64_t n) {
    // The product is formed in 64 bits and divided last, so rounding never accumulates: at 60 the
    // readings run 16, 33, 50, steps of 16, 17 and 17. `rate` must be a fixed one, since
    // displayRate is 0 and would divide by zero.
    return static_cast<std::uint32_t>(n * 1000 / static_cast<std::uint64_t>(rate));
}

bool RecordedRun::operator==(const RecordedRun& other) const {
    const auto sameEvent = [](const KeyEvent& a, const KeyEvent& b) {
        return a.time == b.time && a.key == b.key && a.pressed == b.pressed;
    };
    // The four-iterator equal also compares the lengths, so a run whose events merely begin like
    // the other's is not equal to it.
    return rate == other.rate && length == other.length && steps == other.steps &&
           std::equal(events.begin(), events.end(), other.events.begin(), other.events.end(), sameEvent);
}

void setKey(KeyState& keys, RunKey key, bool held) {
    switch (key) {
        case RunKey::left: keys.left = held; break;
        case RunKey::right: keys.right = held; break;
        case RunKey::up: keys.up = held; break;
    }
}

bool keyHeld(const KeyState& keys, RunKey key) {
    switch (key) {
        case RunKey::left: return keys.left;
        case RunKey::right: return keys.right;
        // Left to the return below, so that every path returns a value.
        case RunKey::up: break;
    }
    return keys.up;
}
