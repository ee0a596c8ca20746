#pragma once

// Where a fixed step length stops damping the spring-damper ship and starts amplifying it:
// once derived by hand from the update rules, once measured on the real SpaceShip.
//
// Both integrators take the acceleration a = -k x - c v (mass 1) once per step and hold it,
// so over one step of length h on each axis
//   Euler: v' = v + a h,  x' = x + v' h
//   RK4:   v' = v + a h,  x' = x + v h + a h^2 / 2
// Each is a linear map of (x, v); the state decays when that map's spectral radius is below 1.

namespace driftplot {

constexpr double stiffness = 10.0;
constexpr double damping = 1.0;

enum class Method { euler, rk4, fourStageRk4 };

// One step of length h on one axis as a linear map of (x, v), no key held, on the spring k, c.
// The four-stage RK4, which samples the force at each stage, is the fourth-order Taylor
// polynomial of the true motion's exp(A h), A = [[0, 1], [-k, -c]].
struct StepMatrix {
    double xx, xv;
    double vx, vv;
};
StepMatrix stepMatrix(Method method, double k, double c, double h);
StepMatrix operator*(const StepMatrix& a, const StepMatrix& b);
double spectralRadius(const StepMatrix& m);

// Spectral radius of one step's update matrix for step length dt, on the program's spring.
double spectralRadius(bool useEuler, double dt);

// The step length at which the spectral radius crosses 1:
// Euler (sqrt(c^2 + 4k) - c) / k, where an eigenvalue passes -1; RK4 2c / k, where the
// determinant 1 - c h + k h^2 / 2 of its matrix passes 1.
double threshold(bool useEuler);

struct Growth {
    bool grows;
    // Geometric mean of the growth per step between two windows of steps; 0 when the state
    // fell below measurable size, infinity when it overflowed.
    double perStepFactor;
};

// Runs a real SpaceShip, no key held, from its initial state with constant step dt: after a
// warm-up window of `window` steps, compares the largest state component seen over the
// next window with the largest over the window after that.
Growth measureGrowth(bool useEuler, float dt, int window);

struct Bracket {
    float decays;  // largest step length tried at which the state decayed
    float grows;   // smallest at which it grew
};

// Bisects between a step length that decays and one that grows, down to adjacent floats.
Bracket bisectThreshold(bool useEuler, float decays, float grows, int window);

}  // namespace driftplot
