#pragma once

namespace vestra {

// Block convolution of two channels with one set of coefficients:
// outA[j] = sum over i < taps of c[i] * xa[j + i], summed from i = 0 upward
// (likewise B), for j < n. xa and xb hold taps - 1 + n inputs and may be
// read up to 128 floats past that; outA and outB have room for n rounded up
// to a multiple of 128. One implementation per instruction set, chosen once
// for the processor the program runs on.
using ConvolveFunction = void (*)(const float* c, int taps, const float* xa, const float* xb, int n, float* outA,
                                  float* outB);
ConvolveFunction Convolve();

// Padding the callers of Convolve keep after their inputs and outputs.
constexpr int ConvolvePadding = 128;

}  // namespace vestra
