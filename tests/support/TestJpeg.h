#pragma once

// JPEGs made with TurboJPEG itself, for the tests, the benchmarks and the fuzz seeds. Header
// only, so that the fuzz build, a project of its own, can use it too.

#include <turbojpeg.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace testjpeg {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

struct Encoding {
    int pixelFormat = TJPF_RGB;
    int subsampling = TJSAMP_420;
    int quality = 90;
    int flags = 0;
};

// Pixels of `width` by `height` in the encoding's pixel format, rows without padding.
inline std::vector<uint8_t> encode(std::vector<uint8_t> const& pixels, int width, int height, Encoding encoding = {})
{
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
            * static_cast<std::size_t>(tjPixelSize[encoding.pixelFormat]))
        throw std::invalid_argument("fewer pixels than the picture needs");
    tjhandle handle = tjInitCompress();
    if (!handle)
        throw std::runtime_error("tjInitCompress failed");
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int const failed = tjCompress2(handle, pixels.data(), width, 0, height, encoding.pixelFormat, &out, &size,
        encoding.subsampling, encoding.quality, encoding.flags);
    tjDestroy(handle);
    if (failed) {
        tjFree(out);
        throw std::runtime_error("tjCompress2 failed");
    }
    std::vector<uint8_t> jpeg(out, out + size);
    tjFree(out);
    return jpeg;
}

// A JPEG of one flat colour.
inline std::vector<uint8_t> flat(int width, int height, Rgb colour, int quality = 90)
{
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
    }
    return encode(pixels, width, height, { .quality = quality });
}

// The same picture with its frame header claiming another size; the scan data no longer fits.
inline std::vector<uint8_t> withClaimedSize(std::vector<uint8_t> jpeg, int width, int height)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        // Baseline frame header: FF C0, length, precision, height, width.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header");
}

// A JPEG whose APP1 segment carries a whole second JPEG, as camera thumbnails do.
inline std::vector<uint8_t> withThumbnail(std::vector<uint8_t> jpeg, std::vector<uint8_t> const& thumbnail)
{
    std::size_t const length = thumbnail.size() + 2;
    std::vector<uint8_t> segment = { 0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length) };
    segment.insert(segment.end(), thumbnail.begin(), thumbnail.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

}
