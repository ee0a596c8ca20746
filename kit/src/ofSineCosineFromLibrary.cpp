// The sine and cosine from the C library itself, where its code is not downloaded with every page.

#include "ofSineCosine.h"

#include <cmath>

ofkit::SineCosine ofkit::sineCosine(float radians) { return {std::sin(radians), std::cos(radians)}; }
