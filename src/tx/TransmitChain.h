#pragma once

namespace vestra {

// The transmit objects: glyph rendering, Tracer with its Morse table.
class TransmitChain {
public:
};

}  // namespace vestra
