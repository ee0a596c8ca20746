#pragma once

#include <cstddef>

namespace ofkit {

// Sorts `elements` (a vector or an array) by `key`, ascending, keeping equal keys in their order.
// The kit sorts a few dozen elements at most (a polygon's cuts and spans, the last frame
// intervals), and std::sort's code for each kind of element would weigh more in the page's
// download than all the kit's drawing.
template <typename Elements, typename Key>
void insertionSortBy(Elements& elements, Key key) {
    for (std::size_t next = 1; next < elements.size(); ++next) {
        const auto moved = elements[next];
        std::size_t at = next;
        for (; at > 0 && key(moved) < key(elements[at - 1]); --at) elements[at] = elements[at - 1];
        elements[at] = moved;
    }
}

}  // namespace ofkit
