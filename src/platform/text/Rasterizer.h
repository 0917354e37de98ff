#pragma once

#include "platform/Image.h"
#include "platform/text/Layout.h"
#include "platform/text/TextFormat.h"

namespace platform::text {

// Draws laid-out glyphs with FreeType into a transparent RGBA picture of the box.
class Rasterizer {
public:
    // A part of the text lit up: its glyphs in another colour over a soft marker.
    struct Highlight {
        size_t start = 0;
        size_t end = 0;
        uint32_t color = 0xFFD24A;
        uint32_t markColor = 0xFFD24A;
        double markAlpha = 0.3;
    };

    static ImagePtr draw(Layout const& layout, double boxWidth, double boxHeight, uint32_t color, AntiAlias mode, double pixelsPerUnit,
        Highlight const* highlight = nullptr);
};

}
