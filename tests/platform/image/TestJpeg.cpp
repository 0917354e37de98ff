/*
 * Builds small JPEGs in memory for the image tests, then alters their bytes to give pictures with
 * a false size or an embedded thumbnail. The altering functions take the JPEG by value and return
 * the changed copy, so one encoded picture can serve several cases.
 */
#include "TestJpeg.h"

#include <turbojpeg.h>

#include <stdexcept>

namespace testjpeg {

std::vector<uint8_t> flat(int width, int height, Rgb colour, int quality)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int failed = tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_420, quality, 0);
    tjDestroy(handle);
    // Tested only after the handle is destroyed, so the throw does not leak it.
    if (failed)
        throw std::runtime_error("tjCompress2 failed");
    std::vector<uint8_t> jpeg(out, out + size);
    tjFree(out);
    return jpeg;
}

std::vector<uint8_t> withClaimedSize(std::vector<uint8_t> jpeg, int width, int height)
{
    // Starts past the two-byte start marker; the bound keeps i + 8, the last byte written, inside
    // the data.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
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

std::vector<uint8_t> withThumbnail(std::vector<uint8_t> jpeg, std::vector<uint8_t> const& thumbnail)
{
    // The segment length counts its own two bytes and has 16 bits, so a thumbnail may have at most
    // 65533 bytes.
    size_t length = thumbnail.size() + 2;
    std::vector<uint8_t> segment = { 0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length) };
    segment.insert(segment.end(), thumbnail.begin(), thumbnail.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

}
