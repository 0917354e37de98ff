#pragma once

#include "platform/DisplayObject.h"
#include "platform/Image.h"
#include "platform/text/HtmlParser.h"
#include "platform/text/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace text {
class Layout;
}

// A rich text field drawn at a fixed box size. Its layout is computed synchronously on every
// change, so the measured text height can be read right after a format change.
class TextBox : public DisplayObject {
public:
    TextBox(double boxWidth, double boxHeight);
    ~TextBox() override;

    // Plain text as UTF-8, and its length in UTF-16 units.
    std::string const& text() const { return m_plain; }
    size_t length() const;
    void setText(std::string plain);
    // HTML subset: character references, <br>, <b>, <i>; unknown tags are dropped, never shown.
    void setHtmlText(std::string const& html);

    // The format given to text set from now on.
    TextFormat const& defaultTextFormat() const { return m_defaultFormat; }
    void setDefaultTextFormat(TextFormat f) { m_defaultFormat = std::move(f); }
    // The format of the current text (of its first character).
    TextFormat const& currentFormat() const { return m_format; }
    // Applies a format to the whole current text.
    void setTextFormat(TextFormat f);

    double boxWidth() const { return m_boxWidth; }
    double boxHeight() const { return m_boxHeight; }
    void setBoxSize(double w, double h);

    Wrap wrap() const { return m_wrap; }
    void setWrap(Wrap w);
    bool multiline() const { return m_multiline; }
    void setMultiline(bool m);
    LineHeight lineHeight() const { return m_lineHeight; }
    void setLineHeight(LineHeight l);
    VerticalAlign verticalAlign() const { return m_verticalAlign; }
    void setVerticalAlign(VerticalAlign v);
    TextDirection direction() const { return m_direction; }
    void setDirection(TextDirection d);
    bool embedFonts() const { return m_embedFonts; }
    void setEmbedFonts(bool e);
    AntiAlias antiAlias() const { return m_antiAlias; }
    void setAntiAlias(AntiAlias a);
    // The inner margin on each side. Text wraps at the box width less both margins.
    static constexpr double Margin = TextBoxMargin;
    // In a right-to-left box, Left and Right alignment mean the start and the end of the line, so a
    // start-aligned box drawn for left-to-right text lines up on the right for Hebrew and Arabic.

    // Lights up the characters [start, end) of the text (UTF-16 offsets) without moving anything,
    // as a reading voice reaches them; nullopt puts the text back as it was.
    struct Highlight {
        size_t start = 0;
        size_t end = 0;
        bool operator==(Highlight const&) const = default;
    };
    std::optional<Highlight> const& highlight() const { return m_highlight; }
    void setHighlight(std::optional<Highlight> highlight);
    // Where the lit characters are drawn, one box a line, in box units.
    std::vector<Rect> highlightBoxes() const;

    // Height of the laid-out text in box units, without the margins; 0 for an empty text.
    double textHeight() const;

    // Changes on every visible change; the renderer re-rasterises only when it moved.
    uint64_t revision() const { return m_revision; }
    // The text drawn into a transparent picture of the box at `pixelsPerUnit`.
    ImagePtr rasterize(double pixelsPerUnit) const;
    // The lines and glyphs as laid out now, for tools and tests that look inside.
    text::Layout const& laidOut() const { return layout(); }

    Rect contentBounds() const override { return { 0, 0, m_boxWidth, m_boxHeight }; }

private:
    void changed();
    void shapingChanged();
    text::Layout const& layout() const;

    std::string m_plain;
    std::u16string m_text;
    // Bold and italic stretches of the HTML text; empty for plain text.
    std::vector<text::StyleRun> m_styles;
    TextFormat m_defaultFormat;
    TextFormat m_format;
    double m_boxWidth;
    double m_boxHeight;
    Wrap m_wrap = Wrap::None;
    bool m_multiline = false;
    LineHeight m_lineHeight = LineHeight::Font;
    VerticalAlign m_verticalAlign = VerticalAlign::Top;
    TextDirection m_direction = TextDirection::LeftToRight;
    bool m_embedFonts = true;
    AntiAlias m_antiAlias = AntiAlias::Normal;
    std::optional<Highlight> m_highlight;
    uint64_t m_revision = 1;
    mutable std::unique_ptr<text::Layout> m_layout;
    mutable bool m_layoutDirty = true;
    // Moves when the text, its font, direction or line breaking mode change: only then is it shaped again.
    uint64_t m_shapingRevision = 1;
    mutable ImagePtr m_raster;
    mutable uint64_t m_rasterRevision = 0;
    mutable double m_rasterScale = 0;
};

using TextBoxPtr = std::shared_ptr<TextBox>;

}
