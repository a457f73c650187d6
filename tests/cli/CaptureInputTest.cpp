#include "cli/CaptureInput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

namespace {

using vestra::cli::CaptureInput;

// Every byte value once, written as `format` with each frame's channels
// equal: whichever way the file is read, the capture bytes come back.
TEST(CaptureInput, GivesEveryCaptureByteBackFromFilesAtTheCaptureRate)
{
    const struct {
        const char* name;
        int format;
        int channels;
    } cases[] = {
        {"8-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},
        {"8-bit stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2},
        {"float mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
        {"16-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
    };
    constexpr int Repeats = 40;  // longer than one block of the reader
    std::vector<uint8_t> expected;
    for (int r = 0; r < Repeats; ++r)
        for (int b = 0; b < 256; ++b) expected.push_back(static_cast<uint8_t>(b));
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".wav"));
        // Whole multiples of 256 convert to and from every format exactly.
        std::vector<short> samples;
        for (const uint8_t b : expected)
            for (int ch = 0; ch < c.channels; ++ch) samples.push_back(static_cast<short>((b - 128) * 256));
        SF_INFO info = {};
        info.samplerate = 11025;
        info.channels = c.channels;
        info.format = c.format;
        SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        sf_command(f, SFC_SET_SCALE_INT_FLOAT_WRITE, nullptr, SF_TRUE);  // a float file holds 1/32768 a step
        sf_writef_short(f, samples.data(), static_cast<sf_count_t>(expected.size()));
        sf_close(f);

        CaptureInput input;
        ASSERT_EQ(input.Open(path), std::nullopt);
        std::vector<uint8_t> read;
        std::vector<uint8_t> block;
        do {
            ASSERT_EQ(input.Next(block), std::nullopt);
            read.insert(read.end(), block.begin(), block.end());
        } while (!block.empty());
        EXPECT_EQ(read, expected);
    }
}

}  // namespace
