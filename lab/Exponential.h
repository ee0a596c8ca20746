#pragma once

// e^x in double, bit for bit what the C library gives for exp. On a web page it is a copy of
// that library's steps (musl's, which are glibc's too: Exponential.cpp): with x = k ln 2 / 128 + r,
// e^x = 2^(k/128) e^r, e^r from a polynomial and 2^(k/128) from a table of 128 pairs, each a
// double and a correction to it. The library's table is 2 KB of digits that no compressor
// shrinks, in every page's WebAssembly; this one is computed, the first time it is needed, from
// 2^(1/128) to 192 bits. Elsewhere it is the library's exp itself (ExponentialFromLibrary.cpp);
// CMake chooses.
double exponential(double x);
