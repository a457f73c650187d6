/*
 * Tests the receive chain's building blocks on their own: rate halving, the complex FIR and its
 * delay line, the convolution kernels, the quadrature mixer, magnitude measurement, filter file
 * naming, AGC, the running-mean smoother and the spectrum analyzer. Most tests hold a block or
 * vector path against the plain single-step path on the same input, demanding equal results bit
 * for bit or within a float tolerance. Many then check that single steps carry on from the state
 * the block left. Filter files are written into temporary folders in the NTaps= text format the
 * loaders read.
 */
#include "core/rx/AgcStage.h"
#include "core/rx/Analyzer.h"
#include "core/rx/ComplexFir.h"
#include "core/rx/FirKernel.h"
#include "core/rx/QuadratureMixer.h"
#include "core/rx/RcSmoother.h"
#include "core/rx/ReceiveChain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace vestra {
namespace {

TEST(HalveRate, AveragesPairsTowardTheMiddle)
{
    // Each byte pair is averaged and a half is rounded toward 128: 0 and 255 give 128, 254 and 255
    // give 254, 127 and 128 give 128, and 128 and 129 give 128. The output is preset to 77 so that
    // a missing write shows.
    const struct {
        uint8_t b0, b1, expected;
    } cases[] = {{0, 255, 128},   {0, 1, 1},       {254, 255, 254}, {0, 0, 0},
                 {255, 255, 255}, {128, 129, 128}, {127, 128, 128}};
    for (const auto& c : cases) {
        const uint8_t in[] = {c.b0, c.b1};
        uint8_t out = 77;
        EXPECT_EQ(HalveRate(in, 2, &out), 1);
        EXPECT_EQ(out, c.expected) << int(c.b0) << " " << int(c.b1);
    }
    // An odd count drops the last byte: 1 byte gives no output and 769 bytes give 384.
    std::vector<uint8_t> block(769, 128), out(400);
    EXPECT_EQ(HalveRate(block.data(), 1, out.data()), 0);
    EXPECT_EQ(HalveRate(block.data(), 769, out.data()), 384);
}

TEST(ComplexFir, DelayLineReturnsTheInputsOfNMinusOneCallsEarlier)
{
    for (int n : {2, 53}) {
        ComplexFir line;
        line.SetLength(n);
        for (int i = 1; i <= 200; ++i) {
            line.Delay(static_cast<float>(i), static_cast<float>(-i));
            // With length n, call i returns the input of call i − (n − 1), or 0 until the line has
            // filled: for n = 53, call 53 returns 1 and call 52 returns 0.
            const float expected = i > n - 1 ? static_cast<float>(i - (n - 1)) : 0.0f;
            ASSERT_EQ(line.OutA(), expected) << "length " << n << " call " << i;
            ASSERT_EQ(line.OutB(), -expected);
        }
    }
}

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& text)
{
    // Returns the full path; a name with a subfolder needs that folder to exist already, which is
    // why callers create filters/ first.
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

TEST(ComplexFir, FilterMeetsTheOldestInputWithTheFirstCoefficient)
{
    QTemporaryDir dir;
    ComplexFir fir;
    fir.Filter(5, 5);
    EXPECT_EQ(fir.OutA(), 0);  // no taps: no output
    ASSERT_EQ(fir.Load(WriteFile(dir, "f.fir", "NTaps=3\r\n1\r\n10\r\n100\r\n")), ComplexFir::LoadResult::Loaded);
    // Inputs 1, 2, 3: the newest (3) meets coefficient 100.
    const float expected[] = {100, 210, 321, 432};
    for (int i = 0; i < 4; ++i) {
        fir.Filter(static_cast<float>(i + 1), static_cast<float>(-(i + 1)));
        EXPECT_EQ(fir.OutA(), expected[i]);
        EXPECT_EQ(fir.OutB(), -expected[i]);
    }
}

TEST(ComplexFir, DamagedOrMissingFilesKeepThePreviousFilter)
{
    QTemporaryDir dir;
    ComplexFir fir;
    ASSERT_EQ(fir.Load(WriteFile(dir, "good.fir", "NTaps=2\n0.5\n  .25e1 trailing words\n")),
              ComplexFir::LoadResult::Loaded);
    // Values are read after leading blanks and trailing text is ignored, so " .25e1 trailing
    // words" gives 2.5; plain \n line ends load as well as \r\n.
    EXPECT_EQ(fir.Coefficient(1), 2.5f);

    // 513 taps is one more than the 512 that load in the saturation test below.
    QByteArray many = "NTaps=513\n";
    for (int i = 0; i < 513; ++i) many += "1\n";
    // Every failure leaves the loaded two-tap filter in place, and each damaged file also gives a
    // reason. Damaged files have a non-numeric count, no count key, zero taps, fewer values than
    // the count, too many taps, NaN, a word, a value past float range, or a value too large in
    // either sign; 1000 loads in the saturation test below, but −1000.5 does not.
    const struct {
        const char* name;
        QByteArray text;
        ComplexFir::LoadResult result;
    } cases[] = {
        {"missing.fir", QByteArray(), ComplexFir::LoadResult::Missing},
        {"text.fir", "NTaps=three\n1\n2\n3\n", ComplexFir::LoadResult::Damaged},
        {"nokey.fir", "1\n2\n", ComplexFir::LoadResult::Damaged},
        {"zero.fir", "NTaps=0\n", ComplexFir::LoadResult::Damaged},
        {"short.fir", "NTaps=4\n1\n2\n3\n", ComplexFir::LoadResult::Damaged},
        {"long.fir", many, ComplexFir::LoadResult::Damaged},
        {"nan.fir", "NTaps=2\n1\nnan\n", ComplexFir::LoadResult::Damaged},
        {"word.fir", "NTaps=2\n1\nhalf\n", ComplexFir::LoadResult::Damaged},
        {"hugefloat.fir", "NTaps=2\n1\n1e39\n", ComplexFir::LoadResult::Damaged},
        {"huge.fir", "NTaps=2\n1\n5933987\n", ComplexFir::LoadResult::Damaged},
        {"hugeneg.fir", "NTaps=2\n-1000.5\n1\n", ComplexFir::LoadResult::Damaged},
    };
    for (const auto& c : cases) {
        // The missing case names a file that is never written.
        const QString path = c.result == ComplexFir::LoadResult::Missing ? dir.filePath(QString::fromLatin1(c.name))
                                                                         : WriteFile(dir, c.name, c.text);
        QString reason;
        EXPECT_EQ(fir.Load(path, &reason), c.result) << c.name;
        EXPECT_EQ(fir.Taps(), 2) << c.name;
        EXPECT_EQ(fir.Coefficient(0), 0.5f) << c.name;
        if (c.result == ComplexFir::LoadResult::Damaged) {
            EXPECT_FALSE(reason.isEmpty()) << c.name;
        }
    }
}

TEST(QuadratureMixer, OscillatorStepAndWrap)
{
    QuadratureMixer mixer(122);
    // Process returns 0 while no filter is loaded, and magnitude stays 0 in the loop below.
    EXPECT_EQ(mixer.Process(100), 0);  // no filter loaded
    mixer.SetFrequency(1300);
    EXPECT_NEAR(mixer.PhaseStep(), 2 * std::numbers::pi * 1300 / 5512, 1e-6);
    // Over 1000 steps the phase wraps: it never exceeds PhaseWrap, yet the highest value comes
    // within one step of it.
    float highest = 0;
    for (int i = 0; i < 1000; ++i) {
        mixer.Process(1);
        highest = std::max(highest, mixer.Phase());
        EXPECT_EQ(mixer.magnitude, 0);
    }
    EXPECT_LE(highest, QuadratureMixer::PhaseWrap);
    EXPECT_GT(highest, QuadratureMixer::PhaseWrap - mixer.PhaseStep());
}

// The strongest filter a file may hold, fed the loudest PSK input (scaled
// by 255): the outputs hold at the top of the range instead of wrapping.
TEST(QuadratureMixer, OutputsSaturateAtTheEndsOfTheRange)
{
    QTemporaryDir dir;
    QByteArray file = "NTaps=512\n";
    for (int i = 0; i < 512; ++i) file += "1000\n";
    QDir(dir.path()).mkdir(QStringLiteral("filters"));
    WriteFile(dir, "filters/245HZ_pentium200.fir", file);
    QuadratureMixer mixer(245);
    QString path, reason;
    // Speed 2 selects the _pentium200 file, as FilterFileName shows; the name is appended straight
    // onto the folder, so the folder ends with a slash.
    ASSERT_EQ(mixer.LoadFilter(dir.path() + QStringLiteral("/"), 2, &path, &reason), ComplexFir::LoadResult::Loaded);
    mixer.SetFrequency(0);  // cosine 1: every input reaches the B channel whole
    // 600 samples fill the 512-tap line. Then 127·255 times 512 taps of 1000 is about 1.7e10, past
    // int32, so cosineOut must hold at the maximum. The negative run must hold at the minimum,
    // while magnitude stays at the maximum.
    for (int i = 0; i < 600; ++i) mixer.Process(127 * 255);
    EXPECT_EQ(mixer.cosineOut, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(mixer.magnitude, std::numeric_limits<int32_t>::max());
    for (int i = 0; i < 600; ++i) mixer.Process(-128 * 255);
    EXPECT_EQ(mixer.cosineOut, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(mixer.magnitude, std::numeric_limits<int32_t>::max());
}

TEST(ComplexFir, BlocksGiveWhatSingleStepsGive)
{
    // Blocks of several sizes, mixed with single steps, against one filter
    // stepped sample by sample; sums may differ in the last bits only.
    QTemporaryDir dir;
    // Tap counts from 1 up to the 512 maximum, fed in blocks of several sizes, including 384 and
    // the full 512.
    const int tapCounts[] = {1, 3, 181, 512};
    for (int taps : tapCounts) {
        QByteArray text = "NTaps=" + QByteArray::number(taps) + "\n";
        for (int i = 0; i < taps; ++i) text += QByteArray::number(std::sin(0.37 * i + 0.1)) + "\n";
        const QString path = WriteFile(dir, "f.fir", text);
        ComplexFir single, block;
        ASSERT_EQ(single.Load(path), ComplexFir::LoadResult::Loaded);
        ASSERT_EQ(block.Load(path), ComplexFir::LoadResult::Loaded);
        int n = 0;
        // (i·7919 mod 201) − 100 spreads inputs over −100..100; channel B uses the same sequence,
        // three samples on, times −2.
        auto input = [](int i) { return static_cast<float>((i * 7919 % 201) - 100); };
        for (int size : {1, 7, 384, 512, 1, 300, 129}) {
            float a[ComplexFir::BlockSize], b[ComplexFir::BlockSize];
            for (int i = 0; i < size; ++i) {
                a[i] = input(n + i);
                b[i] = -2 * input(n + i + 3);
            }
            block.FilterBlock(a, b, size);
            for (int i = 0; i < size; ++i, ++n) {
                single.Filter(a[i], b[i]);
                // The tolerance grows with the outputs: 1e-4 times one plus their magnitudes,
                // because the block sums may be added in another order.
                const float scale = 1e-4f * (1 + std::abs(single.OutA()) + std::abs(single.OutB()));
                ASSERT_NEAR(block.BlockOutA()[i], single.OutA(), scale) << taps << " taps, sample " << n;
                ASSERT_NEAR(block.BlockOutB()[i], single.OutB(), scale) << taps << " taps, sample " << n;
            }
            // After a block, single steps carry on from the same line.
            block.Filter(5, -5);
            single.Filter(5, -5);
            ASSERT_NEAR(block.OutA(), single.OutA(), 1e-3f * (1 + std::abs(single.OutA()))) << taps;
            ++n;
        }
    }
}

TEST(ComplexFir, FiltersWithTheSameCoefficientsStayApartWhenOneIsReloaded)
{
    // Filters loaded from equal files share their coefficient layout; a
    // reload of one with other coefficients of the same length must not
    // reach the other.
    QTemporaryDir dir;
    const QString ones = WriteFile(dir, "ones.fir", "NTaps=3\n1\n1\n1\n");
    const QString steps = WriteFile(dir, "steps.fir", "NTaps=3\n1\n10\n100\n");
    ComplexFir first, second;
    ASSERT_EQ(first.Load(ones), ComplexFir::LoadResult::Loaded);
    ASSERT_EQ(second.Load(ones), ComplexFir::LoadResult::Loaded);
    const float a[] = {1, 2, 3, 4}, b[] = {0, 0, 0, 0};
    first.FilterBlock(a, b, 4);
    second.FilterBlock(a, b, 4);
    EXPECT_EQ(first.BlockOutA()[3], 9);  // 2 + 3 + 4
    EXPECT_EQ(second.BlockOutA()[3], 9);
    // The reload keeps the length at 3, so only the coefficients change between the two loads.
    ASSERT_EQ(first.Load(steps), ComplexFir::LoadResult::Loaded);
    first.FilterBlock(a, b, 4);
    second.FilterBlock(a, b, 4);
    EXPECT_EQ(first.BlockOutA()[3], 432);  // 2 + 30 + 400
    EXPECT_EQ(second.BlockOutA()[3], 9);
}

TEST(ComplexFir, TwoFiltersTogetherGiveWhatEachGivesAlone)
{
    // Two filters run in one pass where they share coefficients, one after
    // the other where they do not or where one has none: the outputs and
    // the lines they leave are those of two FilterBlock calls.
    QTemporaryDir dir;
    // 211- and 91-tap filters from sine and cosine curves, divided by 50 and 30 so the sums stay
    // modest.
    std::string taps211 = "NTaps=211\n", taps91 = "NTaps=91\n";
    for (int i = 0; i < 211; ++i) taps211 += std::to_string(std::sin(0.37 * i + 0.1) / 50) + "\n";
    for (int i = 0; i < 91; ++i) taps91 += std::to_string(std::cos(0.2 * i) / 30) + "\n";
    const QString long211 = WriteFile(dir, "a.fir", QByteArray::fromStdString(taps211));
    const QString short91 = WriteFile(dir, "b.fir", QByteArray::fromStdString(taps91));
    struct Case {
        QString first, second;
    };
    // The three pairings are the same file, different lengths, and a second filter never loaded,
    // whose outputs must match an unloaded filter's.
    for (const Case& c : {Case{long211, long211}, Case{long211, short91}, Case{long211, QString()}}) {
        ComplexFir together1, together2, alone1, alone2;
        ASSERT_EQ(together1.Load(c.first), ComplexFir::LoadResult::Loaded);
        ASSERT_EQ(alone1.Load(c.first), ComplexFir::LoadResult::Loaded);
        if (!c.second.isEmpty()) {
            ASSERT_EQ(together2.Load(c.second), ComplexFir::LoadResult::Loaded);
            ASSERT_EQ(alone2.Load(c.second), ComplexFir::LoadResult::Loaded);
        }
        int n = 0;
        // The sizes continue one input sequence, so the lines carry history from one call to the
        // next; 512 fills a whole block.
        for (int size : {384, 1, 200, 512}) {
            std::vector<float> a1(static_cast<size_t>(size)), b1(a1.size()), a2(a1.size()), b2(a1.size());
            for (int i = 0; i < size; ++i, ++n) {
                const size_t at = static_cast<size_t>(i);
                a1[at] = static_cast<float>((n * 7919 % 201) - 100);
                b1[at] = static_cast<float>((n * 104729 % 181) - 90);
                a2[at] = -a1[at] / 3;
                b2[at] = b1[at] * 2;
            }
            ComplexFir::FilterBlocks(together1, a1.data(), b1.data(), together2, a2.data(), b2.data(), size);
            alone1.FilterBlock(a1.data(), b1.data(), size);
            alone2.FilterBlock(a2.data(), b2.data(), size);
            for (int i = 0; i < size; ++i) {
                // Unlike the single-step comparison above, these must be equal exactly, so the
                // joint pass adds in the same order as FilterBlock.
                ASSERT_EQ(together1.BlockOutA()[i], alone1.BlockOutA()[i]) << size << ", " << i;
                ASSERT_EQ(together1.BlockOutB()[i], alone1.BlockOutB()[i]) << size << ", " << i;
                ASSERT_EQ(together2.BlockOutA()[i], alone2.BlockOutA()[i]) << size << ", " << i;
                ASSERT_EQ(together2.BlockOutB()[i], alone2.BlockOutB()[i]) << size << ", " << i;
            }
        }
        // Single steps carry on from the lines the blocks left.
        together1.Filter(5, -5);
        alone1.Filter(5, -5);
        together2.Filter(5, -5);
        alone2.Filter(5, -5);
        EXPECT_EQ(together1.OutA(), alone1.OutA());
        EXPECT_EQ(together2.OutB(), alone2.OutB());
    }
}

TEST(ComplexFir, DelayBlocksGiveWhatSingleStepsGive)
{
    // Delay lengths the demodulators use and the edges around them, blocks
    // shorter and longer than the line, starting anywhere in it.
    for (int taps : {0, 1, 2, 3, 23, 53}) {
        ComplexFir single, block;
        single.SetLength(taps);
        block.SetLength(taps);
        int n = 0;
        for (int size : {1, 2, 5, 22, 23, 24, 53, 54, 200, 3, 511}) {
            std::vector<float> a(static_cast<size_t>(size)), b(a.size()), outA(a.size()), outB(a.size());
            for (int i = 0; i < size; ++i) {
                // Channel A carries the sample's own index and B minus half of it, so a wrong
                // output shows which input it came from.
                a[static_cast<size_t>(i)] = static_cast<float>(n + i);
                b[static_cast<size_t>(i)] = -static_cast<float>(n + i) / 2;
            }
            block.DelayBlock(a.data(), b.data(), size, outA.data(), outB.data());
            for (size_t i = 0; i < a.size(); ++i, ++n) {
                single.Delay(a[i], b[i]);
                ASSERT_EQ(outA[i], single.OutA()) << taps << " taps, sample " << n;
                ASSERT_EQ(outB[i], single.OutB()) << taps << " taps, sample " << n;
            }
            // After a block, OutA holds the block's last output, as it would after the matching
            // single step.
            ASSERT_EQ(block.OutA(), single.OutA()) << taps;
            // Single steps carry on from the same line.
            block.Delay(-1, -2);
            single.Delay(-1, -2);
            ASSERT_EQ(block.OutA(), single.OutA()) << taps << " taps, after " << n;
            ASSERT_EQ(block.OutB(), single.OutB()) << taps << " taps, after " << n;
            ++n;
        }
    }
}

TEST(ComplexFir, EveryFilterLoopTheProcessorRunsGivesTheSums)
{
    // Each loop the processor can run, not only the one it picks: a fault in
    // another instruction set's loop or its coefficient table shows on the
    // machines that pick it. Filter lengths around the vector and block
    // sizes, and blocks ending anywhere in a pass.
    const int tapCounts[] = {1, 2, 15, 16, 17, 63, 65, 211, 512};
    // Tap counts and block sizes sit on either side of 16 and 64 and their multiples, so passes
    // end part way through.
    const int blockSizes[] = {1, 3, 63, 64, 65, 129, 384, 512};
    auto input = [](int i) { return static_cast<float>((i * 7919 % 201) - 100); };
    // Each kernel builds its own coefficient table for its lane count before running.
    for (const ConvolveKernel& kernel : UsableConvolveKernels())
        for (int taps : tapCounts) {
            std::vector<float> c(static_cast<size_t>(taps));
            for (int i = 0; i < taps; ++i) c[static_cast<size_t>(i)] = static_cast<float>(std::sin(0.37 * i + 0.1));
            const ConvolveTable table(c.data(), taps, kernel.lanes);
            for (int n : blockSizes) {
                // n outputs from t taps read t − 1 + n inputs, and the buffers get ConvolvePadding
                // more on top: 211 taps and a 64-sample block read 274.
                const size_t inputs = static_cast<size_t>(taps - 1 + n + ConvolvePadding);
                std::vector<float> xa(inputs), xb(inputs);
                for (size_t i = 0; i < inputs; ++i) {
                    xa[i] = input(static_cast<int>(i));
                    xb[i] = -2 * input(static_cast<int>(i) + 3);
                }
                std::vector<float> outA(static_cast<size_t>(n + ConvolvePadding)), outB(outA.size());
                kernel.Run(table, xa.data(), xb.data(), n, outA.data(), outB.data());
                // Four channels in one pass give what two passes give.
                std::vector<float> xc(inputs), xd(inputs);
                for (size_t i = 0; i < inputs; ++i) {
                    xc[i] = 3 * input(static_cast<int>(i) + 7);
                    xd[i] = -input(static_cast<int>(i) + 11) / 4;
                }
                std::vector<float> outC(outA.size()), outD(outA.size());
                kernel.Run(table, xc.data(), xd.data(), n, outC.data(), outD.data());
                std::vector<std::vector<float>> four(4, std::vector<float>(outA.size()));
                const float* const xs[4] = {xa.data(), xb.data(), xc.data(), xd.data()};
                float* const outs[4] = {four[0].data(), four[1].data(), four[2].data(), four[3].data()};
                kernel.RunFour(table, xs, n, outs);
                // RunFour over channels a, b, c and d must equal two Run calls bit for bit.
                for (int j = 0; j < n; ++j) {
                    const size_t at = static_cast<size_t>(j);
                    ASSERT_EQ(four[0][at], outA[at]) << kernel.lanes << " lanes, " << taps << " taps, output " << j;
                    ASSERT_EQ(four[1][at], outB[at]) << kernel.lanes << " lanes, " << taps << " taps, output " << j;
                    ASSERT_EQ(four[2][at], outC[at]) << kernel.lanes << " lanes, " << taps << " taps, output " << j;
                    ASSERT_EQ(four[3][at], outD[at]) << kernel.lanes << " lanes, " << taps << " taps, output " << j;
                }
                // Output j is the dot product of the coefficients with inputs j..j + taps − 1,
                // computed in double. The tolerance is 1e-5 times one plus the sum of the absolute
                // B-channel products.
                for (int j = 0; j < n; ++j) {
                    double sumA = 0, sumB = 0, scale = 1;
                    for (int i = 0; i < taps; ++i) {
                        sumA += double(c[static_cast<size_t>(i)]) * xa[static_cast<size_t>(j + i)];
                        sumB += double(c[static_cast<size_t>(i)]) * xb[static_cast<size_t>(j + i)];
                        scale += std::abs(double(c[static_cast<size_t>(i)]) * xb[static_cast<size_t>(j + i)]);
                    }
                    ASSERT_NEAR(outA[static_cast<size_t>(j)], sumA, 1e-5 * scale)
                        << kernel.lanes << " lanes, " << taps << " taps, block " << n << ", output " << j;
                    ASSERT_NEAR(outB[static_cast<size_t>(j)], sumB, 1e-5 * scale)
                        << kernel.lanes << " lanes, " << taps << " taps, block " << n << ", output " << j;
                }
            }
        }
}

TEST(QuadratureMixer, PhasorFollowsTheSineOfThePhaseOverMinutes)
{
    // A one-tap unit filter passes the products through: sineOut is
    // sin(phase) * x truncated, for every sample of ten minutes: within a
    // few parts in 10^4 of the float phase, never drifting further.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("filters")));
    WriteFile(dir, "filters/122HZ_pentium200.fir", "NTaps=1\n1\n");
    QuadratureMixer mixer(122);
    QString path;
    ASSERT_EQ(mixer.LoadFilter(dir.path() + QStringLiteral("/"), 2, &path, nullptr), ComplexFir::LoadResult::Loaded);
    mixer.SetFrequency(1234.5f);
    float phase = 0;
    int32_t block[QuadratureMixer::BlockSize];
    for (int& v : block) v = 30000;
    // 600·5512 samples is ten minutes at 5512 per second, in blocks of 384. The reference phase is
    // kept in float with the same step and wrap and must equal the mixer's phase exactly after
    // every block. The outputs must stay within 10 of sin and cos times 30000.
    for (int done = 0; done < 600 * 5512; done += 384) {
        mixer.ProcessBlock(block, 384);
        for (int i = 0; i < 384; ++i) {
            ASSERT_NEAR(mixer.SineOuts()[i], std::sin(phase) * 30000.0f, 10) << done + i;
            ASSERT_NEAR(mixer.CosineOuts()[i], std::cos(phase) * 30000.0f, 10) << done + i;
            phase += mixer.PhaseStep();
            if (phase > QuadratureMixer::PhaseWrap) phase -= QuadratureMixer::PhaseWrap;
        }
        ASSERT_EQ(mixer.Phase(), phase);
    }
}

// Duplo's two mixers mixed in one loop give what each gives alone in
// blocks and in single steps: outputs and phases bit for bit, for block
// sizes that leave a tail of a few samples.
TEST(QuadratureMixer, TwoMixersTogetherGiveWhatEachGivesAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("filters")));
    std::string taps = "NTaps=11\n";
    // Eleven taps rising from 0.05 to 0.15.
    for (int i = 0; i < 11; ++i) taps += std::to_string(0.05 + 0.01 * i) + "\n";
    WriteFile(dir, "filters/122HZ_pentium200.fir", QByteArray::fromStdString(taps));
    const QString folder = dir.path() + QStringLiteral("/");
    QuadratureMixer together[] = {QuadratureMixer(122), QuadratureMixer(122)};
    QuadratureMixer blocks[] = {QuadratureMixer(122), QuadratureMixer(122)};
    QuadratureMixer singles[] = {QuadratureMixer(122), QuadratureMixer(122)};
    // The two frequencies lie 122.5 Hz apart.
    const float frequencies[] = {1238.75f, 1361.25f};
    for (int m = 0; m < 2; ++m)
        for (QuadratureMixer* mixer : {&together[m], &blocks[m], &singles[m]}) {
            QString path;
            ASSERT_EQ(mixer->LoadFilter(folder, 2, &path, nullptr), ComplexFir::LoadResult::Loaded);
            mixer->SetFrequency(frequencies[m]);
        }
    int n = 0;
    // Full, single and odd block sizes; 6 leaves a short tail after any paired work.
    for (int size : {384, 1, 3, 203, 512, 6}) {
        std::vector<int32_t> x(static_cast<size_t>(size));
        // Inputs run over −1000..1000, continuing across blocks through n.
        for (int32_t& v : x) v = (n++ * 7919 % 2001) - 1000;
        QuadratureMixer::ProcessBlocks(together[0], together[1], x.data(), size);
        for (int m = 0; m < 2; ++m) {
            blocks[m].ProcessBlock(x.data(), size);
            for (int i = 0; i < size; ++i) {
                singles[m].Process(x[static_cast<size_t>(i)]);
                ASSERT_EQ(together[m].SineOuts()[i], blocks[m].SineOuts()[i]) << m << ", " << size << ", " << i;
                ASSERT_EQ(together[m].CosineOuts()[i], blocks[m].CosineOuts()[i]) << m << ", " << size << ", " << i;
                ASSERT_EQ(together[m].Magnitudes()[i], blocks[m].Magnitudes()[i]) << m << ", " << size << ", " << i;
                // A single step's sineOut may differ from the block's by up to 2, while the phases
                // must match exactly.
                ASSERT_NEAR(singles[m].sineOut, blocks[m].SineOuts()[i], 2) << m << ", " << size << ", " << i;
            }
            ASSERT_EQ(together[m].Phase(), singles[m].Phase()) << m << ", " << size;
            ASSERT_EQ(blocks[m].Phase(), singles[m].Phase()) << m << ", " << size;
        }
    }
}

TEST(QuadratureMixer, MagnitudesAreTheRootRoundedDownAtEveryScale)
{
    // Against the root in double, in blocks of one scale each (the quick
    // root serves blocks whose outputs are all below 2^19): every small
    // pair, large whole roots, pairs next to the bound on either side, and
    // a block that mixes small outputs with saturated ones.
    auto expected = [](int32_t s, int32_t c) {
        // The reference is 8 times the root of s² + c² in double, truncated and capped at the
        // int32 maximum; for example, 3 and 4 give 40.
        const double m = 8.0 * std::sqrt(double(s) * s + double(c) * c);
        return static_cast<int32_t>(std::min(m, 2147483647.0));
    };
    auto check = [&](const std::vector<int32_t>& s, const std::vector<int32_t>& c, const char* what) {
        std::vector<int32_t> m(s.size());
        MeasureMagnitudes(s.data(), c.data(), static_cast<int>(s.size()), m.data());
        for (size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(m[i], expected(s[i], c[i])) << what << ": " << s[i] << ", " << c[i];
    };
    constexpr int32_t Bound = 1 << 19;
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    // Every s in −2048..2047 against every c in −64..63, in blocks of 4096 pairs.
    for (int32_t c = -64; c < 64; ++c) {
        std::vector<int32_t> s(4096), cs(4096, c);
        for (int32_t i = 0; i < 4096; ++i) s[static_cast<size_t>(i)] = i - 2048;
        check(s, cs, "small");
    }
    {
        // Exact roots, whose squares a float cannot hold.
        std::vector<int32_t> s, c;
        // Triples of (Bound − 1 − t, 0), (3t, 4t) with root 5t, and (−5t, 0); t stays below
        // Bound/5, so 5t stays below the bound.
        for (int32_t t = Bound / 5 - 2048; t < Bound / 5; ++t) {
            s.insert(s.end(), {Bound - 1 - t, 3 * t, -5 * t});
            c.insert(c.end(), {0, 4 * t, 0});
        }
        check(s, c, "whole roots");
    }
    // Pairs just under and just over 2^19, with varied partners, so the blocks straddle the bound.
    for (int32_t top : {Bound - 1, Bound + 1}) {
        std::vector<int32_t> s, c;
        for (int32_t d = 0; d < 4096; ++d) {
            s.push_back(top - d % 64);
            c.push_back(d % 3 == 0 ? -(top - d) : d * 97);
        }
        check(s, c, "near the bound");
    }
    // (−5, 12) gives 104 and (1000, −1000) gives 11313, while the extreme pairs exceed int32 and
    // must clamp to the maximum.
    check({3, Max, -5, Min, 0, 1000, Min}, {4, Max, 12, 0, 0, -1000, Min}, "mixed");
}

TEST(QuadratureMixer, FilterFileNames)
{
    // Speed 0, 1 and 2 add _486, _pentium100 and _pentium200 plus .fir; speed 3 adds nothing, not
    // even the extension. Bandwidth 100 gives an empty bandwidth part.
    const struct {
        int bandwidth, speed;
        const char* name;
    } cases[] = {{122, 2, "/p/filters/122HZ_pentium200.fir"},
                 {105, 0, "/p/filters/105HZ_486.fir"},
                 {1102, 1, "/p/filters/1102HZ_pentium100.fir"},
                 {100, 0, "/p/filters/_486.fir"},
                 {122, 3, "/p/filters/122HZ"}};
    for (const auto& c : cases)
        EXPECT_EQ(FilterFileName(QStringLiteral("/p/"), c.bandwidth, c.speed), QString::fromLatin1(c.name));
}

TEST(AgcStage, AttackReleaseAndClamping)
{
    AgcStage fresh;
    // A fresh stage spans the full 0..255, so outputs equal inputs; inputs past either end clamp
    // to 0 and 255 and leave the range full.
    for (int v : {0, 17, 128, 255}) EXPECT_EQ(fresh.Process(v), v);  // identity while the range is full

    AgcStage clamped;
    EXPECT_EQ(clamped.Process(-40), 0);
    EXPECT_EQ(clamped.Process(900), 255);
    EXPECT_EQ(clamped.low, 0);
    EXPECT_EQ(clamped.high, 255);

    AgcStage constant;
    // With a release of 1, a constant 100 collapses the range to at most 4 wide, and the output
    // falls below the middle.
    constant.release = 1;  // the range narrows at every input
    int out = 255;
    for (int i = 0; i < 400; ++i) out = constant.Process(100);
    EXPECT_LE(constant.high - constant.low, 4);
    EXPECT_LT(out, 128);

    // A weak signal between 100 and 120 is stretched toward full scale.
    AgcStage weak;
    weak.release = 1;
    // Alternating 100 and 120 leaves the range about those two values, so 120 maps above 200 and
    // 100 below 50.
    for (int i = 0; i < 400; ++i) weak.Process(i % 2 ? 100 : 120);
    EXPECT_GT(weak.Process(120), 200);
    EXPECT_LT(weak.Process(100), 50);
}

TEST(RcSmoother, AveragesOverItsLength)
{
    RcSmoother smoother;
    smoother.SetLength(4);
    // The mean of the last four inputs, starting from zeros: 100/4, 200/4, 300/4, then 100.
    const int rising[] = {25, 50, 75, 100, 100};
    for (int expected : rising) EXPECT_EQ(smoother.Process(100), expected);
    smoother.SetLength(3);
    // SetLength(3) starts the window empty, so the earlier 100s no longer count.
    EXPECT_EQ(smoother.Process(-5), -1);  // -5 / 3 truncates toward zero
    smoother.SetLength(0);                // taken as 1: no division by zero
    EXPECT_EQ(smoother.Length(), 1);
    EXPECT_EQ(smoother.Process(42), 42);
}

TEST(RcSmoother, MeansAreTheTruncatedQuotient)
{
    // The mean is taken without a division instruction: exact quotients,
    // one either side of them, and the ends of the range, for the lengths
    // the PSK smoothing uses and the extremes.
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    // For each length up to MaxLength: both int32 extremes, exact multiples and one either side of
    // them in both signs, and the largest multiple that fits.
    for (int length : {1, 2, 3, 7, 23, 53, 1000, RcSmoother::MaxLength}) {
        std::vector<int32_t> sums = {0, 1, -1, Max, Min, Max - 1, Min + 1, 255 * length, 255 * length - 1};
        for (int32_t k : {1, 2, 255, 9999, Max / length})
            for (int32_t d : {-1, 0, 1}) {
                sums.push_back(static_cast<int32_t>(int64_t{k} * length + d));
                sums.push_back(static_cast<int32_t>(-(int64_t{k} * length + d)));
            }
        for (int32_t sum : sums) {
            RcSmoother smoother;
            smoother.SetLength(length);
            // A fresh smoother's first output is the sum divided by the length, truncated toward
            // zero as in C++.
            EXPECT_EQ(smoother.Process(sum), sum / length) << sum << " / " << length;
            // The block path divides in vector code: the sum in every lane.
            RcSmoother block;
            block.SetLength(length);
            std::vector<int32_t> values(40, 0);
            values[0] = sum;
            block.ProcessBlock(values.data(), static_cast<int>(values.size()));
            // The lone sum stays in the window for length outputs, and the outputs after it are 0.
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(values[i], static_cast<int>(i) < length ? sum / length : 0)
                    << sum << " / " << length << ", " << i;
        }
    }
}

TEST(RcSmoother, BlocksGiveWhatSingleStepsGive)
{
    RcSmoother single, block;
    single.SetLength(53);
    block.SetLength(53);
    int n = 0;
    // Sizes on either side of the 53-sample window, and longer than it, continuing one sequence.
    for (int size : {1, 52, 53, 54, 300, 7, 106, 384}) {
        std::vector<int32_t> values(static_cast<size_t>(size));
        // Mostly 0 and 255, with extremes now and then that make the sum wrap.
        for (int32_t& v : values) {
            v = (n * 7919 % 3) ? 255 : 0;
            if (n % 41 == 0) v = std::numeric_limits<int32_t>::max();
            if (n % 67 == 0) v = std::numeric_limits<int32_t>::min();
            ++n;
        }
        std::vector<int32_t> expected;
        for (int32_t v : values) expected.push_back(single.Process(v));
        block.ProcessBlock(values.data(), size);
        // Even where the running sum wraps, blocks must match single steps exactly, so both paths
        // keep the same sum.
        ASSERT_EQ(values, expected) << "block of " << size;
    }
}

TEST(SpectrumAnalyzer, MagnitudesIndexAndScale)
{
    constexpr int N = 512;
    SpectrumAnalyzer a;
    // 500 and 8192 are refused, while 512 is taken, with 9 bits.
    EXPECT_FALSE(a.Resize(500));
    EXPECT_FALSE(a.Resize(8192));
    ASSERT_TRUE(a.Resize(N));
    EXPECT_EQ(a.Bits(), 9);
    // A complex exponential k bins up: |Z(k)| = amplitude * sum of the window = amplitude * N.
    const int k = 40;
    for (int n = 0; n < N; ++n) {
        const double phase = 2 * std::numbers::pi * k * n / N;
        a.Push(static_cast<float>(10 * std::cos(phase)), static_cast<float>(10 * std::sin(phase)));
    }
    EXPECT_FALSE(a.overload);
    a.ComputeSpectrum();
    // A tone 40 bins up lands at index N/2 − 40 = 216; its neighbour holds half, and the mirror at
    // N/2 + 40 stays near zero.
    EXPECT_NEAR(a.magnitudes[N / 2 - k], 10.0 * N, 1.0);
    EXPECT_NEAR(a.magnitudes[N / 2 - k - 1], 5.0 * N, 1.0);  // the window's neighbouring bin: half
    EXPECT_LT(a.magnitudes[N / 2 + k], 1.0);
    // A real tone appears above N/2 at its frequency, half the amplitude per side.
    for (int n = 0; n < N; ++n) a.Push(static_cast<float>(100 * std::cos(2 * std::numbers::pi * k * n / N)), 0);
    a.ComputeSpectrum();
    // The cosine splits into ±40 halves: 100/2 · 512 = 25600 at index 296.
    EXPECT_NEAR(a.magnitudes[N / 2 + k], 50.0 * N, 5.0);
    // After a resize the transform is of the new size.
    constexpr int M = N / 4;
    ASSERT_TRUE(a.Resize(M));
    for (int n = 0; n < M; ++n) a.Push(static_cast<float>(100 * std::cos(2 * std::numbers::pi * k * n / M)), 0);
    a.ComputeSpectrum();
    // At 128 points the same bin number lies at 64 + 40 = 104: 50 · 128 = 6400.
    EXPECT_NEAR(a.magnitudes[M / 2 + k], 50.0 * M, 5.0);
    a.Push(-127, 0);
    // A push of −127 sets overload, while the amplitude-10 pushes above did not.
    EXPECT_TRUE(a.overload);
}

TEST(SpectrumAnalyzer, PairsAndChosenBinsGiveWhatSinglePushesAndTheWholeSpectrumGive)
{
    // Pairs pushed in runs that cross the ring's end, against one by one;
    // then a few bins on either side of the middle, against the full spectrum.
    constexpr int N = 512;
    SpectrumAnalyzer single, pairs;
    ASSERT_TRUE(single.Resize(N));
    ASSERT_TRUE(pairs.Resize(N));
    std::vector<int32_t> re(700), im(700);
    for (size_t i = 0; i < re.size(); ++i) {
        re[i] = static_cast<int32_t>((i * 7919) % 201) - 100;
        im[i] = static_cast<int32_t>((i * 104729) % 181) - 90;
    }
    for (size_t i = 0; i < re.size(); ++i) single.Push(static_cast<float>(re[i]), static_cast<float>(im[i]));
    // 700 pairs in runs of 300 and 400 pass the end of the 512-sample ring.
    pairs.PushPairs(re.data(), im.data(), 300);
    pairs.PushPairs(re.data() + 300, im.data() + 300, 400);
    EXPECT_EQ(pairs.WritePos(), single.WritePos());
    EXPECT_FALSE(pairs.overload);
    single.ComputeSpectrum();
    // Presetting −1 shows which bins ComputeBins writes: only the 32 from 240 to 271, either side
    // of the middle at 256.
    pairs.magnitudes.fill(-1);
    pairs.ComputeBins(240, 32);
    for (int i = 0; i < N; ++i) {
        if (i >= 240 && i < 272)
            ASSERT_EQ(pairs.magnitudes[static_cast<size_t>(i)], single.magnitudes[static_cast<size_t>(i)]) << i;
        else
            ASSERT_EQ(pairs.magnitudes[static_cast<size_t>(i)], -1) << i;  // left as they were
    }
    const int32_t loud = 127;
    // One pair at 127 is enough to set overload.
    pairs.PushPairs(&loud, &loud, 1);
    EXPECT_TRUE(pairs.overload);
}

}  // namespace
}  // namespace vestra
