/*
 * Places styled text in a box as lines and glyphs. update() calls shape() when the shaping
 * revision has moved; it splits multiline text at newlines and keeps advances in ems, so a new
 * size or width reuses them. breakParagraph() then cuts each paragraph into ranges, placeLine()
 * turns a range into one line and its glyphs, and update() shifts the whole result vertically.
 * inkBounds() and boxesOf() read what the last update() left.
 */
#include "platform/text/Layout.h"

#include "platform/text/LineBreaker.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <limits>

namespace platform::text {

namespace {

bool isSpace(char16_t c)
{
    return u_isUWhiteSpace(c) || c == u'\n';
}

bool hasKana(std::u16string const& text)
{
    // Hiragana and Katakana, with the half-width Katakana forms.
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9D); });
}

// Half a hundredth of an em: room for rounding in the sums of advances.
constexpr double kSlack = 0.005;

}

// Dereferences input.text and input.styles, so both must be set whenever the revision has moved.
// Empty text leaves no paragraphs, and update() then produces no lines.
void Layout::shape(LayoutInput const& input)
{
    m_paragraphs.clear();
    std::u16string const& text = *input.text;
    std::vector<StyleRun> const& styles = *input.styles;
    Shaper shaper(FontSet::shared());
    // Japanese is broken between phrases, as its readers expect, not between any two characters
    // (which splits names); kana tell a Japanese text from a Chinese one.
    LineBreaker& breaker = LineBreaker::forLocale(hasKana(text) ? "ja@lw=phrase" : "");
    BaseDirection dir = input.direction == TextDirection::RightToLeft ? BaseDirection::RightToLeft : BaseDirection::Auto;

    // Clips the style runs to the paragraph and rebases them: for offset 6 and length 5, a run
    // 4..9 becomes 0..3.
    auto addParagraph = [&](size_t offset, std::u16string para) {
        std::vector<StyleRun> local;
        for (auto const& r : styles) {
            size_t s = std::max(r.start, offset);
            size_t e = std::min(r.end, offset + para.size());
            if (s < e)
                local.push_back({ s - offset, e - offset, r.style });
        }
        Paragraph p;
        p.offset = offset;
        // Must come before the shaping call, which takes para by move.
        p.breaks = breaker.opportunities(para);
        p.shaped = shaper.shape(std::move(para), local, input.font, dir);
        // One entry more than there are advances, so the width of [a, b) is prefix[b] - prefix[a]:
        // advances 0.5, 0.25, 0.5 give 0, 0.5, 0.75, 1.25.
        p.prefix.assign(p.shaped.advance.size() + 1, 0.0);
        for (size_t i = 0; i < p.shaped.advance.size(); ++i)
            p.prefix[i + 1] = p.prefix[i] + p.shaped.advance[i];
        m_paragraphs.push_back(std::move(p));
    };

    if (text.empty())
        return;
    if (!input.multiline) {
        // A one-line box shows its line breaks as spaces.
        std::u16string flat = text;
        // One unit replaces one unit, so offsets still match the box's text.
        std::replace(flat.begin(), flat.end(), u'\n', u' ');
        addParagraph(0, std::move(flat));
        return;
    }
    size_t start = 0;
    while (true) {
        size_t nl = text.find(u'\n', start);
        size_t end = nl == std::u16string::npos ? text.size() : nl;
        // The newline itself belongs to no paragraph. An "a" followed by a newline gives "a" at 0
        // and an empty paragraph at 2, which still takes up a line.
        addParagraph(start, text.substr(start, end - start));
        if (nl == std::u16string::npos)
            break;
        start = nl + 1;
    }
}

void Layout::breakParagraph(Paragraph& p, double widthEm, std::vector<std::pair<size_t, size_t>>& out)
{
    std::u16string const& t = p.shaped.text;
    size_t const n = t.size();
    if (n == 0) {
        out.emplace_back(0, 0);
        return;
    }
    // Trailing white space belongs to the line's range but not to its width, so a space after a
    // word cannot push that word onto the next line.
    auto visibleEnd = [&](size_t s, size_t e) {
        while (e > s && isSpace(t[e - 1]))
            --e;
        return e;
    };
    auto width = [&](size_t s, size_t e) { return p.prefix[visibleEnd(s, e)] - p.prefix[s]; };

    size_t bi = 0;
    size_t s = 0;
    while (s < n) {
        while (bi < p.breaks.size() && p.breaks[bi] <= s)
            ++bi;
        size_t best = 0;
        size_t k = bi;
        // Takes the last break that fits. With breaks at 4, 8 and 12 and widths of 1.8, 3.9 and 6
        // em, a 4 em line ends at 8. best stays 0 when none fits, a value no break after s can
        // have.
        while (k < p.breaks.size() && width(s, p.breaks[k]) <= widthEm + kSlack) {
            best = p.breaks[k];
            ++k;
        }
        if (best == 0) {
            // A word longer than the line: cut it between characters, at least one per line.
            size_t limit = bi < p.breaks.size() ? p.breaks[bi] : n;
            if (p.graphemes.empty())
                p.graphemes = LineBreaker::forLocale("").graphemes(t);
            // The first boundary after s is taken even if it is too wide. Each pass thus moves s
            // forward and the loop ends, even at width 0.
            auto g = std::upper_bound(p.graphemes.begin(), p.graphemes.end(), s);
            best = g == p.graphemes.end() ? limit : std::min(*g, limit);
            for (; g != p.graphemes.end() && *g <= limit; ++g) {
                if (width(s, *g) > widthEm + kSlack)
                    break;
                best = *g;
            }
        }
        out.emplace_back(s, best);
        s = best;
    }
}

void Layout::placeLine(Paragraph const& p, size_t start, size_t end, LayoutInput const& input, double top)
{
    std::u16string const& t = p.shaped.text;
    size_t visible = end;
    while (visible > start && isSpace(t[visible - 1]))
        --visible;

    struct Piece {
        ShapedRun const* run;
        size_t start;
        size_t end;
    };
    std::vector<Piece> pieces;
    std::vector<UBiDiLevel> levels;
    for (auto const& run : p.shaped.runs) {
        size_t s = std::max(run.start, start);
        size_t e = std::min(run.end, visible);
        if (s < e) {
            pieces.push_back({ &run, s, e });
            levels.push_back(run.level);
        }
    }
    // Maps visual position to index in pieces: levels 0, 1, 1, 0 give the order 0, 2, 1, 3.
    std::vector<int32_t> order(pieces.size());
    if (!pieces.empty())
        ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());

    FontMetrics m { 0, 0, 0 };
    double widthEm = 0;
    // The largest value of each metric wins, so a line that mixes fonts has room for all of them.
    for (auto const& piece : pieces) {
        FontMetrics const& fm = piece.run->face->metrics();
        m.ascender = std::max(m.ascender, fm.ascender);
        m.descender = std::max(m.descender, fm.descender);
        m.lineGap = std::max(m.lineGap, fm.lineGap);
        for (auto const& g : piece.run->glyphs) {
            if (g.cluster >= piece.start && g.cluster < piece.end)
                widthEm += g.advance;
        }
    }
    if (pieces.empty())
        m = p.shaped.emptyMetrics;

    double const size = input.size;
    LaidOutLine line {};
    line.start = p.offset + start;
    line.end = p.offset + visible;
    line.width = widthEm * size;
    line.top = top;
    // The baseline splits the fixed height in the font's proportions: size 20 with ascender 1 and
    // descender 0.25 puts it 16 below top. The other branch gives height 25 and baseline 20 when
    // there is no line gap.
    if (input.lineHeight == LineHeight::EqualsSize) {
        line.height = size;
        double total = m.ascender + m.descender;
        line.baseline = top + (total > 0 ? size * m.ascender / total : size * 0.8);
    } else {
        line.height = (m.ascender + m.descender + m.lineGap) * size;
        line.baseline = top + m.ascender * size;
    }

    // In a right-to-left paragraph, Left and Right name the start and the end of the line. A
    // paragraph whose text starts right to left is one even in a box set up for left to right,
    // so a Hebrew title in a start-aligned box starts at the right.
    bool const rightToLeft = input.direction == TextDirection::RightToLeft || (p.shaped.baseLevel & 1) != 0;
    TextAlign align = input.align;
    if (rightToLeft && align != TextAlign::Center)
        align = align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
    double const avail = std::max(0.0, input.boxWidth - 2 * TextBoxMargin);
    // A line wider than avail is not clamped: centred it sticks out on both sides, right-aligned
    // on the left.
    switch (align) {
    case TextAlign::Left:
        line.x = TextBoxMargin;
        break;
    case TextAlign::Center:
        line.x = TextBoxMargin + (avail - line.width) / 2;
        break;
    case TextAlign::Right:
        line.x = TextBoxMargin + avail - line.width;
        break;
    }

    double pen = line.x;
    for (int32_t vi : order) {
        Piece const& piece = pieces[static_cast<size_t>(vi)];
        for (auto const& g : piece.run->glyphs) {
            if (g.cluster < piece.start || g.cluster >= piece.end)
                continue;
            // yOffset grows upwards but y in the box grows downwards, hence the minus. Offsets
            // move the glyph, not the pen. The cluster is made relative to the whole text, as
            // boxesOf() compares it with line ranges.
            m_glyphs.push_back({ piece.run->face, g.id, pen + g.xOffset * size, line.baseline - g.yOffset * size, p.offset + g.cluster,
                piece.run->syntheticBold, piece.run->syntheticItalic });
            pen += g.advance * size;
        }
    }
    m_lines.push_back(line);
}

void Layout::update(LayoutInput const& input)
{
    // m_shaped covers the first call, whose revision may equal the initial 0. A caller that
    // changes the text without moving the revision gets the old shaping.
    if (!m_shaped || input.shapingRevision != m_shapingRevision) {
        shape(input);
        m_shaped = true;
        m_shapingRevision = input.shapingRevision;
    }
    m_size = input.size;
    m_lines.clear();
    m_glyphs.clear();
    m_textHeight = 0;
    // Leaves no lines, no glyphs and height 0, and keeps a zero size out of the division below.
    if (m_paragraphs.empty() || input.size <= 0)
        return;

    // Infinite width lets every break fit. With word wrap the inner width becomes ems: 120 units
    // at size 12 is 10.
    double widthEm = std::numeric_limits<double>::infinity();
    if (input.wrap == Wrap::Words)
        widthEm = std::max(0.0, input.boxWidth - 2 * TextBoxMargin) / input.size;

    double top = 0;
    std::vector<std::pair<size_t, size_t>> ranges;
    for (auto& p : m_paragraphs) {
        ranges.clear();
        breakParagraph(p, widthEm, ranges);
        for (auto const& [s, e] : ranges) {
            placeLine(p, s, e, input, top);
            top += m_lines.back().height;
        }
    }
    m_textHeight = top;

    double const inner = input.boxHeight - 2 * TextBoxMargin;
    double offset = TextBoxMargin;
    // Text taller than the box keeps its first line in view.
    if (input.verticalAlign == VerticalAlign::Middle && m_textHeight < inner)
        offset += (inner - m_textHeight) / 2;
    // Lines and glyphs were placed from top 0, so both must move by the same offset. An inner
    // height of 100 with 40 of centred text adds 30 to the margin.
    for (auto& line : m_lines) {
        line.top += offset;
        line.baseline += offset;
    }
    for (auto& g : m_glyphs)
        g.y += offset;
}

Rect Layout::inkBounds() const
{
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    for (auto const& g : m_glyphs) {
        hb_glyph_extents_t e {};
        if (!g.face || !hb_font_get_glyph_extents(g.face->hbFont(), g.id, &e) || e.width == 0 || e.height == 0)
            continue;
        double const k = m_size / g.face->unitsPerEm();
        // HarfBuzz measures up from the baseline; the box measures down from its top.
        double const x0 = g.x + e.x_bearing * k, x1 = x0 + e.width * k;
        // HarfBuzz gives an ordinary glyph a negative height, so y1 lies below y0: with k = 0.02,
        // baseline 50, bearing 700 and height -700, y runs from 36 to 50.
        double const y0 = g.y - e.y_bearing * k, y1 = y0 - e.height * k;
        left = std::min({ left, x0, x1 });
        right = std::max({ right, x0, x1 });
        top = std::min({ top, y0, y1 });
        bottom = std::max({ bottom, y0, y1 });
    }
    if (right < left)
        return {};
    return { left, top, right - left, bottom - top };
}

std::vector<Rect> Layout::boxesOf(size_t start, size_t end) const
{
    std::vector<Rect> boxes;
    if (start >= end)
        return boxes;
    size_t g = 0;
    for (auto const& line : m_lines) {
        double left = 0, right = 0;
        bool found = false;
        // Glyphs come line by line in visual order; a glyph reaches to the next one to its right.
        size_t const first = g;
        // g carries on from line to line, so m_glyphs must keep the order of m_lines.
        while (g < m_glyphs.size() && m_glyphs[g].cluster >= line.start && m_glyphs[g].cluster < line.end)
            ++g;
        for (size_t i = first; i < g; ++i) {
            auto const& glyph = m_glyphs[i];
            if (glyph.cluster < start || glyph.cluster >= end)
                continue;
            double edge = line.x + line.width;
            for (size_t j = i + 1; j < g; ++j) {
                // Passes over glyphs at the same x, such as a mark on its letter: with x at 16, 16
                // and 22, the first reaches to 22 rather than having no width. The last glyph
                // reaches to the line's end.
                if (m_glyphs[j].x > glyph.x) {
                    edge = m_glyphs[j].x;
                    break;
                }
            }
            left = found ? std::min(left, glyph.x) : glyph.x;
            right = found ? std::max(right, edge) : edge;
            found = true;
        }
        if (found)
            boxes.push_back({ left, line.top, right - left, line.height });
    }
    return boxes;
}

}
