#pragma once

namespace vestra {

// Sound-card streaming: the capture and playback devices and their buffers.
class Streaming {
public:
};

}  // namespace vestra
