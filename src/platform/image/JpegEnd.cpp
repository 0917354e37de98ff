/*
 * Walks a JPEG's marker chain from the start and tells whether it arrives at the end-of-image
 * marker. Each segment is jumped over by its stated length, so markers inside its payload are not
 * seen; after a start-of-scan header, skipScanData() searches the compressed data for the next
 * real marker, since that data has no length.
 */
#include "platform/image/JpegEnd.h"

#include <cstddef>

namespace platform {

namespace {

constexpr uint8_t Prefix = 0xFF;
constexpr uint8_t StartOfImage = 0xD8;
constexpr uint8_t EndOfImage = 0xD9;
constexpr uint8_t StartOfScan = 0xDA;

bool isRestart(uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Past a scan's entropy-coded data: the next 0xFF that is neither a stuffed zero nor a restart.
size_t skipScanData(std::span<uint8_t const> bytes, size_t pos)
{
    while (pos + 1 < bytes.size()) {
        if (bytes[pos] == Prefix && bytes[pos + 1] != 0 && bytes[pos + 1] != Prefix && !isRestart(bytes[pos + 1]))
            return pos;
        ++pos;
    }
    return bytes.size();
}

}

bool reachesEndOfImage(std::span<uint8_t const> bytes)
{
    if (bytes.size() < 4 || bytes[0] != Prefix || bytes[1] != StartOfImage)
        return false;
    size_t pos = 2;
    while (pos < bytes.size()) {
        // Stray bytes between segments are skipped, as libjpeg does.
        while (pos < bytes.size() && bytes[pos] != Prefix)
            ++pos;
        while (pos < bytes.size() && bytes[pos] == Prefix)
            ++pos;
        if (pos >= bytes.size())
            return false;
        uint8_t marker = bytes[pos++];
        if (marker == EndOfImage)
            return true;
        // These markers have no length field, so the two bytes after them must not be read as one.
        if (isRestart(marker) || marker == 0x01 || marker == 0x00)
            continue;
        if (pos + 2 > bytes.size())
            return false;
        // Big-endian, and it counts its own two bytes: 00 10 gives 16, which moves pos past the
        // field and 14 bytes of payload. Below 2 it could not even cover itself.
        size_t length = (static_cast<size_t>(bytes[pos]) << 8) | bytes[pos + 1];
        if (length < 2)
            return false;
        pos += length;
        if (pos > bytes.size())
            return false;
        if (marker == StartOfScan)
            pos = skipScanData(bytes, pos);
    }
    return false;
}

}
