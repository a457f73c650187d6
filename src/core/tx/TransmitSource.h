#pragma once

#include <cstdint>
#include <vector>

namespace vestra {

// Where the playback side takes its audio from, one character at a time.
class TransmitSource {
public:
    virtual ~TransmitSource() = default;
    // Takes the next character and synthesises its buffer; false when there
    // is nothing to send.
    virtual bool ProduceTransmitBuffer(std::vector<uint8_t>& samples) = 0;
    // Nothing left to send and only the last buffer queued: end the
    // transmission (turnaround to receive, pause marker).
    virtual void EndOfTransmission() = 0;
};

}  // namespace vestra
