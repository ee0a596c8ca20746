// RunReplayer: the events in time order, taken from the next one not yet applied.

#include "RunReplayer.h"

void RunReplayer::applyDue(std::uint32_t reading, KeyState& keys) {
    for (; next < run.events.size() && run.events[next].time <= reading; ++next)
        setKey(keys, run.events[next].key, run.events[next].pressed);
}
