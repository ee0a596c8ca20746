// e^x from the C library itself, where its code is not downloaded with every page.

#include "Exponential.h"

#include <cmath>

double exponential(double x) { return std::exp(x); }
