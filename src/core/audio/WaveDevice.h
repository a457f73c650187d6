#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vestra {

// One audio buffer handed to a device: unsigned 8-bit mono samples at
// 11025 per second, 128 being silence. A capture buffer comes back with
// bytesRecorded set; a playback buffer always plays whole.
struct WaveBuffer {
    std::vector<uint8_t> data;
    int bytesRecorded = 0;
    bool prepared = false;
    bool queued = false;  // held by the device
};

using WaveBufferPtr = std::unique_ptr<WaveBuffer>;

// The notifications of one device, delivered on the GUI thread one at a time
// and in order: opened, one buffer per queued buffer in queue order, closed.
class WaveListener {
public:
    virtual ~WaveListener() = default;
    virtual void WaveOpened() = 0;
    virtual void WaveBufferReturned(WaveBufferPtr buffer) = 0;
    virtual void WaveClosed() = 0;
    // The device stopped working while open. Sent once, before its buffers
    // come back; the device still has to be closed.
    virtual void WaveFailed(const QString& detail) = 0;
};

// A capture or playback device as the terminal uses it. Calls are made on the
// GUI thread; none of them delivers a notification before it returns.
class WaveDevice {
public:
    virtual ~WaveDevice() = default;
    virtual int DeviceCount() = 0;
    virtual QString DeviceName(int index) = 0;
    // index -1 is the system's default device. Posts the opened notification.
    virtual bool Open(int index, WaveListener* listener) = 0;
    virtual bool Prepare(WaveBuffer& buffer) = 0;
    // Capture: adds an empty buffer to record into. Playback: plays it after
    // the buffers already queued. The device holds the buffer until it
    // returns it through the listener; a refused buffer is dropped.
    virtual bool Queue(WaveBufferPtr buffer) = 0;
    virtual bool Start() = 0;  // capture: begin recording
    // Returns every queued buffer at once, a capture buffer with what it
    // holds so far.
    virtual void Reset() = 0;
    virtual bool Unprepare(WaveBuffer& buffer) = 0;
    // Posts the closed notification. Returns at once even when the device
    // does not answer; the notification follows within a bounded time.
    virtual void Close() = 0;
    // Lets go of a device that stopped answering: its buffers are dropped,
    // no further notification of this open is delivered, and the caller
    // treats it as closed. Never waits for the device.
    virtual void Abandon() = 0;
    // Playback: the output volume, left channel in the low 16 bits, right in
    // the high 16 bits, 0xFFFF full; kept from one open to the next. A mono
    // device takes the left channel's. Capture devices have none.
    virtual void SetVolume(uint32_t) {}
};

// A machine without a sound card: no devices, every open refused.
class NoWaveDevice : public WaveDevice {
public:
    int DeviceCount() override { return 0; }
    QString DeviceName(int) override { return {}; }
    bool Open(int, WaveListener*) override { return false; }
    bool Prepare(WaveBuffer&) override { return false; }
    bool Queue(WaveBufferPtr) override { return false; }
    bool Start() override { return false; }
    void Reset() override {}
    bool Unprepare(WaveBuffer&) override { return false; }
    void Close() override {}
    void Abandon() override {}
};

}  // namespace vestra
