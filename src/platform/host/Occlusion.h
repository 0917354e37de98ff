#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Whole-pixel rectangles for working out which parts of a frame are hidden under opaque
// pictures, so that nothing is drawn there only to be painted over.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long area() const { return empty() ? 0 : static_cast<long>(w) * h; }
    PixelRect intersected(PixelRect const& o) const;
    bool operator==(PixelRect const&) const = default;
};

// The parts of `pieces` that lie outside `cover`, as disjoint rectangles; `pieces` is replaced.
// `scratch` is working room, kept by the caller so that a frame allocates nothing.
void subtract(std::vector<PixelRect>& pieces, PixelRect const& cover, std::vector<PixelRect>& scratch);

// The largest rectangle around the picture's middle whose pixels are all fully opaque, shrunk
// by one pixel on each side so that a filtered read inside it never reaches a see-through
// pixel; empty when the middle is not opaque. `alpha` points at the first alpha byte of an
// 8-bit-per-channel picture whose pixels are `stride` bytes apart and rows `pitch` bytes.
PixelRect opaqueMiddle(uint8_t const* alpha, int width, int height, int stride, int pitch);

}
