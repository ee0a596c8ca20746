#include "StepStability.h"

#include "SpaceShip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace driftplot {

namespace {

// Bounds on the squared state size: beyond them the verdict is clear and the float state
// (normal between about 1e-38 and 3e38) would soon lose precision or overflow.
constexpr double overflowGuard = 1e60;
constexpr double underflowGuard = 1e-60;

double squaredSize(const BodyState& state) {
    const double x = state.position.x, y = state.position.y, vx = state.velocity.x, vy = state.velocity.y;
    return x * x + y * y + vx * vx + vy * vy;
}

}  // namespace

double spectralRadius(bool useEuler, double dt) {
    const double k = stiffness, c = damping, h = dt;
    // Trace and determinant of the update matrices
    //   Euler [[1 - k h^2, h (1 - c h)], [-k h, 1 - c h]]
    //   RK4   [[1 - k h^2 / 2, h - c h^2 / 2], [-k h, 1 - c h]]
    const double trace = useEuler ? 2.0 - k * h * h - c * h : 2.0 - k * h * h / 2.0 - c * h;
    const double determinant = useEuler ? 1.0 - c * h : 1.0 - c * h + k * h * h / 2.0;
    const double discriminant = trace * trace - 4.0 * determinant;
    if (discriminant < 0.0) return std::sqrt(determinant);
    const double root = std::sqrt(discriminant);
    return std::max(std::fabs(trace + root), std::fabs(trace - root)) / 2.0;
}

double threshold(bool useEuler) {
    const double k = stiffness, c = damping;
    return useEuler ? (std::sqrt(c * c + 4.0 * k) - c) / k : 2.0 * c / k;
}

Growth measureGrowth(bool useEuler, float dt, int window) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    SpaceShip ship(useEuler);
    double sums[3] = {0.0, 0.0, 0.0};
    float t = 0.0f;
    for (double& sum : sums) {
        for (int step = 0; step < window; ++step) {
            t += dt;
            ship.update(dt, t);
            const double size = squaredSize(ship.state);
            if (!(size < overflowGuard)) return {true, infinity};
            sum += size;
        }
        if (sum < underflowGuard) return {false, 0.0};
    }
    return {sums[2] > sums[1], std::pow(sums[2] / sums[1], 0.5 / window)};
}

Bracket bisectThreshold(bool useEuler, float decays, float grows, int window) {
    Bracket bracket{decays, grows};
    for (;;) {
        const float middle = bracket.decays + (bracket.grows - bracket.decays) / 2.0f;
        if (middle == bracket.decays || middle == bracket.grows) return bracket;
        (measureGrowth(useEuler, middle, window).grows ? bracket.grows : bracket.decays) = middle;
    }
}

}  // namespace driftplot
