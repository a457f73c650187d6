#pragma once

#include <cmath>

namespace vestra {

// A sine and cosine oscillator without a sine per sample: a unit phasor
// rotated by the phase step each sample. Callers restart it from their own
// float phase accumulator (which keeps its wrap) every few hundred samples,
// so rounding never builds up and the phase rules stay those of the
// accumulator. Used by the mixers and the modulators.
class Phasor {
public:
    Phasor(double phase, double step)
        : re(std::cos(phase)), im(std::sin(phase)), stepRe(std::cos(step)), stepIm(std::sin(step))
    {
    }
    // Jumps to `phase`, keeping the step.
    void Restart(double phase)
    {
        re = std::cos(phase);
        im = std::sin(phase);
    }
    void SetStep(double cosine, double sine)
    {
        stepRe = cosine;
        stepIm = sine;
    }
    double Sin() const { return im; }
    double Cos() const { return re; }
    void Advance()
    {
        const double r = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = r;
    }

private:
    double re, im, stepRe, stepIm;
};

// cosines[i] = cos(phase + i step) and sines[i] = sin(phase + i step) for
// i < n, as floats. Four phasors one step apart each turn four steps per
// sample: four short dependency chains instead of one long one, and the
// compiler keeps them in vector registers.
inline void FillRotation(double phase, double step, int n, float* cosines, float* sines)
{
    constexpr int Ways = 4;
    double re[Ways], im[Ways];
    re[0] = std::cos(phase);
    im[0] = std::sin(phase);
    const double c1 = std::cos(step), s1 = std::sin(step);
    for (int k = 1; k < Ways; ++k) {
        re[k] = re[k - 1] * c1 - im[k - 1] * s1;
        im[k] = re[k - 1] * s1 + im[k - 1] * c1;
    }
    const double c4 = std::cos(Ways * step), s4 = std::sin(Ways * step);
    int i = 0;
    for (; i + Ways <= n; i += Ways)
        for (int k = 0; k < Ways; ++k) {
            cosines[i + k] = static_cast<float>(re[k]);
            sines[i + k] = static_cast<float>(im[k]);
            const double r = re[k] * c4 - im[k] * s4;
            im[k] = re[k] * s4 + im[k] * c4;
            re[k] = r;
        }
    for (int k = 0; i < n; ++i, ++k) {
        cosines[i] = static_cast<float>(re[k]);
        sines[i] = static_cast<float>(im[k]);
    }
}

}  // namespace vestra
