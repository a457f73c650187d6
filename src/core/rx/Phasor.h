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

// Four phasors one step apart, each turning four steps per sample: four
// short dependency chains instead of one long one, held in one vector (two
// on the baseline instruction set). Made with the maths library
// (StartRotation), then turned without it (the mixers' loop, MixDown), so
// that the loop can be built for wider vector units than the library's calls.
struct Rotation {
    static constexpr int Ways = 4;
    using Doubles = double __attribute__((vector_size(Ways * sizeof(double))));
    Doubles re, im;
    double stepRe, stepIm;  // Ways steps
};

// The turns of one phase step and of Ways steps: fixed while the tuning
// is, so a mixer works them out when it is tuned, not every block.
struct StepTurns {
    double re1 = 1, im1 = 0;        // one step
    double reWays = 1, imWays = 0;  // Ways steps
};

inline StepTurns TurnsOf(double step)
{
    return {std::cos(step), std::sin(step), std::cos(Rotation::Ways * step), std::sin(Rotation::Ways * step)};
}

inline Rotation StartRotation(double phase, const StepTurns& turns)
{
    constexpr int Ways = Rotation::Ways;
    Rotation r;
    double re = std::cos(phase), im = std::sin(phase);
    for (int k = 0; k < Ways; ++k) {
        r.re[k] = re;
        r.im[k] = im;
        const double next = re * turns.re1 - im * turns.im1;
        im = re * turns.im1 + im * turns.re1;
        re = next;
    }
    r.stepRe = turns.reWays;
    r.stepIm = turns.imWays;
    return r;
}

}  // namespace vestra
