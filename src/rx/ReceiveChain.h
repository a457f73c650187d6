#pragma once

namespace vestra {

// The receive objects: mixers, delay lines, smoothers, AGC stages, analysers,
// palette and the two images.
class ReceiveChain {
public:
};

}  // namespace vestra
