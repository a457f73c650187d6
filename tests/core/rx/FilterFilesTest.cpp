/*
 * Checks the shipped FIR filter files in two ways. First, the design tool is run into a temporary
 * folder and must reproduce the same file names with identical bytes. Second, each filter is
 * loaded into a QuadratureMixer and fed synthetic tones. A full-scale tone must paint black, a
 * tone 20 dB down must stay readable below black, and a tone well off frequency must fall far
 * below that.
 */
#include "core/rx/QuadratureMixer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vestra {
namespace {

const QString Shipped = QStringLiteral(VESTRA_SOURCE_DIR "/data/filters");

TEST(FilterFiles, TheDesignToolRegeneratesThemByteForByte)
{
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QStringLiteral(VESTRA_BINARY_DIR "/vestra-design-filters"), {dir.path()});
    // The tool gets 30 seconds. Its standard error is printed only when it finishes with a
    // non-zero exit code.
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    const QStringList made = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Both lists are sorted by name, so any extra, missing or renamed file fails this comparison
    // before any bytes are compared.
    EXPECT_EQ(made, QDir(Shipped).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(made.size(), 15);
    for (const QString& name : made) {
        QFile a(dir.filePath(name));
        QFile b(Shipped + QLatin1Char('/') + name);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString();
    }
}

// Feld Hell pixel of a steady tone at the tuned frequency: twice the mean
// magnitude over a pixel, once the filter has settled.
int SteadyPixel(QuadratureMixer& mixer, double amplitude, double offsetHz)
{
    // Sample rate of the synthetic tone. The check at the end of the next test treats half of it,
    // 2756 Hz, as the band edge.
    constexpr double HalfRate = 5512.5;
    mixer.SetFrequency(1300);
    long sum = 0;
    int count = 0;
    // The first 2000 outputs are discarded while the filter settles. Only the last 1000 magnitudes
    // are summed.
    for (int n = 0; n < 3000; ++n) {
        const double x = amplitude * std::cos(2 * std::numbers::pi * (1300 + offsetHz) * n / HalfRate);
        // The tone is rounded to integers before it reaches Process.
        const int magnitude = std::abs(mixer.Process(static_cast<int>(std::lround(x))));
        if (n >= 2000) {
            sum += magnitude;
            ++count;
        }
    }
    // Twice the mean, with integer division. A sum of 64000 over 1000 samples gives 2 * 64000 /
    // 1000 = 128.
    return static_cast<int>(2 * sum / count);
}

TEST(FilterFiles, FullScaleIsBlackAndTwentyDecibelsDownIsReadable)
{
    // Five bandwidths times three speeds gives the fifteen filter files counted in the previous
    // test.
    for (int bandwidth : {105, 122, 245, 612, 1102})
        for (int speed : {0, 1, 2}) {
            SCOPED_TRACE(FilterFileName(QString(), bandwidth, speed).toStdString());
            QuadratureMixer mixer(bandwidth);
            QString path, reason;
            ASSERT_EQ(mixer.LoadFilter(QStringLiteral(VESTRA_SOURCE_DIR "/data/"), speed, &path, &reason),
                      ComplexFir::LoadResult::Loaded);
            EXPECT_LE(mixer.Fir().Taps(), 512);
            EXPECT_GE(SteadyPixel(mixer, 127, 0), 255);
            // 12.7 is a tenth of 127, which is 20 dB down. The off-tune check compares against
            // this weak level, using an offset of 2.5 times the bandwidth capped at 1400 Hz. For
            // example, 105 Hz gives 262.5 Hz and 612 Hz gives 1400 Hz, so the tone sits at 1300 +
            // 1400 = 2700 Hz.
            const int weak = SteadyPixel(mixer, 12.7, 0);
            EXPECT_GE(weak, 150);
            EXPECT_LT(weak, 255);
            // A tone well outside the named width is rejected (kept below
            // the half-rate band edge, 2756 Hz).
            EXPECT_LT(SteadyPixel(mixer, 12.7, std::min(2.5 * bandwidth, 1400.0)), weak / 4);
        }
}

}  // namespace
}  // namespace vestra
