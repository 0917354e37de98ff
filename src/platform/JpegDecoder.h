#pragma once

#include "platform/Image.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Decodes JPEG bytes in the background; the completion comes on the loop thread with the picture,
// or null when the bytes are not a usable JPEG.
class JpegDecoder {
public:
    using Completion = std::function<void(ImagePtr)>;
    virtual ~JpegDecoder() = default;
    // The decode may be scaled down, but never below coverWidth × coverHeight pixels (0 = full size).
    virtual void decode(std::vector<uint8_t> bytes, int coverWidth, int coverHeight, Completion done) = 0;
};

}
