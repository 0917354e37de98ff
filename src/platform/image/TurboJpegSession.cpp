#include "platform/image/TurboJpegSession.h"

#include "platform/image/JpegEnd.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

TurboJpegSession::TurboJpegSession()
    : m_handle(tjInitDecompress())
{
}

TurboJpegSession::~TurboJpegSession()
{
    if (m_handle)
        tjDestroy(m_handle);
}

namespace {

// Full size and the halvings have libjpeg-turbo's SIMD transforms; the other eighths run a plain C
// transform that costs about four times as much per pixel (measured on 2048 x 1536 pages).
constexpr long long SlowScaleCost = 4;

bool hasFastTransform(tjscalingfactor f)
{
    return f.num == f.denom || (f.num == 1 && (f.denom == 2 || f.denom == 4 || f.denom == 8));
}

}

TurboJpegSession::Scale TurboJpegSession::chooseScale(int width, int height, int coverWidth, int coverHeight)
{
    Scale best;
    if (coverWidth <= 0 || coverHeight <= 0)
        return best;
    int count = 0;
    tjscalingfactor const* factors = tjGetScalingFactors(&count);
    if (!factors)
        return best;
    struct Candidate {
        tjscalingfactor factor;
        long long area;
    };
    std::vector<Candidate> covering;
    long long smallest = static_cast<long long>(width) * height;
    for (int i = 0; i < count; ++i) {
        tjscalingfactor const& f = factors[i];
        // Enlarging only costs memory; the stage scales up itself.
        if (f.num > f.denom)
            continue;
        int w = TJSCALED(width, f);
        int h = TJSCALED(height, f);
        if (w < coverWidth || h < coverHeight)
            continue;
        long long area = static_cast<long long>(w) * h;
        covering.push_back({ f, area });
        smallest = std::min(smallest, area);
    }
    // Memory matters more than a few milliseconds on a worker, so a faster scale may only take up
    // to half again the pixels of the smallest one that covers.
    long long bestCost = -1;
    for (auto const& c : covering) {
        if (c.area * 2 > smallest * 3)
            continue;
        long long cost = c.area * (hasFastTransform(c.factor) ? 1 : SlowScaleCost);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = { c.factor.num, c.factor.denom };
        }
    }
    return best;
}

ImagePtr TurboJpegSession::decode(std::span<uint8_t const> bytes, int coverWidth, int coverHeight)
{
    ImagePtr image = tryDecode(bytes, coverWidth, coverHeight);
    // TurboJPEG 2.1 keeps failing on a handle once a decode failed on it, so a fresh one
    // serves the next picture.
    if (!image)
        renew();
    return image;
}

void TurboJpegSession::renew()
{
    if (m_handle)
        tjDestroy(m_handle);
    m_handle = tjInitDecompress();
}

ImagePtr TurboJpegSession::tryDecode(std::span<uint8_t const> bytes, int coverWidth, int coverHeight)
{
    if (!m_handle || bytes.empty())
        return nullptr;
    // The TurboJPEG 2.1 API takes non-const buffers but does not write to them.
    auto* data = const_cast<unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(m_handle, data, size, &width, &height, &subsampling, &colorspace) != 0)
        return nullptr;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MaxPixels)
        return nullptr;
    // libjpeg only warns about a file that stops early and fills the rest with grey; a picture
    // with a grey half is not one we show.
    if (!reachesEndOfImage(bytes))
        return nullptr;

    Scale scale = chooseScale(width, height, coverWidth, coverHeight);
    tjscalingfactor factor { scale.num, scale.denom };
    auto image = std::make_shared<Image>();
    image->width = TJSCALED(width, factor);
    image->height = TJSCALED(height, factor);
    image->sourceWidth = width;
    image->sourceHeight = height;
    try {
        // Not zero-filled: the decoder writes every byte.
        image->rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
    // Progressive files with thousands of scans are a known way to make a decoder spin.
    int flags = TJFLAG_LIMITSCANS;
    if (tjDecompress2(m_handle, data, size, image->rgba.data(), image->width, 0, image->height, TJPF_RGBA, flags) != 0
        && tjGetErrorCode(m_handle) != TJERR_WARNING)
        return nullptr;
    return image;
}

}
