/*
 * Ring buffer of capture bytes with a fixed capacity. start marks the oldest byte and size how
 * many are held, and writes and reads wrap at the end of the vector. Append discards the oldest
 * bytes on overflow, and Take consumes from the front.
 */
#include "core/audio/CaptureBacklog.h"

#include <algorithm>
#include <cstring>

namespace vestra {

// A negative capacity becomes 0, and Append then ignores everything.
CaptureBacklog::CaptureBacklog(int capacity) : ring(static_cast<size_t>(std::max(capacity, 0))) {}

void CaptureBacklog::Append(const uint8_t* bytes, int count)
{
    const int capacity = static_cast<int>(ring.size());
    if (count <= 0 || capacity == 0) return;
    if (count >= capacity) {
        // Only the newest samples fit: they replace everything held.
        std::memcpy(ring.data(), bytes + (count - capacity), capacity);
        start = 0;
        size = capacity;
        return;
    }
    const int overflow = std::max(size + count - capacity, 0);
    // Capacity 8, start 0, size 6, appending 4: overflow 2 moves start to 2 and size to 4. The
    // write begins at index 6, puts 2 bytes at 6 and 7 and wraps 2 bytes to 0 and 1, and size
    // becomes 8.
    start = (start + overflow) % capacity;
    size -= overflow;
    const int end = (start + size) % capacity;
    const int first = std::min(count, capacity - end);
    std::memcpy(ring.data() + end, bytes, first);
    std::memcpy(ring.data(), bytes + first, count - first);
    size += count;
}

int CaptureBacklog::Take(uint8_t* into, int count)
{
    const int capacity = static_cast<int>(ring.size());
    const int n = std::clamp(count, 0, size);
    if (n == 0) return 0;
    // A read that runs past the end of the vector is split in two, the second part from index 0.
    const int first = std::min(n, capacity - start);
    std::memcpy(into, ring.data() + start, first);
    std::memcpy(into + first, ring.data(), n - first);
    start = (start + n) % capacity;
    size -= n;
    return n;
}

void CaptureBacklog::Clear()
{
    start = 0;
    size = 0;
}

}  // namespace vestra
