#include "core/audio/PortAudioDevice.h"
#include "core/audio/QuietAudioBackends.h"

#include "core/audio/FormatConverter.h"
#include "core/audio/PlaybackGain.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <portaudio.h>

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace vestra {

namespace {

constexpr double TerminalRate = 11025;
constexpr double MinLatency = 0.25;  // seconds
constexpr double CapturePieceSeconds = 0.2;
// Capture held while the GUI thread hands back no buffer: ten pieces.
constexpr double BacklogSeconds = 2;

// A close that the device does not finish within this is announced anyway.
constexpr int CloseBoundMs = 1500;
// At exit, how long to wait for closes still running before leaving them.
constexpr int ExitWaitMs = 1000;

// PortAudio is set up with the first device and shut down with the last.
int portAudioUsers = 0;
// Streams being closed on their own threads; PortAudio is not shut down
// under them.
std::atomic<int> closesInFlight{0};

// Notifications of every device, posted from any thread and handed to the
// listeners on the GUI thread one at a time: a handler that waits in a
// message box does not see the next notification before it returns.
class NotificationQueue : public QObject {
public:
    enum class Kind { Opened, Buffer, Closed, Failed };
    struct Note {
        PortAudioDevice* device;
        Kind kind;
        WaveBufferPtr buffer;
        QString detail;
    };

    static NotificationQueue& Instance()
    {
        static auto* queue = new NotificationQueue(QCoreApplication::instance());
        return *queue;
    }

    // Callers hold no lock of a device that the GUI thread might wait for.
    void Post(Note note)
    {
        std::lock_guard lock(mutex);
        notes.push_back(std::move(note));
        if (!scheduled) {
            scheduled = true;
            QMetaObject::invokeMethod(
                this, [this] { Drain(); }, Qt::QueuedConnection);
        }
    }

    void Forget(PortAudioDevice* device)
    {
        std::lock_guard lock(mutex);
        std::erase_if(notes, [device](const Note& n) { return n.device == device; });
    }

private:
    using QObject::QObject;

    void Drain()
    {
        if (delivering) return;  // the outer delivery carries on once its handler returns
        delivering = true;
        for (;;) {
            Note note;
            {
                std::lock_guard lock(mutex);
                scheduled = false;
                if (notes.empty()) break;
                note = std::move(notes.front());
                notes.pop_front();
            }
            WaveListener* listener = note.device->Listener();
            if (!listener) continue;
            switch (note.kind) {
                case Kind::Opened:
                    listener->WaveOpened();
                    break;
                case Kind::Buffer:
                    listener->WaveBufferReturned(std::move(note.buffer));
                    break;
                case Kind::Closed:
                    listener->WaveClosed();
                    break;
                case Kind::Failed:
                    listener->WaveFailed(note.detail);
                    break;
            }
        }
        delivering = false;
    }

    std::mutex mutex;
    std::deque<Note> notes;
    bool scheduled = false;
    bool delivering = false;
};

using Kind = NotificationQueue::Kind;

}  // namespace

PortAudioDevice::PortAudioDevice(Direction direction)
    : direction(direction),
      backlog(direction == Direction::Capture ? static_cast<int>(BacklogSeconds * TerminalRate) : 0)
{
    NotificationQueue::Instance();
    if (portAudioUsers++ == 0) {
        QuietAudioBackends();
        Pa_Initialize();
    }
}

struct PortAudioDevice::CloseJob {
    std::mutex mutex;
    PortAudioDevice* device;  // null once the device is gone
    bool announced;
};

PortAudioDevice::~PortAudioDevice()
{
    if (stream) {
        // A stream still open is dropped, not closed: its finish must not be
        // reported for a device that is gone (nor reach the next device that
        // happens to take this one's place).
        {
            std::lock_guard lock(mutex);
            context->live = false;
            DropAllLocked();
        }
        CloseAway(false);
    }
    for (const auto& job : closeJobs) {
        std::lock_guard lock(job->mutex);
        job->device = nullptr;
    }
    NotificationQueue::Instance().Forget(this);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ExitWaitMs);
    while (closesInFlight > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A stream whose close never returned is left to the process's end.
    if (--portAudioUsers == 0 && closesInFlight == 0) Pa_Terminate();
}

int PortAudioDevice::PaIndex(int index)
{
    if (index == -1) return direction == Direction::Capture ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    int seen = 0;
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        const int ch = direction == Direction::Capture ? info->maxInputChannels : info->maxOutputChannels;
        if (ch > 0 && seen++ == index) return i;
    }
    return paNoDevice;
}

int PortAudioDevice::DeviceCount()
{
    int count = 0;
    while (PaIndex(count) != paNoDevice) ++count;
    return count;
}

QString PortAudioDevice::DeviceName(int index)
{
    const PaDeviceIndex i = PaIndex(index);
    return i == paNoDevice || i < 0 ? QString() : QString::fromUtf8(Pa_GetDeviceInfo(i)->name);
}

bool PortAudioDevice::OpenStream(int paIndex, bool ownFormat)
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(paIndex);
    const bool capture = direction == Direction::Capture;
    PaStreamParameters p{};
    p.device = paIndex;
    // Generous latency: a late callback on a busy machine would put gaps
    // into the transmission. Hell text tolerates the delay.
    p.suggestedLatency = std::max(MinLatency, capture ? info->defaultHighInputLatency : info->defaultHighOutputLatency);
    double rate = TerminalRate;
    p.channelCount = 1;
    p.sampleFormat = paUInt8;
    if (ownFormat) {
        rate = info->defaultSampleRate;
        p.sampleFormat = paInt16;
        const PaStreamParameters* in = capture ? &p : nullptr;
        const PaStreamParameters* out = capture ? nullptr : &p;
        if (Pa_IsFormatSupported(in, out, rate) != paFormatIsSupported)
            p.channelCount = capture ? info->maxInputChannels : info->maxOutputChannels;
    }
    const PaStreamParameters* in = capture ? &p : nullptr;
    const PaStreamParameters* out = capture ? nullptr : &p;
    if (Pa_IsFormatSupported(in, out, rate) != paFormatIsSupported) return false;
    auto* ctx = new StreamContext{this};
    // Capture is taken in pieces of a fifth of a second: each piece wakes
    // the sound server's client thread, this callback and the GUI thread
    // once, so fewer pieces cost less. A piece may outrun the buffers queued
    // (ten of the smallest hold 0.23 s) while the GUI thread is slow to hand
    // them back; what finds no buffer waits in the backlog, which holds ten
    // pieces, and goes into the next buffers queued.
    const unsigned long frames =
        capture ? static_cast<unsigned long>(rate * CapturePieceSeconds) : paFramesPerBufferUnspecified;
    if (Pa_OpenStream(&stream, in, out, rate, frames, paClipOff, &PortAudioDevice::Callback, ctx) != paNoError) {
        delete ctx;
        stream = nullptr;
        return false;
    }
    context = ctx;
    deviceRate = rate;
    channels = p.channelCount;
    converter = ownFormat ? std::make_unique<FormatConverter>(rate, channels, capture) : nullptr;
    const PaStreamInfo* streamInfo = Pa_GetStreamInfo(stream);
    fallbackLatency = streamInfo ? streamInfo->outputLatency : 0;
    return true;
}

bool PortAudioDevice::Open(int index, WaveListener* l)
{
    if (stream) return false;
    const int paIndex = PaIndex(index);
    if (paIndex < 0) return false;
    if ((forceConversion || !OpenStream(paIndex, false)) && !OpenStream(paIndex, true)) return false;
    {
        std::lock_guard lock(mutex);
        playPosition = 0;
        samplesTaken = 0;
        failed = false;
        backlog.Clear();
    }
    listener = l;
    Pa_SetStreamFinishedCallback(stream, &PortAudioDevice::Finished);
    // Playback runs from the open on and plays silence while nothing is queued.
    if (direction == Direction::Playback && Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        delete context;
        context = nullptr;
        stream = nullptr;
        return false;
    }
    NotificationQueue::Instance().Post({this, Kind::Opened, nullptr, {}});
    return true;
}

bool PortAudioDevice::Prepare(WaveBuffer& buffer)
{
    if (!stream || buffer.data.empty()) return false;
    buffer.prepared = true;
    return true;
}

bool PortAudioDevice::Queue(WaveBufferPtr buffer)
{
    if (!stream || !buffer->prepared) return false;
    // Checked under the lock that the failure handler takes: a buffer let in
    // after it has handed everything back would never return, and the
    // device would never close.
    std::lock_guard lock(mutex);
    if (failed) return false;
    buffer->queued = true;
    buffer->bytesRecorded = 0;
    queued.push_back(std::move(buffer));
    // The backlog only holds samples while no buffer is queued, so this
    // buffer is the only one and the held samples go in before any newer.
    if (direction == Direction::Capture && backlog.Size() > 0) FillFromBacklog(*queued.front());
    return true;
}

void PortAudioDevice::FillFromBacklog(WaveBuffer& buffer)
{
    buffer.bytesRecorded += backlog.Take(buffer.data.data() + buffer.bytesRecorded,
                                         static_cast<int>(buffer.data.size()) - buffer.bytesRecorded);
    if (buffer.bytesRecorded == static_cast<int>(buffer.data.size())) ReturnFrontLocked();
}

bool PortAudioDevice::Start()
{
    if (!stream) return false;
    if (direction == Direction::Playback || Pa_IsStreamActive(stream) == 1) return true;
    return Pa_StartStream(stream) == paNoError;
}

void PortAudioDevice::ReturnAllLocked()
{
    for (Pending& p : playing) {
        p.buffer->queued = false;
        NotificationQueue::Instance().Post({this, Kind::Buffer, std::move(p.buffer), {}});
    }
    playing.clear();
    for (WaveBufferPtr& b : queued) {
        b->queued = false;
        NotificationQueue::Instance().Post({this, Kind::Buffer, std::move(b), {}});
    }
    queued.clear();
    playPosition = 0;
    // While capture is held no buffer is queued, so a stop, a close or a
    // failure has nowhere to hand it: it is dropped.
    backlog.Clear();
}

void PortAudioDevice::Reset()
{
    std::lock_guard lock(mutex);
    ReturnAllLocked();
}

bool PortAudioDevice::Unprepare(WaveBuffer& buffer)
{
    if (buffer.queued) return false;
    buffer.prepared = false;
    return true;
}

void PortAudioDevice::DropAllLocked()
{
    playing.clear();
    queued.clear();
    playPosition = 0;
    backlog.Clear();
}

void PortAudioDevice::CloseAway(bool announce)
{
    PaStream* s = stream;
    StreamContext* ctx = context;
    stream = nullptr;
    context = nullptr;
    auto job = std::make_shared<CloseJob>();
    job->device = this;
    job->announced = !announce;
    std::erase_if(closeJobs, [](const std::shared_ptr<CloseJob>& j) {
        std::lock_guard lock(j->mutex);
        return j->announced;
    });
    closeJobs.push_back(job);
    const auto announceOnce = [job] {
        std::lock_guard lock(job->mutex);
        if (job->announced || !job->device) return;
        job->announced = true;
        NotificationQueue::Instance().Post({job->device, Kind::Closed, nullptr, {}});
    };
    ++closesInFlight;
    std::thread([s, ctx, announceOnce] {
        Pa_AbortStream(s);
        Pa_CloseStream(s);
        delete ctx;  // no callback of the stream runs any more
        announceOnce();
        --closesInFlight;
    }).detach();
    if (announce) QTimer::singleShot(CloseBoundMs, &NotificationQueue::Instance(), announceOnce);
}

void PortAudioDevice::Close()
{
    if (!stream) return;
    {
        std::lock_guard lock(mutex);
        context->live = false;
        ReturnAllLocked();
    }
    CloseAway(true);
}

void PortAudioDevice::Abandon()
{
    NotificationQueue::Instance().Forget(this);
    if (!stream) return;
    {
        std::lock_guard lock(mutex);
        context->live = false;
        DropAllLocked();
    }
    CloseAway(false);
}

void PortAudioDevice::Finished(void* userData)
{
    auto* ctx = static_cast<StreamContext*>(userData);
    // A stream closed or dropped may outlive its device: look no further.
    if (!ctx->live) return;
    PortAudioDevice* me = ctx->device;
    std::lock_guard lock(me->mutex);
    if (!ctx->live || me->failed) return;
    me->failed = true;
    NotificationQueue::Instance().Post(
        {me, Kind::Failed, nullptr, QStringLiteral("the device stopped while it was in use")});
    me->ReturnAllLocked();
}

int PortAudioDevice::Callback(const void* input, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo* time, unsigned long, void* userData)
{
    auto* ctx = static_cast<StreamContext*>(userData);
    PortAudioDevice* me = ctx->device;
    if (!ctx->live) return paAbort;  // closed or abandoned: nothing more to move
    if (me->direction == Direction::Capture)
        me->Capture(*ctx, input, frames);
    else
        me->Playback(output, frames, time);
    return paContinue;
}

void PortAudioDevice::Capture(const StreamContext& ctx, const void* input, unsigned long frames)
{
    if (!input) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(input);
    int count = static_cast<int>(frames);
    if (converter) {
        // The converter and its output are the callback's own: resampled
        // before the lock is taken, so the GUI thread never waits for it.
        scratch.clear();
        converter->FromDevice(static_cast<const int16_t*>(input), count, scratch);
        bytes = scratch.data();
        count = static_cast<int>(scratch.size());
    }
    std::lock_guard lock(mutex);
    // Checked under the lock: a callback already running when the stream was
    // closed must not leave its samples in the backlog for the next open.
    if (!ctx.live || failed) return;
    StoreCaptured(bytes, count);
}

// Fills the queued capture buffers in order; what finds no buffer waits in
// the backlog (empty whenever a buffer is queued, so the order holds).
void PortAudioDevice::StoreCaptured(const uint8_t* bytes, int count)
{
    while (count > 0 && !queued.empty()) {
        WaveBuffer& b = *queued.front();
        const int n = std::min(count, static_cast<int>(b.data.size()) - b.bytesRecorded);
        std::memcpy(b.data.data() + b.bytesRecorded, bytes, n);
        b.bytesRecorded += n;
        bytes += n;
        count -= n;
        if (b.bytesRecorded == static_cast<int>(b.data.size())) ReturnFrontLocked();
    }
    backlog.Append(bytes, count);
}

void PortAudioDevice::ReturnFrontLocked()
{
    queued.front()->queued = false;
    NotificationQueue::Instance().Post({this, Kind::Buffer, std::move(queued.front()), {}});
    queued.pop_front();
}

// Takes the next playback samples; a buffer taken whole waits in `playing`
// until its last sample has left the device.
void PortAudioDevice::TakeForPlayback(uint8_t* bytes, int count)
{
    while (count > 0) {
        if (queued.empty()) {
            std::memset(bytes, 128, count);
            samplesTaken += count;
            return;
        }
        WaveBuffer& b = *queued.front();
        const int n = std::min(count, static_cast<int>(b.data.size()) - playPosition);
        std::memcpy(bytes, b.data.data() + playPosition, n);
        ApplyPlaybackVolume(bytes, n, outputVolume.load(std::memory_order_relaxed));
        playPosition += n;
        bytes += n;
        count -= n;
        samplesTaken += n;
        if (playPosition == static_cast<int>(b.data.size())) {
            playing.push_back({std::move(queued.front()), samplesTaken - 1});
            queued.pop_front();
            playPosition = 0;
        }
    }
}

void PortAudioDevice::Playback(void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time)
{
    std::lock_guard lock(mutex);
    const double takenBefore = samplesTaken;
    double delay = 0;  // terminal samples
    if (!converter) {
        TakeForPlayback(static_cast<uint8_t*>(output), static_cast<int>(frames));
    } else {
        const std::function<void(uint8_t*, int)> pull = [this](uint8_t* b, int n) { TakeForPlayback(b, n); };
        converter->ToDevice(static_cast<int16_t*>(output), static_cast<int>(frames), pull);
        delay = converter->DelaySamples();
    }
    // The first sample of this callback reaches the output at
    // outputBufferDacTime; what was handed over earlier has gone out by
    // the current time less that latency.
    double latency = time && time->outputBufferDacTime > time->currentTime && time->currentTime > 0
                         ? time->outputBufferDacTime - time->currentTime
                         : fallbackLatency;
    const double gone = takenBefore - delay - latency * TerminalRate;
    while (!playing.empty() && playing.front().lastSample < gone) {
        playing.front().buffer->queued = false;
        NotificationQueue::Instance().Post({this, Kind::Buffer, std::move(playing.front().buffer), {}});
        playing.pop_front();
    }
}

}  // namespace vestra
