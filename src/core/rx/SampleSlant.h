#pragma once

#include <cstdlib>

namespace vestra {

// The sound card's clock error as a schedule of samples: every Interval
// samples one is dropped (Skip) or repeated. Receive and transmit share the
// counter, as they share the sound card.
struct SampleSlant {
    bool Active = false;
    int Interval = 0;
    bool Skip = false;
    int Counter = 0;

    // The schedule for a slant factor; 0 turns it off.
    void Set(int factor)
    {
        Active = factor != 0;
        if (!Active) return;
        Interval = std::abs(factor);
        Skip = factor > 0;
        Counter = 0;
    }
};

}  // namespace vestra
