#include "core/audio/SoundCard.h"

#include "core/audio/StreamingCommon.h"
#include "core/keying/Ptt.h"
#include "core/rx/Receiver.h"
#include "core/settings/Settings.h"
#include "core/terminal/ViewInterface.h"
#include "core/tx/TransmitSource.h"

#include <algorithm>

namespace vestra {

namespace {

constexpr int InitialPlaybackFills = 4;
constexpr int MaxSilentCharacters = 64;

}  // namespace

void SoundCard::StartTransmit()
{
    if (TransmitRunning || streaming.playbackOpen) return;
    if (!OpenDevice(streaming.Playback(), settings.OutSoundCard, streaming.PlaybackEvents(),
                    QStringLiteral("There are no output devices!\n")))
        return;
    streaming.playbackOpen = true;
    streaming.playbackClosing = false;
    streaming.StartWatchdog();
    TransmitStopping = false;
    // A refused buffer ends the transmission; the fills stop with it.
    streaming.playbackFaulted = false;
    for (int i = 0; i < InitialPlaybackFills && !streaming.playbackFaulted; ++i) FillPlaybackBuffer();
}

void SoundCard::StopTransmit()
{
    // Also while the device is still opening: its first buffers are queued
    // before the open notification sets TransmitRunning.
    if (!TransmitRunning && !streaming.playbackOpen) return;
    // The key goes first: whatever the device does with the reset, the
    // transmitter is released now.
    ReleaseTransmitter();
    TransmitStopping = true;
    streaming.Playback().Reset();
    if (PlaybackBuffersQueued == 0) streaming.ClosePlayback();
}

void SoundCard::ReleaseTransmitter()
{
    if (!streaming.transmitterKeyed || streaming.transmitterReleased) return;
    streaming.transmitterReleased = true;
    ptt.KeyOff();
}

void SoundCard::EndTransmissionOnFault()
{
    ReleaseTransmitter();
    streaming.playbackFaulted = true;
    SwitchPending = true;
    StopTransmit();
}

void SoundCard::FillPlaybackBuffer()
{
    std::vector<uint8_t> samples;
    // A character without audio is passed over: the device refuses an
    // empty buffer, and reporting it would stop the transmission.
    bool produced = source.ProduceTransmitBuffer(samples);
    for (int tries = 0; produced && samples.empty() && tries < MaxSilentCharacters; ++tries)
        produced = source.ProduceTransmitBuffer(samples);
    if (produced && samples.empty()) produced = false;
    if (!produced) {
        if (PlaybackBuffersQueued == 1) source.EndOfTransmission();
        return;
    }
    auto buffer = std::make_unique<WaveBuffer>();
    buffer->data = std::move(samples);
    const int length = static_cast<int>(buffer->data.size());
    if (!streaming.Playback().Prepare(*buffer)) {
        EndTransmissionOnFault();
        ShowAudioMessage(op, QStringLiteral("Error preparing audio buffer"));
        return;
    }
    if (!streaming.Playback().Queue(std::move(buffer))) {
        EndTransmissionOnFault();
        ShowAudioMessage(op, QStringLiteral("Error sending audio buffer to the device"));
        return;
    }
    streaming.longestPlaybackBuffer = std::max(streaming.longestPlaybackBuffer, length);
    ++PlaybackBuffersQueued;
}

void SoundCard::PlaybackOpened()
{
    // Nothing to send: close without keying the transmitter, and go back to
    // receiving as the end of a transmission does.
    if (PlaybackBuffersQueued == 0) {
        SwitchPending = true;
        streaming.ClosePlayback();
        return;
    }
    // Stopped while the device was opening: what is queued comes back
    // unkeyed.
    if (!TransmitStopping) {
        ptt.KeyOn();
        streaming.transmitterKeyed = true;
        streaming.transmitterReleased = false;
    }
    TransmitRunning = true;
    StateChanged();
}

void SoundCard::PlaybackBufferDone(WaveBufferPtr buffer)
{
    streaming.NotePlaybackProgress();
    if (!TransmitStopping) {
        FillPlaybackBuffer();
        if (PlaybackBuffersQueued < 3 && !streaming.playbackFaulted) FillPlaybackBuffer();
    }
    const int count = static_cast<int>(buffer->data.size());
    if (streaming.receiveTap) streaming.receiveTap(buffer->data.data(), count, false);
    receiver.ProcessAudioBlock(buffer->data.data(), count, false);
    if (!streaming.Playback().Unprepare(*buffer)) {
        EndTransmissionOnFault();
        ShowAudioMessage(op, QStringLiteral("Error unpreparing buffer"));
    }
    buffer.reset();
    --PlaybackBuffersQueued;
    StateChanged();
    if (PlaybackBuffersQueued == 0) streaming.ClosePlayback();
}

void SoundCard::PlaybackClosed()
{
    streaming.StopWatchdog();
    streaming.playbackOpen = false;
    if (!streaming.transmitterReleased) ptt.KeyOff();
    if (streaming.transmitterKeyed && settings.BeepPTT) view.Beep();
    streaming.transmitterKeyed = false;
    streaming.transmitterReleased = false;
    TransmitRunning = false;
    StateChanged();
    if (SwitchPending) StartReceive();
    SwitchPending = false;
}

void SoundCard::CheckTransmitWatchdog()
{
    if (!streaming.playbackOpen) {
        streaming.StopWatchdog();
        return;
    }
    if (streaming.monotonicMs() - streaming.lastPlaybackProgressMs < streaming.WatchdogBoundMs()) return;
    const bool wasKeyed = streaming.transmitterKeyed && !streaming.transmitterReleased;
    ReleaseTransmitter();
    if (streaming.transmitterKeyed && settings.BeepPTT) view.Beep();
    // The device is not waited for: it is dropped with its buffers and the
    // streaming state goes back to closed, as if it had closed.
    streaming.StopWatchdog();
    streaming.Playback().Abandon();
    streaming.playbackOpen = false;
    streaming.playbackClosing = false;
    streaming.transmitterKeyed = false;
    streaming.transmitterReleased = false;
    PlaybackBuffersQueued = 0;
    TransmitRunning = false;
    TransmitStopping = false;
    SwitchPending = false;
    StateChanged();
    if (wasKeyed) ShowAudioMessage(op, QStringLiteral("The sound card stopped playing; the transmitter was released."));
}

QString SoundCard::ListPlaybackDevices()
{
    return ListDevices(streaming.Playback());
}

void SoundCard::AudioDeviceFailed(bool capture, const QString& detail)
{
    // Returned buffers are not replaced; the device closes with the last.
    // The transmitter is released before the message, which waits for the
    // operator.
    if (capture) {
        ReceiveStopping = true;
        if (CaptureBuffersQueued == 0) streaming.CloseCapture();
    } else {
        ReleaseTransmitter();
        TransmitStopping = true;
        if (PlaybackBuffersQueued == 0) streaming.ClosePlayback();
    }
    ShowAudioMessage(op, QStringLiteral("The sound card stopped working: ") + detail);
}

}  // namespace vestra
