#pragma once

#include "platform/Image.h"

#include <cstdint>
#include <span>

namespace platform {

// One TurboJPEG decompressor, used by one thread at a time; decodes synchronously.
class TurboJpegSession {
public:
    // Pictures above this are refused before any pixel memory is taken.
    static constexpr long long MaxPixels = 64'000'000;

    struct Scale {
        int num = 1;
        int denom = 1;
    };

    TurboJpegSession();
    ~TurboJpegSession();
    TurboJpegSession(TurboJpegSession const&) = delete;
    TurboJpegSession& operator=(TurboJpegSession const&) = delete;

    // The fastest scale TurboJPEG offers whose result is still at least coverWidth × coverHeight
    // and has at most half again the pixels of the smallest such scale; full size when either is
    // 0 or when nothing smaller covers.
    static Scale chooseScale(int width, int height, int coverWidth, int coverHeight);

    // Null when the bytes are not a whole, decodable JPEG of a sane size.
    ImagePtr decode(std::span<uint8_t const> bytes, int coverWidth, int coverHeight);

private:
    ImagePtr tryDecode(std::span<uint8_t const> bytes, int coverWidth, int coverHeight);
    void renew();

    void* m_handle = nullptr;
};

}
