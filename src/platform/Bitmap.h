#pragma once

#include "platform/DisplayObject.h"
#include "platform/Image.h"

#include <string>

namespace platform {

// A picture: either an artwork file of the install directory or decoded pixels in memory.
// Its natural size is in design units and need not equal the pixel size.
enum class Opacity { Transparent, Opaque };

class Bitmap : public DisplayObject {
public:
    Bitmap(std::string artPath, double naturalWidth, double naturalHeight, Opacity opacity = Opacity::Transparent)
        : m_artPath(std::move(artPath))
        , m_naturalWidth(naturalWidth)
        , m_naturalHeight(naturalHeight)
        , m_drawn { 0, 0, naturalWidth, naturalHeight }
        , m_opaque(opacity == Opacity::Opaque)
    {
    }
    // An artwork file that holds only part of its design rectangle, given as fractions of it.
    Bitmap(std::string artPath, double naturalWidth, double naturalHeight, Rect drawnPart, Opacity opacity)
        : m_artPath(std::move(artPath))
        , m_naturalWidth(naturalWidth)
        , m_naturalHeight(naturalHeight)
        , m_drawn { drawnPart.x * naturalWidth, drawnPart.y * naturalHeight, drawnPart.width * naturalWidth,
            drawnPart.height * naturalHeight }
        , m_opaque(opacity == Opacity::Opaque)
    {
    }
    explicit Bitmap(ImagePtr image)
        : m_image(std::move(image))
        , m_naturalWidth(m_image ? m_image->sourceWidth : 0)
        , m_naturalHeight(m_image ? m_image->sourceHeight : 0)
        , m_drawn { 0, 0, m_naturalWidth, m_naturalHeight }
        , m_opaque(m_image && m_image->opaque)
    {
    }

    // Path relative to the install directory, e.g. "art/sun.png"; empty for in-memory pictures.
    std::string const& artPath() const { return m_artPath; }
    ImagePtr const& image() const { return m_image; }
    double naturalWidth() const { return m_naturalWidth; }
    double naturalHeight() const { return m_naturalHeight; }
    // Every pixel of the picture is opaque: it hides what lies below it.
    bool opaque() const { return m_opaque; }

    Rect contentBounds() const override { return { 0, 0, m_naturalWidth, m_naturalHeight }; }
    // Where the picture's pixels go, in the object's own coordinates: the part of the content
    // bounds that holds the drawing.
    Rect const& drawnBounds() const { return m_drawn; }

private:
    std::string m_artPath;
    ImagePtr m_image;
    double m_naturalWidth;
    double m_naturalHeight;
    Rect m_drawn;
    bool m_opaque;
};

}
