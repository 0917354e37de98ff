#pragma once

#include "platform/text/FontSet.h"
#include "platform/text/HtmlParser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct hb_buffer_t hb_buffer_t;

namespace platform::text {

enum class BaseDirection { Auto, RightToLeft };

// A shaped glyph; advances and offsets are in ems, so one shaping serves every font size.
struct Glyph {
    uint32_t id;
    uint32_t cluster;
    float advance;
    float xOffset;
    float yOffset;
};

// A stretch of one bidi level, script, face and style, shaped in one piece with its context.
struct ShapedRun {
    size_t start;
    size_t end;
    uint8_t level;
    Face const* face;
    bool syntheticBold;
    bool syntheticItalic;
    // In visual order, as HarfBuzz gives them.
    std::vector<Glyph> glyphs;
};

// One paragraph (no line breaks inside), itemised and shaped once.
struct ShapedParagraph {
    std::u16string text;
    uint8_t baseLevel = 0;
    std::vector<ShapedRun> runs;
    // Advance of each UTF-16 unit in ems; a cluster's whole advance sits on its first unit.
    std::vector<double> advance;
    // Metrics used for a line with no glyphs.
    FontMetrics emptyMetrics;
};

// Itemises a paragraph by bidi level (ICU), script and font, picking fonts per character across
// the embedded set, and shapes each run with HarfBuzz.
class Shaper {
public:
    explicit Shaper(FontSet const& fonts);
    Shaper(Shaper const&) = delete;
    Shaper& operator=(Shaper const&) = delete;

    // `styles` are offsets into `text`.
    ShapedParagraph shape(std::u16string text, std::vector<StyleRun> const& styles, std::string const& family, BaseDirection direction);

private:
    std::vector<int> candidateOrder(std::string const& family, bool cjk) const;

    FontSet const& m_fonts;
    std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> m_buffer;
};

}
