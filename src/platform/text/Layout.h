#pragma once

#include "platform/Geometry.h"
#include "platform/text/Shaper.h"
#include "platform/text/TextFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::text {

// What the layout of a box depends on. Shaping depends only on the first group; a change of size,
// width or alignment only breaks and places the shaped text again.
struct LayoutInput {
    std::u16string const* text = nullptr;
    std::vector<StyleRun> const* styles = nullptr;
    std::string font;
    TextDirection direction = TextDirection::LeftToRight;
    bool multiline = false;
    // Moves whenever one of the fields above changes.
    uint64_t shapingRevision = 0;

    double size = 12;
    double boxWidth = 0;
    double boxHeight = 0;
    Wrap wrap = Wrap::None;
    LineHeight lineHeight = LineHeight::Font;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
};

struct PlacedGlyph {
    Face const* face;
    uint32_t id;
    // Pen position on the baseline, in box units.
    double x;
    double y;
    // Offset of the character in the box's text (UTF-16 units).
    size_t cluster;
    bool syntheticBold;
    bool syntheticItalic;
};

struct LaidOutLine {
    // UTF-16 offsets into the box's text; trailing white space is left out.
    size_t start;
    size_t end;
    double x;
    double width;
    double top;
    double height;
    double baseline;
};

// A box's text shaped once and broken into lines at the current size.
class Layout {
public:
    void update(LayoutInput const& input);

    double textHeight() const { return m_textHeight; }
    double size() const { return m_size; }
    std::vector<LaidOutLine> const& lines() const { return m_lines; }
    // In visual order, line by line.
    std::vector<PlacedGlyph> const& glyphs() const { return m_glyphs; }
    // The box, in box units, that the glyphs' outlines cover; empty when no glyph has any. Fonts
    // differ widely in the room their lines leave above and below the letters, so this, not the
    // line boxes, tells whether a text is drawn inside its box.
    Rect inkBounds() const;
    // The boxes, one a line, that cover the glyphs of the characters [start, end) (UTF-16
    // offsets); a range broken over lines, or split by bidi, gets one box per line it touches.
    std::vector<Rect> boxesOf(size_t start, size_t end) const;

private:
    struct Paragraph {
        size_t offset;
        ShapedParagraph shaped;
        std::vector<size_t> breaks;
        std::vector<size_t> graphemes;
        // prefix[i] = advance of units [0, i) in ems.
        std::vector<double> prefix;
    };

    void shape(LayoutInput const& input);
    void breakParagraph(Paragraph& p, double widthEm, std::vector<std::pair<size_t, size_t>>& out);
    void placeLine(Paragraph const& p, size_t start, size_t end, LayoutInput const& input, double top);

    uint64_t m_shapingRevision = 0;
    bool m_shaped = false;
    std::vector<Paragraph> m_paragraphs;
    double m_textHeight = 0;
    double m_size = 0;
    std::vector<LaidOutLine> m_lines;
    std::vector<PlacedGlyph> m_glyphs;
};

}
