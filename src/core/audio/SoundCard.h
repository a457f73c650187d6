#pragma once

#include "core/audio/Streaming.h"

#include <QString>

#include <functional>

namespace vestra {

class OperatorInterface;
class Ptt;
class Receiver;
class TransmitSource;
class ViewInterface;
struct Settings;

// The streaming state machine: capture feeding the receiver, playback fed by
// the transmit source, the turnaround from one to the other, and the key that
// goes with playback. Every device notification lands here.
class SoundCard {
public:
    // Null devices stand for a machine without a sound card.
    SoundCard(Settings& settings, Receiver& receiver, TransmitSource& source, Ptt& ptt, ViewInterface& view,
              OperatorInterface& op, WaveDevice* capture, WaveDevice* playback);
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;

    bool ReceiveRunning = false;
    bool ReceiveStopping = false;
    bool TransmitRunning = false;
    bool TransmitStopping = false;
    bool SwitchPending = false;
    int CaptureBuffersQueued = 0;
    int PlaybackBuffersQueued = 0;
    Streaming streaming;

    // A direction opened, closed or a buffer went out: for the status bar.
    std::function<void()> onStateChanged;

    void StartReceive();
    void StopReceive();
    void StartTransmit();
    void StopTransmit();
    void QueueCaptureBuffer();
    void FillPlaybackBuffer();
    QString ListCaptureDevices();   // one name and CR LF per device
    QString ListPlaybackDevices();  // one name and CR LF per device
    // The six device notifications, and a device failing while open.
    void CaptureOpened();
    void CaptureBufferFilled(WaveBufferPtr buffer);
    void CaptureClosed();
    void PlaybackOpened();
    void PlaybackBufferDone(WaveBufferPtr buffer);
    void PlaybackClosed();
    void AudioDeviceFailed(bool capture, const QString& detail);
    // Lets the key go now, before anything is shown or waited for; the
    // device closes after.
    void ReleaseTransmitter();
    // A refused or unreleasable buffer: release, then turn round to receive.
    void EndTransmissionOnFault();
    // Playback open and no buffer back within the bound: release the key,
    // drop the device and report once.
    void CheckTransmitWatchdog();

private:
    void StateChanged();
    // Opens one direction's device; no device at all, or a refused open, is
    // reported and false returned.
    bool OpenDevice(WaveDevice& device, int index, WaveListener* events, const QString& noDevices);

    Settings& settings;
    Receiver& receiver;
    TransmitSource& source;
    Ptt& ptt;
    ViewInterface& view;
    OperatorInterface& op;
};

}  // namespace vestra
