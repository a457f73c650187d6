#pragma once

#include <cstdint>
#include <vector>

namespace vestra {

// Transmit side of the slant setting (Feld Hell only): every `interval`
// samples one sample is inserted into, or removed from, the audio, so that a
// receiver whose sound card runs at a slightly different rate prints upright.
// Corrections land only where two consecutive samples are silence (128), so
// no tone is ever broken. The sample counter is shared with the receive side;
// the corrections owed and the last sample carry over between characters.
class SampleClockCorrection {
public:
    void Apply(const uint8_t* source, int count, int& counter, int interval, bool insert, std::vector<uint8_t>& output);

private:
    int owed = 0;
    uint8_t previous = 0;
};

}  // namespace vestra
