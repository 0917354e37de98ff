// JPEG bytes through the decoder session, with a cover size taken from the first two bytes.
#include "platform/image/TurboJpegSession.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static platform::TurboJpegSession session;
    if (size < 2)
        return 0;
    int coverWidth = data[0] * 8;
    int coverHeight = data[1] * 8;
    auto picture = session.decode(std::span<uint8_t const>(data + 2, size - 2), coverWidth, coverHeight);
    if (picture && picture->rgba.size() != static_cast<size_t>(picture->width) * picture->height * 4)
        __builtin_trap();
    return 0;
}
