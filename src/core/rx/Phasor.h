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

}  // namespace vestra
