#pragma once

#include "platform/Image.h"
#include "platform/TextBox.h"
#include "platform/text/Layout.h"

namespace platform::text {

// Draws laid-out glyphs with FreeType into a transparent RGBA picture of the box.
class Rasterizer {
public:
    static ImagePtr draw(Layout const& layout, double boxWidth, double boxHeight, uint32_t color, AntiAlias mode,
        double pixelsPerUnit);
};

}
