/*
 * Checks how the modes object reconfigures the receive chain of RxFixture's Terminal:
 * meteor-scatter speed choice, mode switches, filter loading from the program folder, tuning from
 * the frequency edit text, and PSK smoothing lengths. Expected tap counts are read from the built
 * filter files themselves, so the checks hold whatever those files contain. Messages the fake
 * operator collects show which loads failed.
 */
#include "support/RxFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace vestra::test {
namespace {

// Returns the number that follows the six-character NTaps= key on the file's first line. A file
// that cannot be opened fails the calling test and yields 0.
int TapsOfFile(const char* name)
{
    QFile f(QStringLiteral(VESTRA_BINARY_DIR "/filters/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readLine().trimmed().mid(6).toInt();
}

TEST_F(RxFixture, MeteorScatterSpeedsSwapTheFeldAndPsk245Filters)
{
    // X5 and X9 put the same wide filter on both Feld and PSK245, while Eighth and Disabled
    // restore the 122 Hz Feld and 245 Hz PSK245 filters; every speed here, Disabled included,
    // leaves the Feld mode selected.
    const struct {
        MsSpeed speed;
        int samplesPerPixel;
        int bandwidth;
        const char* feldFile;
        const char* psk245File;
    } cases[] = {
        {MsSpeed::X5, 9, 612, "612HZ_pentium200.fir", "612HZ_pentium200.fir"},
        {MsSpeed::X9, 5, 1102, "1102HZ_pentium200.fir", "1102HZ_pentium200.fir"},
        {MsSpeed::Eighth, 360, 122, "122HZ_pentium200.fir", "245HZ_pentium200.fir"},
        {MsSpeed::Disabled, 45, 122, "122HZ_pentium200.fir", "245HZ_pentium200.fir"},
    };
    for (const auto& c : cases) {
        t.modes.SelectMeteorScatter(c.speed);
        EXPECT_EQ(t.modes.OperatingMode, ModeFeld);
        EXPECT_EQ(t.modes.SamplesPerPixel, c.samplesPerPixel);
        EXPECT_EQ(t.receiver.chain.FeldMixer.bandwidth, c.bandwidth);
        EXPECT_EQ(t.receiver.chain.FeldMixer.Fir().Taps(), TapsOfFile(c.feldFile));
        EXPECT_EQ(t.receiver.chain.Psk245Mixer.Fir().Taps(), TapsOfFile(c.psk245File));
        t.modes.SwitchMode(ModePsk245);  // the selection holds across mode changes
        EXPECT_EQ(t.receiver.chain.Psk245Mixer.Fir().Taps(), TapsOfFile(c.psk245File));
    }
    EXPECT_TRUE(op.messages.empty());
    // X10 is not one of the Feld speeds: it selects MS-Duplo instead.
    t.modes.SelectMeteorScatter(MsSpeed::X10);
    EXPECT_EQ(t.modes.OperatingMode, ModeMsDuplo);
}

TEST_F(RxFixture, MissingFiltersAreReportedOncePerMixerPerLoad)
{
    // An empty program folder makes every filter load fail. The switch to Feld then yields seven
    // reports, the first for the 122 Hz Feld file, and the X5 choice afterwards yields two.
    QTemporaryDir empty;
    t.SetProgramFolder(empty.path());
    const Terminal& c = t;
    const int feldTaps = c.receiver.chain.FeldMixer.Fir().Taps();
    t.modes.SwitchMode(ModeFeld);
    ASSERT_EQ(op.messages.size(), 7u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Cannot load the filter ") + t.ProgramFolder +
                                       QStringLiteral("filters/122HZ_pentium200.fir"));
    EXPECT_EQ(op.messages[0].caption, QStringLiteral("Load FIR filter"));
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(c.receiver.chain.FeldMixer.Fir().Taps(), feldTaps);  // reception goes on with the old filter
    op.messages.clear();
    t.modes.SelectMeteorScatter(MsSpeed::X5);
    EXPECT_EQ(op.messages.size(), 2u);
}

TEST_F(RxFixture, TuningSetsEveryMixerAndTheMarkers)
{
    t.modes.SwitchMode(ModeDuplo);
    t.modes.SetEditFreqText(QStringLiteral("1500"));
    // A mixer's phase step is 2π·f/5512 per sample, so 1500 Hz gives about 1.71 rad; Duplo's high
    // mixer sits 245 Hz above the tuned frequency, at 1745.
    const double step = 2 * std::numbers::pi / 5512;
    EXPECT_NEAR(t.receiver.chain.DuploLowMixer.PhaseStep(), 1500 * step, 1e-5);
    EXPECT_NEAR(t.receiver.chain.DuploHighMixer.PhaseStep(), 1745 * step, 1e-5);
    EXPECT_NEAR(t.receiver.chain.CmtMixer.PhaseStep(), 1500 * step, 1e-5);
    EXPECT_EQ(t.modes.SpectrumUpperMarker, 1745);
    EXPECT_EQ(t.modes.SpectrumLowerMarker, 1500);
    // 100 is refused and 2700 and non-numbers are refused too, each leaving Frequency at 1500;
    // 100.5 is accepted and kept with its fraction.
    for (const char* refused : {"100", "2700", "x"}) {
        t.modes.SetEditFreqText(QString::fromLatin1(refused));
        EXPECT_EQ(t.settings.Frequency, 1500) << refused;
    }
    t.modes.SetEditFreqText(QStringLiteral("100.5"));
    EXPECT_EQ(t.settings.Frequency, 100.5f);
    // The upper marker set under Duplo, 100.5 + 245 = 345.5, is kept across the switch.
    t.modes.SwitchMode(ModeMsDuplo);  // markers stay where they were
    EXPECT_EQ(t.modes.SpectrumUpperMarker, 100.5f + 245);
}

// Hell 80 is tuned on its ink tone: the background tone lies 300 Hz above,
// the mixer midway between them, the markers on both tones.
TEST_F(RxFixture, Hell80TunesBetweenItsTwoTones)
{
    t.modes.SwitchMode(ModeHell80);
    t.modes.SetEditFreqText(QStringLiteral("850"));
    // Tuned at 850 Hz, the mixer runs at 850 + 150 = 1000 Hz, midway to the 1150 Hz tone.
    EXPECT_NEAR(t.receiver.chain.Hell80Mixer.PhaseStep(), 1000 * 2 * std::numbers::pi / 5512, 1e-5);
    EXPECT_EQ(t.modes.SpectrumLowerMarker, 850);
    EXPECT_EQ(t.modes.SpectrumUpperMarker, 1150);
}

TEST_F(RxFixture, PskSmoothingLengths)
{
    // PSKSmooth sets the PSK105 smoother's length, falling as the setting grows: 10 gives 52, 25
    // gives 20 and 40 gives 13; 0 and 1000 land on the ends, 52 and 13. The PSK245 smoother stays
    // at 20 whatever the setting.
    const struct {
        int smooth;
        int length;
    } cases[] = {{10, 52}, {40, 13}, {25, 20}, {0, 52}, {1000, 13}};
    for (const auto& c : cases) {
        t.settings.PSKSmooth = c.smooth;
        t.receiver.SetPskSmoothing();
        EXPECT_EQ(t.receiver.chain.Psk105Smoother.Length(), c.length) << c.smooth;
        EXPECT_EQ(t.receiver.chain.Psk245Smoother.Length(), 20);
    }
}

}  // namespace
}  // namespace vestra::test
