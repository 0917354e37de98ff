#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Decoded pixels, RGBA8 straight alpha, rows top to bottom without padding.
struct Image {
    int width = 0;
    int height = 0;
    // The size of the encoded picture; larger than width × height when it was decoded scaled down.
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<uint8_t> rgba;
    // Every pixel fully opaque, as a decoded photograph is: drawn without blending.
    bool opaque = false;
};

using ImagePtr = std::shared_ptr<Image const>;

}
