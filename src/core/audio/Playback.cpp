#include "core/audio/SoundDeviceHint.h"
#include "core/terminal/Terminal.h"
#include "core/audio/StreamingCommon.h"

namespace vestra {

namespace {

constexpr int InitialPlaybackFills = 4;

}  // namespace

void Terminal::StartTransmit()
{
    if (TransmitRunning || streaming.playbackOpen) return;
    if (streaming.Playback().DeviceCount() < 1) {
        ShowAudioMessage(Operator(), QStringLiteral("There are no output devices!\n") + NoSoundDevicesHint());
        return;
    }
    if (!streaming.Playback().Open(settings.OutSoundCard, streaming.PlaybackEvents())) {
        ShowAudioMessage(Operator(), QStringLiteral("Can't open audio device"));
        return;
    }
    streaming.playbackOpen = true;
    streaming.playbackClosing = false;
    TransmitStopping = false;
    for (int i = 0; i < InitialPlaybackFills; ++i) FillPlaybackBuffer();
}

void Terminal::StopTransmit()
{
    if (!TransmitRunning) return;
    TransmitStopping = true;
    streaming.Playback().Reset();
    if (PlaybackBuffersQueued == 0) streaming.ClosePlayback();
}

void Terminal::FillPlaybackBuffer()
{
    std::vector<uint8_t> samples;
    if (!ProduceTransmitBuffer(samples)) {
        if (PlaybackBuffersQueued == 1) EndOfTransmission();
        return;
    }
    auto buffer = std::make_unique<WaveBuffer>();
    buffer->data = std::move(samples);
    if (!streaming.Playback().Prepare(*buffer)) {
        ShowAudioMessage(Operator(), QStringLiteral("Error preparing audio buffer"));
        return;
    }
    if (!streaming.Playback().Queue(std::move(buffer))) {
        ShowAudioMessage(Operator(), QStringLiteral("Error sending audio buffer to the device"));
        return;
    }
    ++PlaybackBuffersQueued;
}

void Terminal::PlaybackOpened()
{
    // Nothing to send: close without keying the transmitter, and go back to
    // receiving as the end of a transmission does.
    if (PlaybackBuffersQueued == 0) {
        SwitchPending = true;
        streaming.ClosePlayback();
        return;
    }
    ptt.KeyOn();
    streaming.transmitterKeyed = true;
    TransmitRunning = true;
    RefreshStatus();
}

void Terminal::PlaybackBufferDone(WaveBufferPtr buffer)
{
    if (!TransmitStopping) {
        FillPlaybackBuffer();
        if (PlaybackBuffersQueued < 3) FillPlaybackBuffer();
    }
    const int count = static_cast<int>(buffer->data.size());
    if (streaming.receiveTap) streaming.receiveTap(buffer->data.data(), count, false);
    ProcessAudioBlock(buffer->data.data(), count, false);
    ReleaseBuffer(Operator(), streaming.Playback(), std::move(buffer), QStringLiteral("Error unpreparing buffer"),
                  PlaybackBuffersQueued);
    RefreshStatus();
    if (PlaybackBuffersQueued == 0) streaming.ClosePlayback();
}

void Terminal::PlaybackClosed()
{
    streaming.playbackOpen = false;
    ptt.KeyOff();
    if (streaming.transmitterKeyed && settings.BeepPTT) View().Beep();
    streaming.transmitterKeyed = false;
    TransmitRunning = false;
    RefreshStatus();
    if (SwitchPending) StartReceive();
    SwitchPending = false;
}

QString Terminal::ListPlaybackDevices()
{
    return ListDevices(streaming.Playback());
}

void Terminal::AudioDeviceFailed(bool capture, const QString& detail)
{
    ShowAudioMessage(Operator(), QStringLiteral("The sound card stopped working: ") + detail);
    // Returned buffers are not replaced; the device closes with the last.
    if (capture) {
        ReceiveStopping = true;
        if (CaptureBuffersQueued == 0) streaming.CloseCapture();
    } else {
        TransmitStopping = true;
        if (PlaybackBuffersQueued == 0) streaming.ClosePlayback();
    }
}

void Terminal::SetupPtt()
{
    ptt.SetPort(settings.PTTPort);
    ptt.LaunchKeyingProgram();
    ptt.OpenPort();
}

}  // namespace vestra
