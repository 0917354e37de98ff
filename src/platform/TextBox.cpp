/*
 * Keeps a text with its format and turns it into a layout and a picture only when one is asked
 * for. Setters store the value and report through changed() or shapingChanged(), which move
 * revision counters and mark the layout stale; layout() then brings it up to date on the next
 * read, so several setters in a row cost one update. rasterize() redraws when the revision or the
 * scale differs from those of the picture it holds.
 */
#include "platform/TextBox.h"

#include "platform/text/Layout.h"
#include "platform/text/Rasterizer.h"

namespace platform {

TextBox::TextBox(double boxWidth, double boxHeight)
    : m_boxWidth(boxWidth)
    , m_boxHeight(boxHeight)
{
}

// Defined here because the header only forward-declares text::Layout, and the unique_ptr needs the
// complete type to delete it.
TextBox::~TextBox() = default;

size_t TextBox::length() const
{
    return m_text.size();
}

void TextBox::setText(std::string plain)
{
    // The plain text alone is not enough to compare: after the HTML "<b>Hi</b>" it is already
    // "Hi", yet setting "Hi" must still drop the bold run.
    if (plain == m_plain && m_styles.empty() && m_format == m_defaultFormat)
        return;
    m_text = text::HtmlParser::plain(plain);
    m_plain = std::move(plain);
    // A highlight counts in the old text's characters.
    m_highlight.reset();
    m_styles.clear();
    m_format = m_defaultFormat;
    shapingChanged();
}

void TextBox::setHtmlText(std::string const& html)
{
    text::StyledText parsed = text::HtmlParser::parse(html);
    // On this early return a highlight survives, as its offsets still fit the same characters.
    if (parsed.text == m_text && parsed.runs == m_styles && m_format == m_defaultFormat)
        return;
    m_text = std::move(parsed.text);
    m_styles = std::move(parsed.runs);
    // Rebuilt from the parsed characters, so text() gives "AB" for "A<b>B</b>". It reads m_text
    // and so must follow the move above.
    m_plain = text::HtmlParser::toUtf8(m_text);
    m_highlight.reset();
    m_format = m_defaultFormat;
    shapingChanged();
}

void TextBox::setTextFormat(TextFormat f)
{
    if (f == m_format)
        return;
    // Compared before the move below overwrites the old format. A new size, color or alignment
    // needs no new shaping.
    bool const fontChanged = f.font != m_format.font;
    m_format = std::move(f);
    if (fontChanged)
        shapingChanged();
    else
        changed();
}

void TextBox::setBoxSize(double w, double h)
{
    if (w == m_boxWidth && h == m_boxHeight)
        return;
    m_boxWidth = w;
    m_boxHeight = h;
    changed();
}

void TextBox::setWrap(Wrap w)
{
    if (w == m_wrap)
        return;
    m_wrap = w;
    changed();
}

void TextBox::setMultiline(bool m)
{
    if (m == m_multiline)
        return;
    m_multiline = m;
    shapingChanged();
}

void TextBox::setLineHeight(LineHeight l)
{
    if (l == m_lineHeight)
        return;
    m_lineHeight = l;
    changed();
}

void TextBox::setVerticalAlign(VerticalAlign v)
{
    if (v == m_verticalAlign)
        return;
    m_verticalAlign = v;
    changed();
}

void TextBox::setDirection(TextDirection d)
{
    if (d == m_direction)
        return;
    m_direction = d;
    shapingChanged();
}

void TextBox::setEmbedFonts(bool e)
{
    // Every font this app draws with is embedded, so the flag is kept for the fitting to read
    // but changes nothing on screen.
    m_embedFonts = e;
}

void TextBox::setAntiAlias(AntiAlias a)
{
    if (a == m_antiAlias)
        return;
    m_antiAlias = a;
    invalidate();
    // The layout is not given the anti-alias mode, so it stays valid; moving the revision is
    // enough to make rasterize() draw again.
    ++m_revision;
}

double TextBox::textHeight() const
{
    return layout().textHeight();
}

void TextBox::changed()
{
    invalidate();
    ++m_revision;
    m_layoutDirty = true;
}

void TextBox::shapingChanged()
{
    // Tells the layout that its shaped text is out of date. A new box width goes through changed()
    // alone and leaves this number as it was.
    ++m_shapingRevision;
    changed();
}

text::Layout const& TextBox::layout() const
{
    if (!m_layout)
        m_layout = std::make_unique<text::Layout>();
    if (m_layoutDirty) {
        text::LayoutInput in;
        // Text and styles are passed by address, not copied, so they must not change while
        // update() runs.
        in.text = &m_text;
        in.styles = &m_styles;
        in.font = m_format.font;
        in.direction = m_direction;
        in.multiline = m_multiline;
        in.shapingRevision = m_shapingRevision;
        in.size = m_format.size;
        in.boxWidth = m_boxWidth;
        in.boxHeight = m_boxHeight;
        in.wrap = m_wrap;
        in.lineHeight = m_lineHeight;
        in.align = m_format.align;
        in.verticalAlign = m_verticalAlign;
        m_layout->update(in);
        m_layoutDirty = false;
    }
    return *m_layout;
}

void TextBox::setHighlight(std::optional<Highlight> highlight)
{
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    changed();
}

std::vector<Rect> TextBox::highlightBoxes() const
{
    if (!m_highlight)
        return {};
    return layout().boxesOf(m_highlight->start, m_highlight->end);
}

ImagePtr TextBox::rasterize(double pixelsPerUnit) const
{
    // Only one picture is kept and the scale must match exactly, so switching between two scales
    // draws anew each time.
    if (m_raster && m_rasterRevision == m_revision && m_rasterScale == pixelsPerUnit)
        return m_raster;
    std::optional<text::Rasterizer::Highlight> lit;
    if (m_highlight)
        lit = text::Rasterizer::Highlight { m_highlight->start, m_highlight->end };
    // The highlight pointer refers to the local above, which outlives this call; null means
    // nothing is lit.
    m_raster = text::Rasterizer::draw(layout(), m_boxWidth, m_boxHeight, m_format.color, m_antiAlias, pixelsPerUnit, lit ? &*lit : nullptr);
    m_rasterRevision = m_revision;
    m_rasterScale = pixelsPerUnit;
    return m_raster;
}

}
