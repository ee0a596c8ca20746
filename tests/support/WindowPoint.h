#pragma once

// A point in the window: pixels from the left and from the top edge.
struct WindowPoint {
    double x = 0.0;
    double y = 0.0;
};
