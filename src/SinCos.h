#pragma once

// Sine and cosine of a double, the same bits on every platform.
//
// The C libraries disagree: MinGW's sin and cos differ from glibc's by hundreds of thousands
// of units in the last place at angles near 10^4 radians, and a ship's heading is never
// wrapped. Both results here come from the basic operations alone (+ - * /, which IEEE 754
// rounds exactly and the build keeps unfused), so every build computes the same bits, and
// the physics of the Windows build equals the Linux build's.
//
// Accurate to about one unit in the last place for |angle| up to 2^21 radians, far beyond any
// heading a ship can take: turning by 0.04 radians at a time, a float heading stops moving at
// 2^20, where 0.04 is less than half its spacing. Farther out the reduction to a quarter turn
// loses accuracy, but the bits stay the same everywhere.

struct SinCos {
    double sin;
    double cos;
};

SinCos sinCos(double angle);
