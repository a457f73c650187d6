// Designs the receive filter files: windowed-sinc low-pass filters for the
// mixers' baseband at 5512.5 samples per second, one per signal width and
// computer-speed class.
//
// Usage: vestra-design-filters OUTPUT_FOLDER
//
// Cut-off: half the signal width named by the file (a 122 Hz wide Feld Hell
// signal is +-61 Hz around the tuned frequency at baseband).
//
// Length: k * 5512.5 / width taps, rounded to an odd number, at least 15 and
// at most 511, with k = 1.5 for "486", 2.5 for "pentium100" and 4 for
// "pentium200". Hamming window, so the transition band is about
// 3.3 * 5512.5 / taps Hz wide: the faster classes select more sharply.
//
// Gain rule: the coefficients sum to 2 (DC gain 2). A tone of amplitude A
// (in sample steps, 127 = full scale) mixes to a baseband vector of length
// A/2 after the filter's gain G, so the mixer's magnitude is 8 * G * A / 2 =
// 4 * G * A. A Feld Hell pixel is twice the mean magnitude over its period,
// 8 * G * A = 16 * A. Hence:
//   - a full-scale tone (A = 127) gives 2032: full black (the painter clamps
//     at 255);
//   - a tone 20 dB weaker (A = 12.7) gives 203, a dark grey, clearly readable
//     with the AGC off; 26 dB down still gives 101;
//   - on the PSK inputs (samples scaled by 255) the largest baseband vector is
//     2 * 128 * 255 / 2 = 32640, so its squared length fits in 32 bits.
//
// The output is reproducible byte for byte: coefficients are rounded to
// float32 and written with nine significant digits, one per line, after an
// "NTaps=" line.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double SampleRate = 5512.5;
constexpr double DcGain = 2.0;

struct SpeedClass {
    const char* suffix;
    double lengthFactor;
};

constexpr int Widths[] = {105, 122, 245, 612, 1102};
constexpr SpeedClass Classes[] = {{"486", 1.5}, {"pentium100", 2.5}, {"pentium200", 4.0}};

int TapCount(int width, double factor)
{
    int n = static_cast<int>(std::lround(factor * SampleRate / width));
    if (n % 2 == 0) ++n;
    if (n < 15) n = 15;
    if (n > 511) n = 511;
    return n;
}

std::vector<double> Design(int taps, double cutoff)
{
    const double pi = std::numbers::pi;
    const double fc = cutoff / SampleRate;  // cycles per sample
    const int mid = taps / 2;
    std::vector<double> h(taps);
    double sum = 0;
    for (int i = 0; i < taps; ++i) {
        const int m = i - mid;
        const double sinc = m == 0 ? 2 * fc : std::sin(2 * pi * fc * m) / (pi * m);
        const double window = 0.54 - 0.46 * std::cos(2 * pi * i / (taps - 1));
        h[i] = sinc * window;
        sum += h[i];
    }
    for (double& c : h) c *= DcGain / sum;
    return h;
}

bool WriteFile(const std::string& path, const std::vector<double>& h)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "NTaps=%d\n", static_cast<int>(h.size()));
    for (double c : h) std::fprintf(f, "%.9g\n", static_cast<double>(static_cast<float>(c)));
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: vestra-design-filters OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    for (int width : Widths)
        for (const SpeedClass& speed : Classes) {
            const std::string path = folder + "/" + std::to_string(width) + "HZ_" + speed.suffix + ".fir";
            if (!WriteFile(path, Design(TapCount(width, speed.lengthFactor), width / 2.0))) {
                std::fprintf(stderr, "vestra-design-filters: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
