#pragma once

#include <cstdint>
#include <vector>

namespace vestra {

// Capture samples that arrived while no buffer was queued, kept oldest first
// until the terminal queues one. The room is set aside once, so the capture
// callback never allocates. When it is full the oldest samples give way: the
// terminal then carries on with what is on the air now, and the one gap sits
// at the start of the held audio.
class CaptureBacklog {
public:
    explicit CaptureBacklog(int capacity);  // bytes

    void Append(const uint8_t* bytes, int count);
    // Moves up to `count` of the oldest samples into `into`; returns how many.
    int Take(uint8_t* into, int count);
    int Size() const { return size; }
    void Clear();

private:
    std::vector<uint8_t> ring;
    int start = 0;  // index of the oldest sample
    int size = 0;
};

}  // namespace vestra
