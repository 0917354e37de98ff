#include "platform/text/Shaper.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace platform::text {

namespace {

bool isCjk(UScriptCode s)
{
    return s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA || s == USCRIPT_HANGUL || s == USCRIPT_BOPOMOFO
        || s == USCRIPT_KATAKANA_OR_HIRAGANA;
}

bool isWeakScript(UScriptCode s)
{
    return s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_UNKNOWN;
}

// Characters that must stay in the font of the character before them: marks would lose their
// base, joiners and spaces would split a run for nothing.
bool followsPrevious(UChar32 c)
{
    int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK
        || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == ' ' || c == 0xA0;
}

hb_script_t hbScript(UScriptCode s)
{
    if (isWeakScript(s))
        return HB_SCRIPT_COMMON;
    char const* name = uscript_getShortName(s);
    return name ? hb_script_from_string(name, -1) : HB_SCRIPT_COMMON;
}

FontStyle styleAt(std::vector<StyleRun> const& styles, size_t i)
{
    for (auto const& r : styles) {
        if (i >= r.start && i < r.end)
            return r.style;
    }
    return FontStyle::Regular;
}

// What itemising learns about one UTF-16 unit. A low surrogate has no character of its own
// (`c` is -1) and takes the family and style of the unit before it.
struct Unit {
    UChar32 c;
    UScriptCode script;
    int family;
    FontStyle style;
};

struct BidiLevels {
    std::vector<uint8_t> levels;
    uint8_t base = 0;
};

// The bidi level of every UTF-16 unit. Should ICU fail, every unit takes the paragraph's level.
BidiLevels bidiLevels(std::u16string const& t, BaseDirection direction)
{
    int32_t const n = static_cast<int32_t>(t.size());
    BidiLevels out { std::vector<uint8_t>(t.size(), 0), 0 };
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUBiDiPointer bidi(ubidi_openSized(n, 0, &status));
    UBiDiLevel paraLevel = direction == BaseDirection::RightToLeft ? 1 : UBIDI_DEFAULT_LTR;
    ubidi_setPara(bidi.getAlias(), reinterpret_cast<UChar const*>(t.data()), n, paraLevel, nullptr, &status);
    if (U_SUCCESS(status)) {
        UBiDiLevel const* l = ubidi_getLevels(bidi.getAlias(), &status);
        if (U_SUCCESS(status) && l)
            std::copy(l, l + n, out.levels.begin());
        out.base = ubidi_getParaLevel(bidi.getAlias());
    }
    if (U_FAILURE(status))
        std::fill(out.levels.begin(), out.levels.end(), out.base);
    return out;
}

// Each unit's character and script; an unpaired surrogate reads as U+FFFD.
std::vector<Unit> unitsWithScripts(std::u16string const& t)
{
    int32_t const n = static_cast<int32_t>(t.size());
    std::vector<Unit> units(t.size(), Unit { 0, USCRIPT_COMMON, 0, FontStyle::Regular });
    for (int32_t i = 0; i < n;) {
        int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(t.data(), i, n, c);
        if (U_IS_SURROGATE(c))
            c = 0xFFFD;
        UErrorCode e = U_ZERO_ERROR;
        UScriptCode s = uscript_getScript(c, &e);
        for (int32_t k = start; k < i; ++k) {
            units[k].c = k == start ? c : -1;
            units[k].script = s;
        }
    }
    return units;
}

// Common and Inherited characters take the script of the letter before them, or, at the start
// of the text, of the first letter after them.
void spreadWeakScripts(std::vector<Unit>& units)
{
    UScriptCode last = USCRIPT_COMMON;
    for (auto& u : units) {
        if (isWeakScript(u.script))
            u.script = last;
        else
            last = u.script;
    }
    last = USCRIPT_COMMON;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        if (isWeakScript(it->script))
            it->script = last;
        else
            last = it->script;
    }
}

// The first real letter of the script run that starts at `i`; the run's font is the first that has it.
UChar32 probeLetter(std::vector<Unit> const& units, size_t i)
{
    UScriptCode const script = units[i].script;
    for (size_t k = i; k < units.size() && units[k].script == script; ++k) {
        UChar32 c = units[k].c;
        if (c >= 0 && !followsPrevious(c) && u_isalpha(c))
            return c;
    }
    return units[i].c;
}

// Where the run that starts at `start` ends: the next change of level, script, family or style.
size_t runEnd(std::vector<uint8_t> const& levels, std::vector<Unit> const& units, size_t start)
{
    size_t end = start + 1;
    while (end < units.size() && levels[end] == levels[start] && units[end].script == units[start].script
        && units[end].family == units[start].family && units[end].style == units[start].style)
        ++end;
    return end;
}

struct StyledFace {
    Face const* face;
    bool syntheticBold;
    bool syntheticItalic;
};

// The family's face for a style; what the family lacks is drawn synthetically on a face it has.
StyledFace faceFor(Family const& family, FontStyle want)
{
    StyledFace out { family.exact(want), false, false };
    if (!out.face && want == FontStyle::BoldItalic) {
        if ((out.face = family.exact(FontStyle::Bold)))
            out.syntheticItalic = true;
        else if ((out.face = family.exact(FontStyle::Italic)))
            out.syntheticBold = true;
    }
    if (!out.face) {
        out.face = family.regular();
        out.syntheticBold = want == FontStyle::Bold || want == FontStyle::BoldItalic;
        out.syntheticItalic = want == FontStyle::Italic || want == FontStyle::BoldItalic;
    }
    return out;
}

bool hasChar(FontSet const& fonts, int family, UChar32 c)
{
    return fonts.family(family).regular()->hasChar(static_cast<char32_t>(c));
}

// The first font of `order` that has the run's probe letter, else the first of `order`.
int runFont(FontSet const& fonts, UChar32 probe, std::vector<int> const& order)
{
    for (int f : order) {
        if (hasChar(fonts, f, probe))
            return f;
    }
    return order.front();
}

// A mark, joiner or space stays in the font before it; any other character takes the run's
// font, else the first in `order` that has it.
int fontFor(FontSet const& fonts, UChar32 c, int previousFont, int runFont, std::vector<int> const& order)
{
    if (previousFont >= 0 && followsPrevious(c) && (hasChar(fonts, previousFont, c) || !u_isgraph(c)))
        return previousFont;
    if (hasChar(fonts, runFont, c))
        return runFont;
    for (int f : order) {
        if (hasChar(fonts, f, c))
            return f;
    }
    return previousFont >= 0 ? previousFont : runFont;
}

void assignFonts(FontSet const& fonts, std::vector<Unit>& units, std::vector<StyleRun> const& styles, std::vector<int> const& latinOrder,
    std::vector<int> const& cjkOrder)
{
    // The first font that covers the script run's first real letter is the run's font;
    // characters it lacks (the Hebrew font has no "?") fall back one by one.
    int currentRunFont = -1;
    UScriptCode runScript = USCRIPT_INVALID_CODE;
    int previousFont = -1;
    for (size_t i = 0; i < units.size(); ++i) {
        Unit& u = units[i];
        if (u.c < 0) {
            u.family = units[i - 1].family;
            u.style = units[i - 1].style;
            continue;
        }
        std::vector<int> const& order = isCjk(u.script) ? cjkOrder : latinOrder;
        if (u.script != runScript) {
            runScript = u.script;
            currentRunFont = runFont(fonts, probeLetter(units, i), order);
        }
        u.family = fontFor(fonts, u.c, previousFont, currentRunFont, order);
        u.style = styleAt(styles, i);
        previousFont = u.family;
    }
}

// Shapes units [start, end), which share the first one's level, script, family and style, and
// adds each cluster's advance to `advance`.
ShapedRun shapeRun(FontSet const& fonts, hb_buffer_t* buffer, std::u16string const& t, size_t start, size_t end, uint8_t level,
    Unit const& first, std::vector<double>& advance)
{
    StyledFace const styled = faceFor(fonts.family(first.family), first.style);
    Face const* face = styled.face;
    ShapedRun run { start, end, level, face, styled.syntheticBold, styled.syntheticItalic, {} };
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<uint16_t const*>(t.data()), static_cast<int>(t.size()), static_cast<unsigned>(start),
        static_cast<int>(end - start));
    hb_buffer_set_direction(buffer, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, hbScript(first.script));
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_shape(face->hbFont(), buffer, nullptr, 0);

    unsigned count = 0;
    hb_glyph_info_t const* infos = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t const* pos = hb_buffer_get_glyph_positions(buffer, &count);
    double const upem = face->unitsPerEm();
    // Synthetic bold thickens every stroke, so it needs a little more room.
    double const extra = styled.syntheticBold ? 0.03 : 0.0;
    run.glyphs.reserve(count);
    for (unsigned g = 0; g < count; ++g) {
        Glyph glyph { infos[g].codepoint, infos[g].cluster, static_cast<float>(pos[g].x_advance / upem + (pos[g].x_advance ? extra : 0)),
            static_cast<float>(pos[g].x_offset / upem), static_cast<float>(pos[g].y_offset / upem) };
        if (glyph.cluster < t.size())
            advance[glyph.cluster] += glyph.advance;
        run.glyphs.push_back(glyph);
    }
    return run;
}

}

Shaper::Shaper(FontSet const& fonts)
    : m_fonts(fonts)
    , m_buffer(hb_buffer_create(), hb_buffer_destroy)
{
}

std::vector<int> Shaper::candidateOrder(std::string const& family, bool cjk) const
{
    // Droid Sans Fallback draws CJK but has no Latin, so it leads only for CJK text; for other
    // scripts it is the last resort.
    std::vector<int> order;
    int requested = m_fonts.find(family);
    int droid = m_fonts.cjkIndex();
    if (requested >= 0 && requested != droid)
        order.push_back(requested);
    if (cjk && droid >= 0)
        order.push_back(droid);
    for (int i = 0; i < static_cast<int>(m_fonts.size()); ++i) {
        if (i != requested && i != droid)
            order.push_back(i);
    }
    if (!cjk && droid >= 0)
        order.push_back(droid);
    return order;
}

ShapedParagraph Shaper::shape(std::u16string text, std::vector<StyleRun> const& styles, std::string const& family, BaseDirection direction)
{
    ShapedParagraph out;
    out.text = std::move(text);
    std::u16string const& t = out.text;
    out.advance.assign(t.size(), 0.0);
    std::vector<int> const latinOrder = candidateOrder(family, false);
    std::vector<int> const cjkOrder = candidateOrder(family, true);
    if (!latinOrder.empty())
        out.emptyMetrics = m_fonts.family(latinOrder.front()).regular()->metrics();
    if (t.empty() || m_fonts.size() == 0)
        return out;

    BidiLevels const bidi = bidiLevels(t, direction);
    out.baseLevel = bidi.base;
    std::vector<Unit> units = unitsWithScripts(t);
    spreadWeakScripts(units);
    assignFonts(m_fonts, units, styles, latinOrder, cjkOrder);
    // Each run is shaped with the whole paragraph as context.
    for (size_t start = 0; start < t.size();) {
        size_t const end = runEnd(bidi.levels, units, start);
        out.runs.push_back(shapeRun(m_fonts, m_buffer.get(), t, start, end, bidi.levels[start], units[start], out.advance));
        start = end;
    }
    return out;
}

}
