#pragma once

#include <cstdint>
#include <vector>

namespace vestra {

// The C/MT Hell sum, one column at a time. Each tone's sine comes from
// phasors, one per vector lane on consecutive samples, each turned by `lanes`
// samples per step: no sine per sample, and the lanes stay independent.
// One implementation per instruction set, chosen once for the processor.

constexpr int CmtMaxLanes = 16;

struct CmtTone {
    // The tone's unit phasor at the column's samples 0 .. lanes - 1.
    float re[CmtMaxLanes] = {};
    float im[CmtMaxLanes] = {};
    // The turn of `lanes` samples.
    float stepRe = 1;
    float stepIm = 0;
    // Amplitude: keep[j] of `level` and take[j] of `target` at sample j.
    float target = 0;
    float level = 0;
};

struct CmtKernel {
    int lanes;  // floats per vector
    // For j < n: toneOut[t][j] = (take[j] target + keep[j] level) * sin of
    // tone t, and sum[j] the sum of those over t = 0, 1, ... in order.
    // `count` is even. keep and take hold n rounded up to `lanes` values;
    // the kernel writes that many into sum and each toneOut.
    void (*column)(const CmtTone* tones, int count, const float* keep, const float* take, int n, float* const* toneOut,
                   float* sum);
    // out[j] = 128 + sum[j] / 10, truncated and clamped to a byte, for j < n.
    void (*toBytes)(const float* sum, int n, uint8_t* out);
};

// The kernel for this processor, and every kernel it can run (for tests).
const CmtKernel& CmtColumns();
std::vector<CmtKernel> UsableCmtKernels();

}  // namespace vestra
