/*
 * Test doubles for the sound cards and serial keying lines that the terminal drives through
 * WaveDevice and SerialLines. FakeWaveDevice keeps queued buffers in a first-in, first-out list.
 * It turns each event (opened, buffer returned, closed, failed) into a note in a second queue.
 * Nothing reaches the listener until the test calls Deliver or DeliverOne, so a test can check
 * state between callbacks. Buffers pass from held to posted through TakeFront, which clears their
 * queued flag; Record drives capture and Play drives playback. FakeSerialLines logs each call as
 * text and treats the port as high only when both lines are raised.
 */
#pragma once

#include "core/terminal/Terminal.h"
#include "core/keying/SerialLines.h"
#include "core/audio/WaveDevice.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace vestra::test {

// A sound device driven by the test. Notifications wait in a queue, as
// posted messages do, until the test delivers them one at a time.
class FakeWaveDevice : public WaveDevice {
public:
    QStringList names = {QStringLiteral("Fake card")};
    // Each refuse flag makes the matching call return false, so a test can fail one step of
    // opening or buffering.
    bool refuseOpen = false, refusePrepare = false, refuseQueue = false, refuseStart = false, refuseUnprepare = false;
    // False: a device that stopped answering; a reset or a close returns
    // nothing and posts nothing.
    bool answers = true;

    int DeviceCount() override { return static_cast<int>(names.size()); }
    QString DeviceName(int index) override { return names.value(index); }

    bool Open(int index, WaveListener* l) override
    {
        // Index -1 opens as well as any listed card, and a second Open while open is refused; with
        // one name, -1 and 0 open but 1 does not.
        if (refuseOpen || open || index < -1 || index >= DeviceCount()) return false;
        openedIndex = index;
        open = true;
        listener = l;
        // The note is only queued; WaveOpened reaches the listener when the test delivers it.
        Post({Kind::Opened});
        return true;
    }
    bool Prepare(WaveBuffer& buffer) override
    {
        // An empty buffer cannot be prepared.
        if (refusePrepare || !open || buffer.data.empty()) return false;
        buffer.prepared = true;
        return true;
    }
    bool Queue(WaveBufferPtr buffer) override
    {
        // After Fail, queueing is refused until Close clears failed.
        if (refuseQueue || !open || failed || !buffer->prepared) return false;
        buffer->queued = true;
        held.push_back(std::move(buffer));
        return true;
    }
    bool Start() override
    {
        // The result follows refuseStart alone.
        started = !refuseStart;
        return started;
    }
    void Reset() override
    {
        ++resets;
        // A reset hands back every held buffer as notes, oldest first; a device that does not
        // answer keeps them.
        if (answers) ReturnAll();
    }
    bool Unprepare(WaveBuffer& buffer) override
    {
        // A buffer still held by the device cannot be unprepared; TakeFront clears queued when it
        // leaves.
        if (refuseUnprepare || buffer.queued) return false;
        buffer.prepared = false;
        return true;
    }
    void SetVolume(uint32_t volume) override { volumes.push_back(volume); }
    void Close() override
    {
        ++closeRequests;
        // Unanswered closes count only in closeRequests, so closes counts completed closes alone.
        if (!answers) return;
        // Buffers go back before the Closed note, so the listener gets every buffer and then
        // WaveClosed.
        ReturnAll();
        open = false;
        started = false;
        failed = false;
        ++closes;
        Post({Kind::Closed});
    }

    void Abandon() override
    {
        // Held buffers and pending notes are dropped without telling the listener, unlike Close.
        held.clear();
        posted.clear();
        open = false;
        started = false;
        failed = false;
        ++abandons;
    }

    // Capture: the oldest queued buffer records these bytes (at most its
    // size) and comes back.
    void Record(std::span<const uint8_t> bytes)
    {
        WaveBufferPtr buffer = TakeFront();
        // Ten bytes into a four-byte buffer copy four and set bytesRecorded to 4.
        const size_t n = std::min(bytes.size(), buffer->data.size());
        std::copy_n(bytes.begin(), n, buffer->data.begin());
        buffer->bytesRecorded = static_cast<int>(n);
        Post({Kind::Buffer, std::move(buffer)});
    }
    // Capture: the oldest buffer holds `n` bytes so far, without returning.
    void RecordPartly(std::span<const uint8_t> bytes)
    {
        // The buffer stays held and queued; a later Record writes again from its start.
        WaveBuffer& buffer = *held.front();
        std::copy(bytes.begin(), bytes.end(), buffer.data.begin());
        buffer.bytesRecorded = static_cast<int>(bytes.size());
    }
    // Playback: the oldest queued buffer has been played.
    void Play()
    {
        WaveBufferPtr buffer = TakeFront();
        played.insert(played.end(), buffer->data.begin(), buffer->data.end());
        Post({Kind::Buffer, std::move(buffer)});
    }
    // The card goes away: reported once, buffers back, closes when told.
    void Fail()
    {
        // The Failed note comes before the returned buffers, and open stays true until Close.
        failed = true;
        Post({Kind::Failed});
        ReturnAll();
    }

    // Delivers every waiting notification, including those posted meanwhile.
    void Deliver()
    {
        while (!posted.empty()) DeliverOne();
    }
    void DeliverOne()
    {
        {
            // The note is popped before the listener runs, so notes a callback posts land behind
            // it and Deliver still reaches them.
            Note note = std::move(posted.front());
            posted.pop_front();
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
                    listener->WaveFailed(QStringLiteral("unplugged"));
                    break;
            }
        }
    }

    size_t Held() const { return held.size(); }
    size_t Waiting() const { return posted.size(); }
    const WaveBuffer& Front() const { return *held.front(); }

    bool open = false;
    bool started = false;
    bool failed = false;
    // -2 marks never opened, since -1 is a valid index.
    int openedIndex = -2;
    int resets = 0;
    int closes = 0;
    int closeRequests = 0;
    int abandons = 0;
    std::vector<uint8_t> played;
    std::vector<uint32_t> volumes;

private:
    enum class Kind { Opened, Buffer, Closed, Failed };
    struct Note {
        Kind kind;
        // Only Buffer notes carry a buffer.
        WaveBufferPtr buffer = nullptr;
    };
    WaveBufferPtr TakeFront()
    {
        WaveBufferPtr buffer = std::move(held.front());
        held.pop_front();
        buffer->queued = false;
        return buffer;
    }
    void ReturnAll()
    {
        while (!held.empty()) Post({Kind::Buffer, TakeFront()});
    }
    void Post(Note note) { posted.push_back(std::move(note)); }

    WaveListener* listener = nullptr;
    std::deque<WaveBufferPtr> held;
    std::deque<Note> posted;
};

// Serial lines that log what was done to them.
class FakeSerialLines : public SerialLines {
public:
    bool refuseOpen = false;
    bool refuseLines = false;
    bool Open(const QString& device) override
    {
        log << QStringLiteral("open ") + device;
        // A refused open is still logged and leaves the port closed.
        isOpen = !refuseOpen;
        return isOpen;
    }
    bool SetLines(bool dtr, bool rts) override
    {
        log << QStringLiteral("lines %1 %2").arg(int(dtr)).arg(int(rts));
        if (!isOpen || refuseLines) return false;
        // One raised line alone leaves high false.
        high = dtr && rts;
        return true;
    }
    void Close() override
    {
        log << QStringLiteral("close");
        isOpen = false;
        // Closing drops high, so a closed port never reads as high.
        high = false;
    }
    QStringList log;
    bool isOpen = false;
    bool high = false;
};

}  // namespace vestra::test
