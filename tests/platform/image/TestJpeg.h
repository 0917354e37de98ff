#pragma once

#include <cstdint>
#include <vector>

namespace testjpeg {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// A JPEG of one flat colour, made with TurboJPEG itself.
std::vector<uint8_t> flat(int width, int height, Rgb colour, int quality = 90);

// The same picture with its frame header claiming another size; the scan data no longer fits.
std::vector<uint8_t> withClaimedSize(std::vector<uint8_t> jpeg, int width, int height);

// A JPEG whose APP1 segment carries a whole second JPEG, as camera thumbnails do.
std::vector<uint8_t> withThumbnail(std::vector<uint8_t> jpeg, std::vector<uint8_t> const& thumbnail);

}
