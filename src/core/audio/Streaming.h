#pragma once

#include "core/audio/WaveDevice.h"
#include "core/tx/PlaybackVolume.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace vestra {

class SoundCard;

// Sound-card streaming: the capture and playback devices and the routing of
// their notifications to the sound card's handlers. The output volume that
// "$P<n>" sets goes to the playback device.
class Streaming : public PlaybackVolume {
public:
    // Null devices stand for a machine without a sound card.
    Streaming(SoundCard& sound, WaveDevice* capture, WaveDevice* playback);
    Streaming(const Streaming&) = delete;
    Streaming& operator=(const Streaming&) = delete;

    WaveDevice& Capture() { return *capture; }
    WaveDevice& Playback() { return *playback; }
    WaveListener* CaptureEvents() { return &captureEvents; }
    WaveListener* PlaybackEvents() { return &playbackEvents; }
    void SetPlaybackVolume(uint32_t volume) override { playback->SetVolume(volume); }

    // Sees every block handed to the receive chain, right before it is.
    std::function<void(const uint8_t* bytes, int count, bool fromCapture)> receiveTap;

    // A device is open from an accepted open to its closed notification;
    // it is asked to close once.
    bool captureOpen = false;
    bool captureClosing = false;
    bool playbackOpen = false;
    bool playbackClosing = false;
    void CloseCapture();
    void ClosePlayback();
    // The playback device was keyed when it opened; the key was let go
    // before the device closed (a stop or a fault).
    bool transmitterKeyed = false;
    bool transmitterReleased = false;
    // A refused buffer ended this transmission: no more fills are tried.
    bool playbackFaulted = false;

    // Transmit watchdog: while playback is open, a device that returns no
    // buffer for max(2 s, 4 x the longest buffer) is taken to have stopped.
    // The timer only calls the sound card's check; tests call it themselves
    // with their own time.
    std::function<qint64()> monotonicMs;
    qint64 lastPlaybackProgressMs = 0;
    int longestPlaybackBuffer = 0;  // bytes, since the device opened
    qint64 WatchdogBoundMs() const;
    void NotePlaybackProgress() { lastPlaybackProgressMs = monotonicMs(); }
    void StartWatchdog();
    void StopWatchdog() { watchdog.stop(); }

private:
    class Events : public WaveListener {
    public:
        Events(SoundCard& sound, bool capture) : sound(sound), capture(capture) {}
        void WaveOpened() override;
        void WaveBufferReturned(WaveBufferPtr buffer) override;
        void WaveClosed() override;
        void WaveFailed(const QString& detail) override;

    private:
        SoundCard& sound;
        bool capture;
    };

    QElapsedTimer sinceStart;
    QTimer watchdog;
    NoWaveDevice noDevice;
    WaveDevice* capture;
    WaveDevice* playback;
    Events captureEvents;
    Events playbackEvents;
};

}  // namespace vestra
