/*
 * Reads an audio file or standard input block by block through libsndfile and turns it into
 * unsigned 8-bit mono samples at 11025 per second. Open checks the channel count and rate, decides
 * whether the file's own bytes can pass straight through, and creates a soxr converter only when
 * the rate differs. Next either copies raw bytes or reads float frames, reduces them to one signal
 * with MixToMono, resamples them and turns each into a byte. `ended` marks that the file has no
 * more frames and `flushed` that the converter has also given up what it held. Open must succeed
 * before Next is called.
 */
#include "cli/CaptureInput.h"

#include <QFile>

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace vestra::cli {

namespace {

// The rate of every block Next hands out; a file already at this rate needs no converter.
constexpr int CaptureRate = 11025;
// Frames per libsndfile read; it sizes `frames` and `mono`, so MixToMono never writes past `mono`.
constexpr size_t FramesPerRead = 4096;

// x * 128 + 128 rounded half away from zero and held to 0..255 (NaN gives
// 0), without a call per sample: held first, the value is never negative,
// and its part after the point is exact.
uint8_t ToCaptureByte(float x)
{
    float v = x * 128.0f + 128.0f;
    v = v > 0 ? v : 0;
    v = v < 255 ? v : 255;
    const auto whole = static_cast<int>(v);
    // Worked values: x = 0.5 gives v = 192.0 and byte 192; x = 1/256 gives 128.5, which rounds up
    // to 129; x = 1 gives 256, held to 255; x = -1 gives 0.
    return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Through plain pointers: a byte store may alias a vector's own pointers,
// which would keep the loop from running on whole vectors.
void ToCaptureBytes(const float* __restrict in, uint8_t* __restrict out, size_t count)
{
    for (size_t i = 0; i < count; ++i) out[i] = ToCaptureByte(in[i]);
}

}  // namespace

CaptureInput::~CaptureInput()
{
    // Both pointers stay null until Open sets them, so an input that was never opened frees
    // nothing.
    if (resampler) soxr_delete(resampler);
    if (file) sf_close(file);
}

std::optional<QString> CaptureInput::Open(const QString& name, ChannelChoice channelChoice)
{
    // Kept for the error messages of Next and for MixToMono's channel choice.
    path = name;
    choice = channelChoice;
    SF_INFO info = {};
    // libsndfile reads standard input for "-"; a pipe works for WAV.
    file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // Passing null to sf_strerror reports the error of the last failed open.
    if (!file) return QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    // The bound on the channel count also bounds the `frames` buffer, which is FramesPerRead times
    // the channel count.
    if (info.channels < 1 || info.channels > 64) return QStringLiteral("%1 holds no audio").arg(path);
    // A very low rate would be stretched thousands of times over.
    if (info.samplerate < LowestRate || info.samplerate > HighestRate)
        return QStringLiteral("%1 has a sample rate of %2 Hz; from %3 to %4 Hz can be decoded")
            .arg(path)
            .arg(info.samplerate)
            .arg(LowestRate)
            .arg(HighestRate);
    channels = info.channels;
    const int container = info.format & SF_FORMAT_TYPEMASK;
    // Only an 11025 Hz mono 8-bit unsigned WAV takes the raw path; a stereo, 16-bit or 8000 Hz
    // file goes through the float path.
    rawBytes = channels == 1 && info.samplerate == CaptureRate &&
               (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8 &&
               (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX);
    // One running power per channel, zeroed for this file; MixToMono adds to them block after
    // block.
    channelPower.assign(static_cast<size_t>(channels), 0.0);
    if (info.samplerate != CaptureRate) {
        soxr_error_t error = nullptr;
        // The converter takes one channel because the channels are reduced to one signal before it
        // is used.
        resampler = soxr_create(info.samplerate, CaptureRate, 1, &error, nullptr, nullptr, nullptr);
        if (error) return QStringLiteral("cannot convert the sample rate: %1").arg(QString::fromLatin1(error));
    }
    frames.resize(FramesPerRead * static_cast<size_t>(channels));
    mono.resize(FramesPerRead);
    return std::nullopt;
}

std::optional<QString> CaptureInput::Next(std::vector<uint8_t>& block)
{
    block.clear();
    // Raw path: there is no converter to flush, so `ended` and `flushed` are set together once a
    // read yields nothing.
    if (rawBytes && !flushed) {
        // The file's bytes are capture samples already: x * 128 + 128 of
        // the value libsndfile would make of each gives the byte back.
        block.resize(FramesPerRead);
        const sf_count_t read = sf_read_raw(file, block.data(), static_cast<sf_count_t>(block.size()));
        if (sf_error(file) != SF_ERR_NO_ERROR)
            return QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(sf_strerror(file)));
        // A negative count is taken as zero, which ends the input.
        block.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0)));
        ended = flushed = block.empty();
        return std::nullopt;
    }
    // Repeats because a converter call can give no output for a short input, as while it fills its
    // delay, so reading continues until a block holds samples or the flush is done.
    while (block.empty() && !flushed) {
        size_t count = 0;
        if (!ended) {
            const sf_count_t read = sf_readf_float(file, frames.data(), static_cast<sf_count_t>(FramesPerRead));
            if (sf_error(file) != SF_ERR_NO_ERROR)
                return QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(sf_strerror(file)));
            count = static_cast<size_t>(std::max<sf_count_t>(read, 0));
            // A read of zero frames is the end of the file; later passes skip reading and only
            // flush the converter.
            ended = count == 0;
        }
        // With a count of zero no samples are touched, and the pointer is only passed on.
        const float* samples = MixToMono(count);
        if (resampler) {
            // A null input flushes what the converter still holds.
            const size_t room = static_cast<size_t>(std::ceil(FramesPerRead * double(CaptureRate) / 2000)) + 64;
            resampled.resize(room);
            size_t produced = 0;
            const soxr_error_t error =
                soxr_process(resampler, ended ? nullptr : samples, count, nullptr, resampled.data(), room, &produced);
            if (error) return QStringLiteral("cannot convert the sample rate: %1").arg(QString::fromLatin1(error));
            // A flush call that yields nothing means the converter is empty, so the next call
            // returns an empty block.
            if (ended && produced == 0) flushed = true;
            count = produced;
            samples = resampled.data();
        } else if (ended) {
            // Without a converter nothing is held back, so the end of the file ends the output at
            // once.
            flushed = true;
        }
        block.resize(count);
        ToCaptureBytes(samples, block.data(), count);
    }
    return std::nullopt;
}

const float* CaptureInput::MixToMono(size_t count)
{
    const auto frame = [this](size_t i, int c) {
        return frames[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    };
    // A mono file's frames are already the signal; `mono` is not filled.
    if (channels == 1) return frames.data();
    if (choice == ChannelChoice::Left || choice == ChannelChoice::Right) {
        // Here the file has at least two channels, so Right, as channel 1, always exists.
        const int c = choice == ChannelChoice::Right ? 1 : 0;
        for (size_t i = 0; i < count; ++i) mono[i] = frame(i, c);
        return mono.data();
    }
    // Mix and Auto both make the mean of all channels and add to the powers, which count from the
    // start of the file and not only from this block.
    for (size_t i = 0; i < count; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            const double v = frame(i, c);
            channelPower[static_cast<size_t>(c)] += v * v;
            sum += v;
        }
        mono[i] = static_cast<float>(sum / channels);
        mixPower += double(mono[i]) * mono[i];
    }
    if (choice == ChannelChoice::Mix) return mono.data();
    const auto strongest = std::max_element(channelPower.begin(), channelPower.end());
    // Auto decides block by block on the totals so far. With right = -left the mean is 0, so
    // mixPower stays 0 and the stronger channel is taken; with two equal channels of power P the
    // mix also has power P, which is at least P/3, so the mix is kept.
    if (mixPower >= *strongest / 3) return mono.data();
    const int c = static_cast<int>(strongest - channelPower.begin());
    // Overwrites the mean with the stronger channel for this block only.
    for (size_t i = 0; i < count; ++i) mono[i] = frame(i, c);
    return mono.data();
}

}  // namespace vestra::cli
