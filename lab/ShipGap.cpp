// shipGap: the float differences widened, squared and summed in double.

#include "ShipGap.h"

#include <cmath>

double shipGap(const ofPoint& euler, const ofPoint& rk4) {
    const double dx = euler.x - rk4.x;
    const double dy = euler.y - rk4.y;
    return std::sqrt(dx * dx + dy * dy);
}
