#pragma once

#include "core/audio/CaptureBacklog.h"
#include "core/audio/WaveDevice.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

typedef void PaStream;
struct PaStreamCallbackTimeInfo;

namespace vestra {

class FormatConverter;

// A capture or playback device over PortAudio. The terminal always sees
// unsigned 8-bit mono at 11025 per second; a device that does not take that
// format runs in its own and is converted here. The PortAudio callback only
// moves bytes between the device and the queued buffers (capture that finds
// none queued waits in a backlog for the next) and posts notifications; they
// reach the listener on the GUI thread, one at a time.
class PortAudioDevice : public WaveDevice {
public:
    enum class Direction { Capture, Playback };
    explicit PortAudioDevice(Direction direction);
    ~PortAudioDevice() override;
    PortAudioDevice(const PortAudioDevice&) = delete;
    PortAudioDevice& operator=(const PortAudioDevice&) = delete;

    int DeviceCount() override;
    QString DeviceName(int index) override;
    bool Open(int index, WaveListener* listener) override;
    bool Prepare(WaveBuffer& buffer) override;
    bool Queue(WaveBufferPtr buffer) override;
    bool Start() override;
    void Reset() override;
    bool Unprepare(WaveBuffer& buffer) override;
    void Close() override;
    void Abandon() override;
    void SetVolume(uint32_t volume) override { outputVolume = volume; }

    // Whether the open device runs in the terminal's own format.
    bool Converting() const { return converter != nullptr; }
    // Tests: open in the device's own format even when it takes ours.
    bool forceConversion = false;

    // Called on the GUI thread by the notification queue.
    WaveListener* Listener() const { return listener; }

    // One open stream as its callbacks see it. A stream that was closed or
    // abandoned is no longer live: its late callbacks touch no buffer.
    struct StreamContext {
        PortAudioDevice* device;
        std::atomic<bool> live{true};
    };
    struct CloseJob;

private:
    static int Callback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                        unsigned long flags, void* userData);
    static void Finished(void* userData);
    int PaIndex(int index);
    bool OpenStream(int paIndex, bool ownFormat);
    void Capture(const StreamContext& ctx, const void* input, unsigned long frames);
    void Playback(void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time);
    void StoreCaptured(const uint8_t* bytes, int count);
    void FillFromBacklog(WaveBuffer& buffer);
    // Hands a filled capture buffer at the front of the queue back.
    void ReturnFrontLocked();
    void TakeForPlayback(uint8_t* bytes, int count);
    void ReturnAllLocked();
    void DropAllLocked();
    // Stops and closes the stream on a thread of its own: a sound server
    // that stopped answering holds the abort for as long as it likes.
    // With `announce`, the closed notification is posted when the close is
    // done, or after a bounded wait, whichever comes first.
    void CloseAway(bool announce);

    Direction direction;
    WaveListener* listener = nullptr;
    PaStream* stream = nullptr;
    StreamContext* context = nullptr;  // of `stream`; freed once it is closed
    std::vector<std::shared_ptr<CloseJob>> closeJobs;
    std::unique_ptr<FormatConverter> converter;
    double deviceRate = 11025;
    int channels = 1;
    double fallbackLatency = 0;  // seconds, when the callback gives no output time

    std::mutex mutex;  // guards the buffers below
    std::deque<WaveBufferPtr> queued;
    int playPosition = 0;  // bytes of the front playback buffer already taken
    struct Pending {
        WaveBufferPtr buffer;
        double lastSample;  // index at 11025 per second of its last sample
    };
    std::deque<Pending> playing;   // taken whole, not yet out of the device
    double samplesTaken = 0;       // at 11025 per second, since the stream started
    bool failed = false;           // the stream stopped on its own; nothing more is taken
    std::vector<uint8_t> scratch;  // the capture callback's converted samples
    CaptureBacklog backlog;        // capture that found no queued buffer; empty while one is queued
    std::atomic<uint32_t> outputVolume{0xFFFFFFFFu};
};

}  // namespace vestra
