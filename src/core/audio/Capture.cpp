/*
 * Drives the capture half of SoundCard. StartReceive opens the input device and keeps
 * CaptureBufferCount buffers queued. Each filled buffer is replaced, passed to the optional tap
 * and to the receiver, then released. StopReceive only sets ReceiveStopping, so returning buffers
 * stop being replaced. The device closes once the queued count reaches zero. CaptureClosed then
 * clears the running state and starts transmitting if a switch was pending.
 */
#include "core/audio/SoundCard.h"

#include "core/audio/StreamingCommon.h"
#include "core/rx/Receiver.h"
#include "core/settings/Settings.h"

#include <algorithm>

namespace vestra {

namespace {

constexpr int CaptureBufferCount = 10;
// The receive chain takes blocks of at most 430 × 256 bytes.
constexpr int MinBlockLen = 1;
constexpr int MaxBlockLen = 430;

}  // namespace

void SoundCard::StartReceive()
{
    // captureOpen is checked as well, so a start while the device is still closing is ignored.
    if (ReceiveRunning || streaming.captureOpen) return;
    if (!OpenDevice(streaming.Capture(), settings.InSoundCard, streaming.CaptureEvents(),
                    QStringLiteral("There are no recording devices!\n")))
        return;
    streaming.captureOpen = true;
    streaming.captureClosing = false;
    ReceiveStopping = false;
    // Several buffers stay queued so the device always has one to fill while the receiver works on
    // another.
    for (int i = 0; i < CaptureBufferCount; ++i) QueueCaptureBuffer();
    if (!streaming.Capture().Start()) ShowAudioMessage(op, QStringLiteral("Error starting recording"));
}

void SoundCard::StopReceive()
{
    if (!ReceiveRunning) return;
    ReceiveStopping = true;
    // The device is reset, but it is closed only when the last queued buffer returns through
    // CaptureBufferFilled.
    streaming.Capture().Reset();
    // With no buffer out, no returned buffer would close the device.
    if (CaptureBuffersQueued == 0) streaming.CloseCapture();
}

void SoundCard::QueueCaptureBuffer()
{
    auto buffer = std::make_unique<WaveBuffer>();
    // The setting is clamped to 1..430 blocks of 256 bytes: 500 gives 110080 bytes, and 0 gives
    // 256. The buffer is filled with 128, which is silence in unsigned 8-bit audio.
    buffer->data.assign(std::clamp(settings.BlockLenMultipler, MinBlockLen, MaxBlockLen) * 256, 128);
    if (!streaming.Capture().Prepare(*buffer)) {
        ShowAudioMessage(op, QStringLiteral("Error preparing audio buffer"));
        return;
    }
    if (!streaming.Capture().Queue(std::move(buffer))) {
        ShowAudioMessage(op, QStringLiteral("Error sending audio buffer to the device"));
        return;
    }
    // The count rises only when the buffer really reached the device, so a failed queue cannot
    // hold the close back.
    ++CaptureBuffersQueued;
}

void SoundCard::CaptureOpened()
{
    ReceiveRunning = true;
    StateChanged();
}

void SoundCard::CaptureBufferFilled(WaveBufferPtr buffer)
{
    // The replacement is queued before processing, so the device is not left without buffers while
    // the receiver runs.
    if (!ReceiveStopping) QueueCaptureBuffer();
    // The byte count is bounded by the buffer size, so the tap and the receiver never read past
    // the data.
    const int count = std::clamp(buffer->bytesRecorded, 0, static_cast<int>(buffer->data.size()));
    if (streaming.receiveTap) streaming.receiveTap(buffer->data.data(), count, true);
    receiver.ProcessAudioBlock(buffer->data.data(), count, true);
    ReleaseBuffer(op, streaming.Capture(), std::move(buffer), QStringLiteral("Errore unprepare"), CaptureBuffersQueued);
    if (CaptureBuffersQueued == 0) streaming.CloseCapture();
}

void SoundCard::CaptureClosed()
{
    streaming.captureOpen = false;
    ReceiveRunning = false;
    StateChanged();
    // A pending receive-to-transmit switch waits for this close, so both directions never hold the
    // device at once.
    if (SwitchPending) StartTransmit();
    SwitchPending = false;
}

QString SoundCard::ListCaptureDevices()
{
    return ListDevices(streaming.Capture());
}

}  // namespace vestra
