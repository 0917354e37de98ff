/*
 * Times TurboJPEG decoding of one drawn 2048 × 1536 picture, encoded once in memory and shared by
 * the benchmarks here. One group decodes through the platform's session with a size to cover; the
 * other calls TurboJPEG directly, to compare output scales and the cost of zero-filling the
 * buffer. Both fetch the picture before their timed loop, so drawing and encoding it are not
 * measured.
 */
#include "platform/image/TurboJpegSession.h"
#include "support/TestJpeg.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Both sides divide by 8, so each n/8 scale gives whole sizes: 1/8 is 256 × 192.
constexpr int Width = 2048;
constexpr int Height = 1536;

// Like a page of a picture book: a sky gradient, flat hills, a sun and a few blocky houses with
// dark outlines, so most blocks are smooth and a few carry sharp edges.
std::vector<uint8_t> illustration()
{
    std::vector<uint8_t> rgb(static_cast<size_t>(Width) * Height * 3);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            double t = static_cast<double>(y) / Height;
            int r = static_cast<int>(120 + 80 * t);
            int g = static_cast<int>(180 + 40 * t);
            int b = 240;
            // The two waves move the ridge at most 130 rows around 952, so it stays well below the
            // sun. Later shapes overwrite earlier ones, so the order of these steps decides what
            // covers what.
            double hill = Height * 0.62 + 90 * std::sin(x / 260.0) + 40 * std::sin(x / 97.0 + 1.3);
            if (y > hill) {
                r = 90;
                g = 170 - static_cast<int>(30 * (y - hill) / Height);
                b = 70;
            }
            if (std::abs(y - hill) < 3)
                r = g = b = 40;
            double dx = x - 1650.0;
            double dy = y - 300.0;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < 170) {
                r = 255;
                g = 210;
                b = 60;
            } else if (d < 176) {
                r = g = b = 40;
            }
            for (int house = 0; house < 4; ++house) {
                int left = 200 + house * 420;
                int top = 820 + (house % 2) * 60;
                if (x >= left && x < left + 300 && y >= top && y < top + 260) {
                    bool edge = x < left + 5 || x >= left + 295 || y < top + 5 || y >= top + 255;
                    // The modulo repeats a window 39 pixels wide every 100 pixels, three to a
                    // house.
                    bool window = (x - left) % 100 > 30 && (x - left) % 100 < 70 && (y - top) > 60 && (y - top) < 130;
                    r = edge ? 40 : window ? 250 : 180 + house * 15;
                    g = edge ? 40 : window ? 240 : 90 + house * 30;
                    b = edge ? 40 : window ? 170 : 80;
                }
            }
            size_t i = (static_cast<size_t>(y) * Width + x) * 3;
            rgb[i] = static_cast<uint8_t>(r);
            rgb[i + 1] = static_cast<uint8_t>(g);
            rgb[i + 2] = static_cast<uint8_t>(b);
        }
    }
    return testjpeg::encode(rgb, Width, Height, { .quality = 85 });
}

std::vector<uint8_t> const& page()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static std::vector<uint8_t> const jpeg = illustration();
    return jpeg;
}

// One session serves all iterations, so creating it is not timed. The last picture outlives the
// loop to supply the size counters, which show the scale really used.
void decodeAt(benchmark::State& state, int coverWidth, int coverHeight)
{
    auto const& jpeg = page();
    platform::TurboJpegSession session;
    platform::ImagePtr image;
    for (auto _ : state) {
        image = session.decode(jpeg, coverWidth, coverHeight);
        benchmark::DoNotOptimize(image);
    }
    if (!image) {
        state.SkipWithError("decode failed");
        return;
    }
    state.counters["jpegKB"] = static_cast<double>(jpeg.size()) / 1024;
    state.counters["outWidth"] = image->width;
    state.counters["outHeight"] = image->height;
}

void BM_DecodeFullSize(benchmark::State& state)
{
    decodeAt(state, 0, 0);
}

// The width decides: 1280 / 2048 is 5/8, while 800 / 1536 needs only about 0.52, so covering both
// takes 1280 × 960.
void BM_DecodeToCover1280x800(benchmark::State& state)
{
    decodeAt(state, 1280, 800);
}

// A halving has its own fast reduced-size transform in libjpeg-turbo; 5/8 has not.
void BM_DecodeToCover1024x768(benchmark::State& state)
{
    decodeAt(state, 1024, 768);
}

// Every scale TurboJPEG offers up to full size, into a fresh buffer each time: zero-filled
// first (arg 1) as std::vector does, or not (arg 0) as the reader's pictures are.
void BM_DecodeAtEachScale(benchmark::State& state)
{
    auto const& jpeg = page();
    int count = 0;
    tjscalingfactor const* factors = tjGetScalingFactors(&count);
    std::vector<tjscalingfactor> scales;
    for (int i = 0; i < count; ++i) {
        if (factors[i].num <= factors[i].denom)
            scales.push_back(factors[i]);
    }
    // The list above leaves out enlarging factors such as 2/1. at() throws for an index past its
    // end, so the range registered below must fit it.
    auto const f = scales.at(static_cast<size_t>(state.range(0)));
    bool const zeroFill = state.range(1) != 0;
    int const w = TJSCALED(Width, f);
    int const h = TJSCALED(Height, f);
    size_t const bytes = static_cast<size_t>(w) * h * 4;
    tjhandle handle = tjInitDecompress();
    auto* data = const_cast<unsigned char*>(jpeg.data());
    for (auto _ : state) {
        if (zeroFill) {
            std::vector<uint8_t> out(bytes);
            // TurboJPEG picks the scale from w and h. Pitch 0 means packed rows of w * 4 bytes,
            // matching the buffer: 1024 × 768 × 4 = 3,145,728 at 1/2.
            tjDecompress2(handle, data, jpeg.size(), out.data(), w, 0, h, TJPF_RGBA, TJFLAG_LIMITSCANS);
            benchmark::DoNotOptimize(out.data());
        } else {
            platform::PixelBuffer out;
            out.resize(bytes);
            tjDecompress2(handle, data, jpeg.size(), out.data(), w, 0, h, TJPF_RGBA, TJFLAG_LIMITSCANS);
            benchmark::DoNotOptimize(out.data());
        }
    }
    tjDestroy(handle);
    state.SetLabel(std::to_string(f.num) + "/" + std::to_string(f.denom) + " " + std::to_string(w) + "x" + std::to_string(h)
        + (zeroFill ? " zero-filled" : " not zero-filled"));
}
// The dense range includes its end, so eight scales times two fill modes give 16 runs.
BENCHMARK(BM_DecodeAtEachScale)->ArgsProduct({ benchmark::CreateDenseRange(0, 7, 1), { 0, 1 } })->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DecodeFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeToCover1280x800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeToCover1024x768)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
