/*
 * Finds where a fixed step turns the ship's decay into growth, by two separate routes. The
 * algebraic route builds one step's matrix and takes its spectral radius, with the crossing itself
 * in closed form. The measured route steps a SpaceShip through three equal windows, compares the
 * last two, and bisects on that verdict.
 */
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

// Widened to double before squaring: a component of 1e30 squares to 1e60, beyond float's range.
double squaredSize(const BodyState& state) {
    const double x = state.position.x, y = state.position.y, vx = state.velocity.x, vy = state.velocity.y;
    return x * x + y * y + vx * vx + vy * vy;
}

}  // namespace

StepMatrix stepMatrix(Method method, double k, double c, double h) {
    switch (method) {
        case Method::euler: return {1.0 - k * h * h, h * (1.0 - c * h), -k * h, 1.0 - c * h};
        case Method::rk4: return {1.0 - k * h * h / 2.0, h - c * h * h / 2.0, -k * h, 1.0 - c * h};
        case Method::fourStageRk4: break;
    }
    // The four-stage case sums I + Ah + ... + (Ah)^4 / 4!; dividing by n on each pass builds the
    // factorial.
    const StepMatrix ah{0.0, h, -k * h, -c * h};
    StepMatrix term{1.0, 0.0, 0.0, 1.0}, sum = term;
    for (int n = 1; n <= 4; ++n) {
        term = term * ah;
        term = {term.xx / n, term.xv / n, term.vx / n, term.vv / n};
        sum = {sum.xx + term.xx, sum.xv + term.xv, sum.vx + term.vx, sum.vv + term.vv};
    }
    return sum;
}

StepMatrix operator*(const StepMatrix& a, const StepMatrix& b) {
    return {a.xx * b.xx + a.xv * b.vx, a.xx * b.xv + a.xv * b.vv, a.vx * b.xx + a.vv * b.vx, a.vx * b.xv + a.vv * b.vv};
}

double spectralRadius(const StepMatrix& m) {
    // The roots of lambda^2 - T lambda + D, with trace T and determinant D.
    const double trace = m.xx + m.vv;
    const double determinant = m.xx * m.vv - m.xv * m.vx;
    const double discriminant = trace * trace - 4.0 * determinant;
    // A complex pair has modulus sqrt(D), and D exceeds T^2 / 4 here, so the root is real.
    if (discriminant < 0.0) return std::sqrt(determinant);
    const double root = std::sqrt(discriminant);
    return std::max(std::fabs(trace + root), std::fabs(trace - root)) / 2.0;
}

double spectralRadius(bool useEuler, double dt) {
    return spectralRadius(stepMatrix(useEuler ? Method::euler : Method::rk4, stiffness, damping, dt));
}

// With k = 10 and c = 1, Euler gives about 0.540 and RK4 gives 0.2.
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
            // Negated so that NaN, which fails every comparison, also counts as overflow.
            if (!(size < overflowGuard)) return {true, infinity};
            sum += size;
        }
        // Also keeps the division below from meeting a zero sum.
        if (sum < underflowGuard) return {false, 0.0};
    }
    // The sums hold squares one window apart, hence 0.5 / window: a ratio of 4 over 100 steps
    // means the size doubled, about 1.007 per step.
    return {sums[2] > sums[1], std::pow(sums[2] / sums[1], 0.5 / window)};
}

Bracket bisectThreshold(bool useEuler, float decays, float grows, int window) {
    Bracket bracket{decays, grows};
    for (;;) {
        const float middle = bracket.decays + (bracket.grows - bracket.decays) / 2.0f;
        // Between adjacent floats the midpoint rounds to one end, which ends the loop. The
        // starting ends are taken on trust, not measured.
        if (middle == bracket.decays || middle == bracket.grows) return bracket;
        (measureGrowth(useEuler, middle, window).grows ? bracket.grows : bracket.decays) = middle;
    }
}

}  // namespace driftplot
