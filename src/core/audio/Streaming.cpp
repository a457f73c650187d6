/*
 * Routes each device's notifications to the matching sound card handler, stands a device that
 * refuses everything in for an absent one, and runs the transmit watchdog. A timer asks the sound
 * card to check every 250 ms, against a bound that grows with the longest playback buffer since
 * StartWatchdog.
 */
#include "core/audio/Streaming.h"

#include "core/audio/SoundCard.h"

#include <algorithm>

namespace vestra {

namespace {

constexpr qint64 WatchdogFloorMs = 2000;
constexpr int WatchdogBuffers = 4;
constexpr int WatchdogPollMs = 250;
constexpr int SampleRate = 11025;

}  // namespace

Streaming::Streaming(SoundCard& sound, WaveDevice* capture, WaveDevice* playback)
    : capture(capture ? capture : &noDevice),
      playback(playback ? playback : &noDevice),
      captureEvents(sound, true),
      playbackEvents(sound, false)
{
    sinceStart.start();
    // The default clock counts from construction; tests replace it with their own time.
    monotonicMs = [this] { return sinceStart.elapsed(); };
    watchdog.setInterval(WatchdogPollMs);
    QObject::connect(&watchdog, &QTimer::timeout, [&sound] { sound.CheckTransmitWatchdog(); });
}

qint64 Streaming::WatchdogBoundMs() const
{
    // For example, a 11025-byte buffer gives 4 × 1000 × 11025 / 11025 = 4000 ms, while a 2205-byte
    // one gives 800 ms and the 2000 ms floor applies.
    return std::max(WatchdogFloorMs, WatchdogBuffers * 1000LL * longestPlaybackBuffer / SampleRate);
}

void Streaming::StartWatchdog()
{
    longestPlaybackBuffer = 0;
    // Progress is stamped as now, so a time left by an earlier transmission is not counted.
    NotePlaybackProgress();
    watchdog.start();
}

void Streaming::CloseCapture()
{
    if (!captureOpen || captureClosing) return;
    // Set before Close so that a second call returns early.
    captureClosing = true;
    capture->Close();
}

void Streaming::ClosePlayback()
{
    if (!playbackOpen || playbackClosing) return;
    playbackClosing = true;
    playback->Close();
}

void Streaming::Events::WaveOpened()
{
    if (capture)
        sound.CaptureOpened();
    else
        sound.PlaybackOpened();
}

void Streaming::Events::WaveBufferReturned(WaveBufferPtr buffer)
{
    if (capture)
        sound.CaptureBufferFilled(std::move(buffer));
    else
        sound.PlaybackBufferDone(std::move(buffer));
}

void Streaming::Events::WaveClosed()
{
    if (capture)
        sound.CaptureClosed();
    else
        sound.PlaybackClosed();
}

void Streaming::Events::WaveFailed(const QString& detail)
{
    sound.AudioDeviceFailed(capture, detail);
}

}  // namespace vestra
