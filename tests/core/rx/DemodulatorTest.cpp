#include "support/RxFixture.h"

namespace vestra::test {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double F = 1000;  // tuned frequency
constexpr double Amplitude = 100;

// Produces audio sample n, keyed or not; may keep phase between calls.
using SignalSource = std::function<double(int n, bool keyed)>;

SignalSource KeyedTone(double hz)
{
    return [hz](int n, bool keyed) { return keyed ? Amplitude * std::cos(2 * Pi * hz * n / AudioRate) : 0.0; };
}

// A carrier whose phase holds while keyed and reverses every symbol otherwise.
SignalSource PhaseReversals(double baud)
{
    return [baud](int n, bool keyed) {
        const int symbol = static_cast<int>(n * baud / AudioRate);
        const double sign = !keyed && symbol % 2 ? -1 : 1;
        return sign * Amplitude * std::cos(2 * Pi * F * n / AudioRate);
    };
}

// Continuous-phase frequency shift: f while keyed, f + shift otherwise.
SignalSource FrequencyShift(double shift)
{
    auto phase = std::make_shared<double>(0);
    return [shift, phase](int, bool keyed) {
        *phase += 2 * Pi * (keyed ? F : F + shift) / AudioRate;
        return Amplitude * std::cos(*phase);
    };
}

// Tones on two C/MT rows (rows j lie (j - 16) bins of 5512.5/512 Hz from f).
SignalSource CmtComb()
{
    return [](int n, bool keyed) {
        if (!keyed) return 0.0;
        double v = 0;
        for (int row : {8, 22})
            v += 0.5 * Amplitude * std::cos(2 * Pi * (F + (row - 16) * 5512.5 / 512) * n / AudioRate);
        return v;
    };
}

SignalSource MsDuploPair()
{
    return [](int n, bool keyed) { return Amplitude * std::cos(2 * Pi * (keyed ? 700.0 : 2056.0) * n / AudioRate); };
}

// A rectangle of the strip, relative to the painted column's x and the
// bottom of the picture; `inkWhenKeyed` false: stays light while keyed.
struct Probe {
    int dx;
    int topFromBottom;
    int bottomFromBottom;
    bool inkWhenKeyed;
};

struct ModeCase {
    const char* name;
    int mode;
    int audioPerColumn;  // 11025-per-second samples
    int firstX;          // x of the first full column
    int xStep;
    std::function<SignalSource()> source;
    std::vector<Probe> probes;
    int inkAbove;         // mean darkness of a keyed probe exceeds this
    int backgroundBelow;  // mean darkness of an unkeyed one stays below this
};

const Probe UpperCopy{0, 28, 15, true};
const Probe LowerCopy{1, 14, 1, true};

class ModeSignals : public RxFixture, public testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSignals, InkWhereKeyedBackgroundWhereNot)
{
    const ModeCase& c = GetParam();
    t.modes.SwitchMode(c.mode);
    ASSERT_TRUE(op.messages.empty()) << op.messages.front().text.toStdString();

    // Four segments of twelve columns: unkeyed, keyed, unkeyed, keyed.
    constexpr int ColumnsPerSegment = 12;
    const int segmentLength = ColumnsPerSegment * c.audioPerColumn;
    SignalSource source = c.source();
    std::vector<uint8_t> audio(4 * segmentLength);
    for (int n = 0; n < static_cast<int>(audio.size()); ++n) audio[n] = ToByte(source(n, n / segmentLength % 2 == 1));
    Feed(audio);

    for (int segment = 0; segment < 4; ++segment) {
        const bool keyed = segment % 2 == 1;
        for (const Probe& p : c.probes) {
            // Columns well inside the segment, clear of the filters' delay.
            long sum = 0;
            int count = 0;
            for (int column = 3; column < ColumnsPerSegment - 3; ++column) {
                const int x = c.firstX + c.xStep * (segment * ColumnsPerSegment + column) + p.dx;
                for (int y = H() - p.topFromBottom; y <= H() - p.bottomFromBottom; ++y, ++count) sum += Darkness(x, y);
            }
            const long mean = sum / count;
            SCOPED_TRACE(testing::Message() << c.name << " segment " << segment << " probe dx " << p.dx << " rows "
                                            << p.topFromBottom << ".." << p.bottomFromBottom);
            if (keyed && p.inkWhenKeyed)
                EXPECT_GT(mean, c.inkAbove);
            else
                EXPECT_LT(mean, c.backgroundBelow);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ModeSignals,
    testing::Values(
        ModeCase{"Feld", ModeFeld, 630, 1, 1, [] { return KeyedTone(F); }, {UpperCopy, LowerCopy}, 200, 30},
        ModeCase{"CW", ModeCw, 630, 1, 1, [] { return KeyedTone(F); }, {UpperCopy, LowerCopy}, 200, 30},
        ModeCase{"PSK105", ModePsk105, 630, 1, 1, [] { return PhaseReversals(105); }, {UpperCopy}, 200, 40},
        ModeCase{"PSK245", ModePsk245, 630, 1, 1, [] { return PhaseReversals(245); }, {UpperCopy}, 200, 40},
        ModeCase{"FM105", ModeFsk105, 630, 1, 1, [] { return FrequencyShift(52.5); }, {UpperCopy}, 200, 40},
        ModeCase{"FM245", ModeFsk245, 630, 1, 1, [] { return FrequencyShift(122.5); }, {UpperCopy}, 200, 40},
        // Hell 80 is tuned on its ink tone; the background tone is 300 Hz up.
        ModeCase{"Hell80", ModeHell80, 315, 1, 1, [] { return FrequencyShift(300); }, {UpperCopy, LowerCopy}, 200, 40},
        // Duplo: the low tone fills the left column of each pair and leaves
        // the right one (the high tone's) white.
        ModeCase{"DuploLow",
                 ModeDuplo,
                 1260,
                 2,
                 2,
                 [] { return KeyedTone(F); },
                 {{0, 28, 15, true}, {2, 14, 1, true}, {1, 28, 15, false}},
                 200,
                 30},
        ModeCase{"CMT",
                 ModeCmt,
                 256,
                 0,
                 1,
                 [] { return CmtComb(); },
                 {{0, 8, 8, true}, {0, 22, 22, true}, {0, 3, 3, false}, {0, 15, 15, false}, {0, 27, 27, false}},
                 200,
                 30},
        // One pixel per sample from the sign of consecutive products: about
        // three quarters ink at 700 Hz, one quarter at 2056 Hz.
        ModeCase{"MsDuplo", ModeMsDuplo, 28, 1, 1, [] { return MsDuploPair(); }, {UpperCopy}, 150, 100}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(RxFixture, DuploHighToneFillsTheRightColumn)
{
    t.modes.SwitchMode(ModeDuplo);
    Feed(Tone(F + 245, Amplitude, 12 * 1260));
    for (int column = 3; column < 9; ++column) {
        const int x = 2 + 2 * column;
        EXPECT_LT(Darkness(x, H() - 20), 30) << column;
        EXPECT_GT(Darkness(x + 1, H() - 20), 200) << column;
        EXPECT_GT(Darkness(x + 3, H() - 6), 200) << column;
    }
}

TEST_F(RxFixture, SilenceDecisionsOfThePhaseModes)
{
    // d = 0 is below the PSK and Hell 80 threshold of 2 (white) and at or
    // below the MS-Duplo threshold of 0 (black).
    const struct {
        int mode;
        int darkness;
    } cases[] = {{ModePsk105, 0}, {ModePsk245, 0}, {ModeHell80, 0}, {ModeMsDuplo, 255}};
    for (const auto& c : cases) {
        t.modes.SwitchMode(c.mode);
        const int x = t.receiver.chain.display.ColumnX + 2;
        Feed(Silence(20 * 630));
        EXPECT_EQ(Darkness(x + 3, H() - 20), c.darkness) << c.mode;
    }
}

}  // namespace
}  // namespace vestra::test
