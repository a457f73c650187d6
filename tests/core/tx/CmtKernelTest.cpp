#include "core/tx/CmtKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vestra {
namespace {

constexpr int Column = 705;
constexpr int Padded = 720;
constexpr int Tones = 14;

struct ToneCase {
    double phase;  // before the column's first sample, radians
    double step;   // per sample, radians
    float target;
    float level;
};

ToneCase Case(int t)
{
    return {1 + 0.37 * t, 2 * std::numbers::pi * (1300 + (t - 7) * 17.5) / 11025, t % 2 ? 127.0f : -40.0f,
            static_cast<float>(t * 17 % 255 - 127)};
}

// Every instruction set's loop against the sines worked out one by one: the
// tone samples within a small fraction of a step of the byte output, their
// sum exactly that of the stored samples taken in tone order (the byte
// clamp must see what each tone holds).
TEST(CmtKernels, EveryInstructionSetGivesTheShapedSinesAndTheirSum)
{
    std::vector<float> keep(Padded, 0.0f), take(Padded, 0.0f);
    for (int j = 0; j < Column; ++j) {
        const double c = std::cos(j * std::numbers::pi / (2.0 * Column));
        keep[static_cast<size_t>(j)] = static_cast<float>(c * c);
        take[static_cast<size_t>(j)] = 1 - keep[static_cast<size_t>(j)];
    }
    for (const CmtKernel& kernel : UsableCmtKernels()) {
        const std::string name = std::to_string(kernel.lanes) + " lanes";
        std::vector<CmtTone> tones(Tones);
        for (int t = 0; t < Tones; ++t) {
            const ToneCase c = Case(t);
            CmtTone& tone = tones[static_cast<size_t>(t)];
            for (int k = 0; k < kernel.lanes; ++k) {
                tone.re[k] = static_cast<float>(std::cos(c.phase + (k + 1) * c.step));
                tone.im[k] = static_cast<float>(std::sin(c.phase + (k + 1) * c.step));
            }
            tone.stepRe = static_cast<float>(std::cos(kernel.lanes * c.step));
            tone.stepIm = static_cast<float>(std::sin(kernel.lanes * c.step));
            tone.target = c.target;
            tone.level = c.level;
        }
        std::vector<std::vector<float>> samples(Tones, std::vector<float>(Padded));
        std::vector<float*> out;
        for (auto& s : samples) out.push_back(s.data());
        std::vector<float> sum(Padded);
        kernel.column(tones.data(), Tones, keep.data(), take.data(), Column, out.data(), sum.data());

        double worst = 0;
        int unequalSums = 0;
        for (int j = 0; j < Column; ++j) {
            float expectedSum = 0;
            for (int t = 0; t < Tones; ++t) {
                const ToneCase c = Case(t);
                const auto i = static_cast<size_t>(j);
                const double amplitude = take[i] * c.target + keep[i] * c.level;
                const double ideal = amplitude * std::sin(c.phase + (j + 1) * c.step);
                worst = std::max(worst, std::abs(samples[static_cast<size_t>(t)][i] - ideal));
                expectedSum += samples[static_cast<size_t>(t)][i];
            }
            if (sum[static_cast<size_t>(j)] != expectedSum) ++unequalSums;
        }
        EXPECT_LT(worst, 2e-3) << name;
        EXPECT_EQ(unequalSums, 0) << name;
    }
}

// Sums to bytes: 128 + sum / 10, truncated, clamped at both ends, through
// the vector loop and the tail behind it.
TEST(CmtKernels, SumsBecomeClampedBytes)
{
    const std::vector<float> edges = {-1e9f,   -1290, -1281,   -1280, -1279.9f, -5,   0,   5,
                                      1269.9f, 1270,  1279.9f, 1280,  1281,     1290, 1e9f};
    std::vector<float> sums;
    while (sums.size() < 3 * CmtMaxLanes + 5) sums.insert(sums.end(), edges.begin(), edges.end());
    sums.resize(3 * CmtMaxLanes + 5);
    for (const CmtKernel& kernel : UsableCmtKernels()) {
        std::vector<uint8_t> bytes(sums.size());
        kernel.toBytes(sums.data(), static_cast<int>(sums.size()), bytes.data());
        for (size_t j = 0; j < sums.size(); ++j)
            EXPECT_EQ(bytes[j], std::clamp(static_cast<int>(128.0 + 0.1 * sums[j]), 0, 255))
                << kernel.lanes << " lanes, sum " << sums[j];
    }
}

}  // namespace
}  // namespace vestra
