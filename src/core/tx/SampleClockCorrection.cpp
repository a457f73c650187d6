/*
 * Copies a block of 8-bit samples into `output`, adding or dropping one sample each time
 * `interval` is exceeded, but only between two silent samples.
 */
#include "core/tx/SampleClockCorrection.h"

#include <cstddef>

namespace vestra {

void SampleClockCorrection::Apply(const uint8_t* source, int count, int& counter, int interval, bool insert,
                                  std::vector<uint8_t>& output)
{
    constexpr uint8_t Silence = 128;
    output.resize(2 * static_cast<std::size_t>(count));
    int k = 0;
    for (int s = 0; s < count; ++s) {
        const uint8_t sample = source[s];
        output[static_cast<std::size_t>(k)] = sample;
        // One correction becomes owed every interval + 1 samples: with interval 3 and counter 0,
        // the fourth sample raises owed. Owed corrections wait for silence, even into later
        // blocks.
        if (++counter > interval) {
            counter = 0;
            ++owed;
        }
        if (owed > 0 && sample == Silence && previous == Silence) {
            if (insert) {
                // Inserting writes the silent sample twice. The guard stops inserting once k
                // reaches count - 1, so the doubled output never outgrows the buffer.
                if (k < count - 1) {
                    output[static_cast<std::size_t>(++k)] = sample;
                    --owed;
                }
            } else if (k > 0) {
                // Dropping steps k back, so the current sample overwrites the previous silent one
                // and the block loses one sample.
                output[static_cast<std::size_t>(--k)] = sample;
                --owed;
            }
        }
        previous = sample;
        ++k;
    }
    // The final size is count plus inserts, or count minus drops.
    output.resize(static_cast<std::size_t>(k));
}

}  // namespace vestra
