/*
 * Finds the ship by colour alone in two scans: the first averages the red pixels, the second needs
 * that average to find the farthest one.
 */
#include "ShipView.h"

#include "WorldView.h"

#include <cmath>

ShipView redShip(const Frame& frame) {
    // At 640 by 480 this is 240 - 1.9 * 64 = 118.4, so row 118.
    const int below = static_cast<int>(windowPointOf(0.0, 1.9, frame).y);
    ShipView ship;
    for (int row = below; row < frame.height; ++row)
        for (int column = 0; column < frame.width; ++column)
            if (frame.at(column, row) == red) ++ship.pixels, ship.x += column, ship.y += row;
    // Avoids dividing by zero.
    if (ship.pixels == 0) return ship;
    ship.x /= ship.pixels;
    ship.y /= ship.pixels;
    double farthest = -1.0;
    for (int row = below; row < frame.height; ++row)
        for (int column = 0; column < frame.width; ++column)
            if (frame.at(column, row) == red) {
                const double distance = std::hypot(column - ship.x, row - ship.y);
                if (distance > farthest) farthest = distance, ship.heading = std::atan2(ship.y - row, column - ship.x);
            }
    return ship;
}
