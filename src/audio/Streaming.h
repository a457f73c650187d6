#pragma once

#include "audio/WaveDevice.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vestra {

class Terminal;

// Where transmit audio comes from. The terminal's transmit chain by default;
// tests put a stand-in here.
class TransmitSource {
public:
    virtual ~TransmitSource() = default;
    // One buffer of the next character; false when there is nothing to send.
    virtual bool Produce(std::vector<uint8_t>& samples) = 0;
    // Nothing to send and only the last buffer queued.
    virtual void EndOfTransmission() = 0;
};

// Sound-card streaming: the capture and playback devices and the routing of
// their notifications to the terminal's handlers.
class Streaming {
public:
    // Null devices stand for a machine without a sound card.
    Streaming(Terminal& terminal, WaveDevice* capture, WaveDevice* playback);
    Streaming(const Streaming&) = delete;
    Streaming& operator=(const Streaming&) = delete;

    WaveDevice& Capture() { return *capture; }
    WaveDevice& Playback() { return *playback; }
    WaveListener* CaptureEvents() { return &captureEvents; }
    WaveListener* PlaybackEvents() { return &playbackEvents; }

    // Null: the terminal's own transmit chain.
    TransmitSource* transmitSource = nullptr;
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
    // The playback device was keyed when it opened.
    bool transmitterKeyed = false;

private:
    class Events : public WaveListener {
    public:
        Events(Terminal& terminal, bool capture) : terminal(terminal), capture(capture) {}
        void WaveOpened() override;
        void WaveBufferReturned(WaveBufferPtr buffer) override;
        void WaveClosed() override;
        void WaveFailed(const QString& detail) override;

    private:
        Terminal& terminal;
        bool capture;
    };

    NoWaveDevice noDevice;
    WaveDevice* capture;
    WaveDevice* playback;
    Events captureEvents;
    Events playbackEvents;
};

}  // namespace vestra
