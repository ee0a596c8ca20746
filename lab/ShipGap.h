#pragma once

#include "ofPoint.h"

// The length of Euler's vector minus RK4's, as the page's plot shows it: the difference in
// float, as the readouts form it, its length in double. sqrt rather than hypot, which C libraries
// round differently.
double shipGap(const ofPoint& euler, const ofPoint& rk4);
