// ExactShip: per axis, with u = x - F/k the distance from the spring's resting point under F,
// (u, v) obeys the homogeneous system [u', v'] = A [u, v] with A = [[0, 1], [-k, -b]], and
//   exp(A t) = exp(-b t / 2) (C I + S (A + b/2 I)),
// where, with q = k - b^2/4 (positive when underdamped, zero when critically damped, negative when
// overdamped), C = cos(sqrt(q) t) and S = sin(sqrt(q) t) / sqrt(q), or their hyperbolic forms for
// q < 0. Both are entire functions of q t^2, so near critical damping their power series is used:
// it has no 1/sqrt(q) to lose precision by and holds at q = 0 exactly.

#include "ExactShip.h"
#include "Exponential.h"
#include "SinCos.h"

#include <cmath>

namespace {

// exp(-b t / 2) C and exp(-b t / 2) S of exp(A t).
struct Propagator {
    double decayedC;
    double decayedS;
};

// Terms of C = sum (-z)^n / (2n)! and S / t = sum (-z)^n / (2n + 1)! with z = q t^2, while |z| < 1:
// the 12th terms are below 1e-17 of the sums, which never fall below cos 1 and sin 1.
constexpr double seriesLimit = 1.0;
constexpr int seriesTerms = 12;

Propagator propagator(double k, double b, double t) {
    const double q = k - b * b / 4.0;
    const double z = q * t * t;
    const double decay = exponential(-b * t / 2.0);
    if (std::fabs(z) < seriesLimit) {
        double c = 0.0, s = 0.0, term = 1.0;
        // Summed from the smallest terms up, so each is added to a partial sum of its size.
        double cTerms[seriesTerms], sTerms[seriesTerms];
        for (int n = 0; n < seriesTerms; ++n) {
            cTerms[n] = term;
            term /= (2.0 * n + 1.0);
            sTerms[n] = term;
            term *= -z / (2.0 * n + 2.0);
        }
        for (int n = seriesTerms - 1; n >= 0; --n) {
            c += cTerms[n];
            s += sTerms[n];
        }
        return {decay * c, decay * s * t};
    }
    if (q > 0.0) {
        const double w = std::sqrt(q);
        const SinCos turn = sinCos(w * t);
        return {decay * turn.cos, decay * turn.sin / w};
    }
    // Overdamped: the two modes decay at rates b/2 - g and b/2 + g, with g = sqrt(b^2/4 - k) < b/2.
    // Taking each exponential whole, rather than exp(-b t/2) times cosh or sinh, keeps long steps
    // from overflowing; the slow rate is written as k / (b/2 + g), which does not cancel.
    const double g = std::sqrt(-q);
    const double slow = exponential(-k / (b / 2.0 + g) * t);
    const double fast = exponential(-(b / 2.0 + g) * t);
    return {(slow + fast) / 2.0, (slow - fast) / (2.0 * g)};
}

void stepAxis(const Propagator& p, double k, double b, double force, double& position, double& velocity) {
    const double rest = force / k;
    const double u = position - rest;
    const double v = velocity;
    position = rest + p.decayedC * u + p.decayedS * (b / 2.0 * u + v);
    velocity = p.decayedC * v - p.decayedS * (k * u + b / 2.0 * v);
}

}  // namespace

ExactShip::ExactShip(const SpringSettings& spring) : stiffness(spring.stiffness), damping(spring.damping) {}

void ExactShip::step(double dt, double forceX, double forceY) {
    const Propagator p = propagator(stiffness, damping, dt);
    stepAxis(p, stiffness, damping, forceX, x, vx);
    stepAxis(p, stiffness, damping, forceY, y, vy);
}
