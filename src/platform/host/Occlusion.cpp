/*
 * Does the rectangle arithmetic for skipping hidden pixels: opaqueMiddle() finds a solid area
 * inside a picture, and subtract() cuts such a cover out of the pieces still to be drawn.
 */
#include "platform/host/Occlusion.h"

#include <algorithm>

namespace platform {

PixelRect PixelRect::intersected(PixelRect const& o) const
{
    int l = std::max(x, o.x);
    int t = std::max(y, o.y);
    int r = std::min(right(), o.right());
    int b = std::min(bottom(), o.bottom());
    // Rectangles that only touch at an edge share no pixels and count as apart.
    if (r <= l || b <= t)
        return {};
    return { l, t, r - l, b - t };
}

void subtract(std::vector<PixelRect>& pieces, PixelRect const& cover, std::vector<PixelRect>& scratch)
{
    if (std::none_of(pieces.begin(), pieces.end(), [&](PixelRect const& p) { return !p.intersected(cover).empty(); }))
        return;
    auto& out = scratch;
    out.clear();
    for (auto const& p : pieces) {
        PixelRect hit = p.intersected(cover);
        if (hit.empty()) {
            out.push_back(p);
            continue;
        }
        // Full-width bands above and below the cover, then what is left and right of it.
        if (hit.y > p.y)
            out.push_back({ p.x, p.y, p.w, hit.y - p.y });
        if (hit.bottom() < p.bottom())
            out.push_back({ p.x, hit.bottom(), p.w, p.bottom() - hit.bottom() });
        if (hit.x > p.x)
            out.push_back({ p.x, hit.y, hit.x - p.x, hit.h });
        if (hit.right() < p.right())
            out.push_back({ hit.right(), hit.y, p.right() - hit.right(), hit.h });
    }
    pieces.swap(out);
}

PixelRect opaqueMiddle(uint8_t const* alpha, int width, int height, int stride, int pitch)
{
    auto at = [&](int x, int y) { return alpha[static_cast<long>(y) * pitch + static_cast<long>(x) * stride]; };
    int cx = width / 2;
    int cy = height / 2;
    // Below three pixels a side, nothing would be left after the one-pixel shrink.
    if (width < 3 || height < 3 || at(cx, cy) != 255)
        return {};
    // The opaque run of the middle column, then the part of every row in it that is opaque
    // around the middle.
    int top = cy;
    while (top > 0 && at(cx, top - 1) == 255)
        --top;
    int bottom = cy + 1;
    while (bottom < height && at(cx, bottom) == 255)
        ++bottom;
    int left = 0;
    int right = width;
    // The limits only ever narrow, so the final span is opaque in every row visited. A fully
    // opaque 10 × 10 picture ends as {1, 1, 8, 8}.
    for (int y = top; y < bottom; ++y) {
        int l = cx;
        while (l > left && at(l - 1, y) == 255)
            --l;
        int r = cx + 1;
        while (r < right && at(r, y) == 255)
            ++r;
        left = l;
        right = r;
    }
    PixelRect inner { left + 1, top + 1, right - left - 2, bottom - top - 2 };
    return inner.empty() ? PixelRect {} : inner;
}

}
