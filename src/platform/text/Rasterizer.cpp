/*
 * Renders glyph outlines into 8-bit coverage, one byte per pixel, and turns that into
 * straight-alpha RGBA at the end. With a highlight, draw sends the glyphs in its range to a second
 * buffer and the boxes under them to a third, and composeHighlight stacks the three. The buffers
 * share one size and row order, so a single index means the same pixel in each of them.
 */
#include "platform/text/Rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace platform::text {

namespace {

// Pictures larger than this on a side are a sign of a wrong scale, not a real box.
constexpr int kMaxSide = 8192;

// A rounded marker over a box, a little larger than the glyphs it lies under.
void paintMarker(std::vector<uint8_t>& mark, int w, int h, Rect box, double pixelsPerUnit)
{
    // Only the sides are padded: a box 20 units high at 2 pixels per unit grows by 3.2 pixels left
    // and right.
    double const pad = 0.08 * box.height * pixelsPerUnit;
    double const x0 = box.x * pixelsPerUnit - pad, x1 = (box.x + box.width) * pixelsPerUnit + pad;
    double const y0 = box.y * pixelsPerUnit, y1 = (box.y + box.height) * pixelsPerUnit;
    // Capping the radius at half the width keeps the lower bound of the clamps below from passing
    // the upper one on narrow boxes.
    double const radius = std::min(0.3 * (y1 - y0), 0.5 * (x1 - x0));
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y) {
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(std::ceil(x1))); ++x) {
            // This is the point nearest the pixel's centre in the box shrunk by the radius;
            // distance from it rounds the corners.
            double const cx = std::clamp(x + 0.5, x0 + radius, x1 - radius);
            double const cy = std::clamp(y + 0.5, y0 + radius, y1 - radius);
            double const d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The edge fades over one pixel: with radius 12, a distance of 11.5 gives 1, 12 gives
            // 0.5 and 12.5 gives 0.
            double const inside = std::clamp(radius - d + 0.5, 0.0, 1.0);
            auto& m = mark[static_cast<size_t>(y) * w + x];
            // Taking the larger value keeps overlapping boxes from making the marker denser where
            // they meet.
            m = std::max(m, static_cast<uint8_t>(std::lround(inside * 255)));
        }
    }
}

// Straight-alpha painting: the marker first, then the plain glyphs, then the lit ones.
void composeHighlight(Image& image, std::vector<uint8_t> const& plain, uint32_t color, std::vector<uint8_t> const& lit, uint32_t litColor,
    std::vector<uint8_t> const& mark, uint32_t markColor, double markAlpha)
{
    auto channel = [](uint32_t c, int shift) { return static_cast<double>((c >> shift) & 0xFF); };
    for (size_t i = 0; i < plain.size(); ++i) {
        double r = 0, g = 0, b = 0, a = 0;
        auto over = [&](uint32_t c, double alpha) {
            if (alpha <= 0)
                return;
            // Glyph alpha 0.5 over marker alpha 0.3 gives 0.5 + 0.3 * 0.5 = 0.65. Colours are
            // stored unmultiplied, hence the division by this sum, which the early return keeps
            // above zero.
            double const out = alpha + a * (1 - alpha);
            r = (channel(c, 16) * alpha + r * a * (1 - alpha)) / out;
            g = (channel(c, 8) * alpha + g * a * (1 - alpha)) / out;
            b = (channel(c, 0) * alpha + b * a * (1 - alpha)) / out;
            a = out;
        };
        over(markColor, mark[i] / 255.0 * markAlpha);
        over(color, plain[i] / 255.0);
        over(litColor, lit[i] / 255.0);
        if (a <= 0)
            continue;
        image.rgba[i * 4 + 0] = static_cast<uint8_t>(std::lround(r));
        image.rgba[i * 4 + 1] = static_cast<uint8_t>(std::lround(g));
        image.rgba[i * 4 + 2] = static_cast<uint8_t>(std::lround(b));
        image.rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
}

}

ImagePtr Rasterizer::draw(Layout const& layout, double boxWidth, double boxHeight, uint32_t color, AntiAlias mode, double pixelsPerUnit,
    Highlight const* highlight)
{
    auto image = std::make_shared<Image>();
    // The negated comparisons also catch NaN, which a plain "<= 0" test would let through.
    if (!(pixelsPerUnit > 0) || !(boxWidth > 0) || !(boxHeight > 0))
        return image;
    // Rounding up keeps a partly covered last pixel: 100.2 units at 1.5 give 150.3, so 151. Past
    // kMaxSide the picture is cropped, not shrunk, as glyph positions keep their scale.
    int const w = std::clamp(static_cast<int>(std::ceil(boxWidth * pixelsPerUnit)), 1, kMaxSide);
    int const h = std::clamp(static_cast<int>(std::ceil(boxHeight * pixelsPerUnit)), 1, kMaxSide);
    image->width = w;
    image->height = h;
    image->sourceWidth = w;
    image->sourceHeight = h;
    image->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
    // The lit glyphs and the marker behind them, when there is a highlight.
    std::vector<uint8_t> lit;
    std::vector<uint8_t> mark;
    if (highlight) {
        lit.assign(coverage.size(), 0);
        mark.assign(coverage.size(), 0);
        for (auto const& box : layout.boxesOf(highlight->start, highlight->end))
            paintMarker(mark, w, h, box, pixelsPerUnit);
    }

    double const px = layout.size() * pixelsPerUnit;
    // Text this small leaves the picture fully transparent, without markers too, since they are
    // composed only at the end.
    if (px < 0.5)
        return image;
    // Advanced anti-aliasing keeps outlines crisp with light hinting; the normal mode draws them
    // exactly as designed.
    FT_Int32 const loadFlags = FT_LOAD_NO_BITMAP | (mode == AntiAlias::Advanced ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
    FT_Face current = nullptr;
    for (auto const& g : layout.glyphs()) {
        FT_Face face = g.face->ftFace();
        // The size belongs to the face, not the glyph, so it is set again whenever the face
        // changes. At 72 dpi a point equals a pixel, and 12.5 pixels become 800 in 26.6 units.
        if (face != current) {
            FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(px * 64)), 72, 72);
            current = face;
        }
        if (FT_Load_Glyph(face, g.id, loadFlags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        FT_Outline* outline = &face->glyph->outline;
        if (g.syntheticItalic) {
            // In 16.16 fixed point this adds a fifth of the height to x: a point 10 pixels above
            // the baseline moves 2 to the right, and the baseline stays put.
            FT_Matrix shear { 0x10000, static_cast<FT_Fixed>(0.2 * 0x10000), 0, 0x10000 };
            FT_Outline_Transform(outline, &shear);
        }
        // Strokes gain 4% of the size: at 20 pixels that is 51/64, about 0.8 of a pixel.
        if (g.syntheticBold)
            FT_Outline_Embolden(outline, static_cast<FT_Pos>(px * 64 * 0.04));
        double const gx = g.x * pixelsPerUnit;
        double const gy = g.y * pixelsPerUnit;
        double const fx = std::floor(gx);
        double const fy = std::floor(gy);
        // The fraction of a pixel goes into the outline, so glyphs sit where the layout put them.
        FT_Outline_Translate(outline, static_cast<FT_Pos>(std::lround((gx - fx) * 64)), -static_cast<FT_Pos>(std::lround((gy - fy) * 64)));
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        FT_Bitmap const& bm = face->glyph->bitmap;
        int const left = static_cast<int>(fx) + face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline, so baseline row 30 with a top of 12 starts
        // at row 18.
        int const topRow = static_cast<int>(fy) - face->glyph->bitmap_top;
        bool const isLit = highlight && g.cluster >= highlight->start && g.cluster < highlight->end;
        auto& target = isLit ? lit : coverage;
        for (unsigned row = 0; row < bm.rows; ++row) {
            int y = topRow + static_cast<int>(row);
            if (y < 0 || y >= h)
                continue;
            // Rows lie pitch bytes apart, which may be more than the width.
            uint8_t const* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = left + static_cast<int>(col);
                if (x < 0 || x >= w || src[col] == 0)
                    continue;
                // Two half-covered layers of 128 give 255 - 127 * 127 / 255 = 192.
                uint8_t& dst = target[static_cast<size_t>(y) * w + x];
                // Overlapping glyphs (marks on their base) add up like paint, never above full.
                dst = static_cast<uint8_t>(255 - (255 - dst) * (255 - src[col]) / 255);
            }
        }
    }

    // The lit and marker buffers are filled only with a highlight; otherwise one flat colour is
    // written and coverage itself becomes the alpha.
    if (highlight) {
        composeHighlight(*image, coverage, color, lit, highlight->color, mark, highlight->markColor, highlight->markAlpha);
        return image;
    }
    uint8_t const r = (color >> 16) & 0xFF;
    uint8_t const gch = (color >> 8) & 0xFF;
    uint8_t const b = color & 0xFF;
    for (size_t i = 0; i < coverage.size(); ++i) {
        if (coverage[i] == 0)
            continue;
        image->rgba[i * 4 + 0] = r;
        image->rgba[i * 4 + 1] = gch;
        image->rgba[i * 4 + 2] = b;
        image->rgba[i * 4 + 3] = coverage[i];
    }
    return image;
}

}
