#include "core/audio/Streaming.h"

#include "core/terminal/Terminal.h"

namespace vestra {

Streaming::Streaming(Terminal& terminal, WaveDevice* capture, WaveDevice* playback)
    : capture(capture ? capture : &noDevice),
      playback(playback ? playback : &noDevice),
      captureEvents(terminal, true),
      playbackEvents(terminal, false)
{
}

void Streaming::CloseCapture()
{
    if (!captureOpen || captureClosing) return;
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
        terminal.CaptureOpened();
    else
        terminal.PlaybackOpened();
}

void Streaming::Events::WaveBufferReturned(WaveBufferPtr buffer)
{
    if (capture)
        terminal.CaptureBufferFilled(std::move(buffer));
    else
        terminal.PlaybackBufferDone(std::move(buffer));
}

void Streaming::Events::WaveClosed()
{
    if (capture)
        terminal.CaptureClosed();
    else
        terminal.PlaybackClosed();
}

void Streaming::Events::WaveFailed(const QString& detail)
{
    terminal.AudioDeviceFailed(capture, detail);
}

}  // namespace vestra
