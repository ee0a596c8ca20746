#pragma once

#include "BitmapText.h"

// The world view the scene is drawn in: origin on the integer halves of the window's size,
// +y up, width / 10 pixels per world unit on both axes.
inline WindowPoint windowPointOf(double x, double y, int width, int height) {
    const double pixelsPerUnit = width / 10.0;
    return {width / 2 + x * pixelsPerUnit, height / 2 - y * pixelsPerUnit};
}

inline WindowPoint windowPointOf(double x, double y, const Frame& frame) {
    return windowPointOf(x, y, frame.width, frame.height);
}
