#pragma once

#include "Framebuffer.h"

// The red ship as a window shows it below the readouts.
struct ShipView {
    int pixels = 0;
    double x = 0.0, y = 0.0;  // centroid, window pixels
    double heading = 0.0;     // radians, counter-clockwise on screen from +x
};

// The centroid of the red pixels below the readouts, and the heading from it to the farthest of
// them, the nose (27 pixels out; the tail corners are 17 out).
ShipView redShip(const Frame& frame);
