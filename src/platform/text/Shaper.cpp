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
    return s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA || s == USCRIPT_HANGUL
        || s == USCRIPT_BOPOMOFO || s == USCRIPT_KATAKANA_OR_HIRAGANA;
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

struct CharInfo {
    UScriptCode script;
    int family;
    FontStyle style;
};

}

Shaper::Shaper(FontSet const& fonts)
    : m_fonts(fonts)
    , m_buffer(hb_buffer_create())
{
}

Shaper::~Shaper()
{
    hb_buffer_destroy(m_buffer);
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

ShapedParagraph Shaper::shape(std::u16string text, std::vector<StyleRun> const& styles, std::string const& family,
    BaseDirection direction)
{
    ShapedParagraph out;
    out.text = std::move(text);
    std::u16string const& t = out.text;
    int32_t const n = static_cast<int32_t>(t.size());
    out.advance.assign(t.size(), 0.0);
    std::vector<int> const latinOrder = candidateOrder(family, false);
    std::vector<int> const cjkOrder = candidateOrder(family, true);
    if (!latinOrder.empty())
        out.emptyMetrics = m_fonts.family(latinOrder.front()).regular()->metrics();
    if (n == 0 || m_fonts.size() == 0)
        return out;

    // Bidi levels per UTF-16 unit.
    std::vector<uint8_t> levels(t.size(), 0);
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(n, 0, &status);
    UBiDiLevel paraLevel = direction == BaseDirection::RightToLeft ? 1 : UBIDI_DEFAULT_LTR;
    ubidi_setPara(bidi, reinterpret_cast<UChar const*>(t.data()), n, paraLevel, nullptr, &status);
    if (U_SUCCESS(status)) {
        UBiDiLevel const* l = ubidi_getLevels(bidi, &status);
        if (U_SUCCESS(status) && l)
            std::copy(l, l + n, levels.begin());
        out.baseLevel = ubidi_getParaLevel(bidi);
    }
    ubidi_close(bidi);
    if (U_FAILURE(status))
        std::fill(levels.begin(), levels.end(), out.baseLevel);

    // Scripts: Common and Inherited characters take the script of their neighbour.
    std::vector<CharInfo> info(t.size(), CharInfo { USCRIPT_COMMON, 0, FontStyle::Regular });
    std::vector<UChar32> chars(t.size(), 0);
    for (int32_t i = 0; i < n;) {
        int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(t.data(), i, n, c);
        if (U_IS_SURROGATE(c))
            c = 0xFFFD;
        UErrorCode e = U_ZERO_ERROR;
        UScriptCode s = uscript_getScript(c, &e);
        for (int32_t k = start; k < i; ++k) {
            chars[k] = k == start ? c : -1;
            info[k].script = s;
        }
    }
    UScriptCode last = USCRIPT_COMMON;
    for (auto& ci : info) {
        if (isWeakScript(ci.script))
            ci.script = last;
        else
            last = ci.script;
    }
    last = USCRIPT_COMMON;
    for (auto it = info.rbegin(); it != info.rend(); ++it) {
        if (isWeakScript(it->script))
            it->script = last;
        else
            last = it->script;
    }

    // Fonts: the first font that covers the script run's first real letter is the run's font;
    // characters it lacks (the Hebrew font has no "?") fall back one by one.
    int runFont = -1;
    UScriptCode runScript = USCRIPT_INVALID_CODE;
    int previousFont = -1;
    for (int32_t i = 0; i < n; ++i) {
        if (chars[i] < 0) {
            info[i].family = info[i - 1].family;
            info[i].style = info[i - 1].style;
            continue;
        }
        std::vector<int> const& order = isCjk(info[i].script) ? cjkOrder : latinOrder;
        UChar32 c = chars[i];
        if (info[i].script != runScript) {
            runScript = info[i].script;
            runFont = order.front();
            UChar32 probe = c;
            for (int32_t k = i; k < n && info[k].script == runScript; ++k) {
                if (chars[k] >= 0 && !followsPrevious(chars[k]) && u_isalpha(chars[k])) {
                    probe = chars[k];
                    break;
                }
            }
            for (int f : order) {
                if (m_fonts.family(f).regular()->hasChar(static_cast<char32_t>(probe))) {
                    runFont = f;
                    break;
                }
            }
        }
        auto has = [&](int f) { return m_fonts.family(f).regular()->hasChar(static_cast<char32_t>(c)); };
        int chosen = -1;
        if (previousFont >= 0 && followsPrevious(c) && (has(previousFont) || !u_isgraph(c)))
            chosen = previousFont;
        else if (has(runFont))
            chosen = runFont;
        else {
            for (int f : order) {
                if (has(f)) {
                    chosen = f;
                    break;
                }
            }
        }
        if (chosen < 0)
            chosen = previousFont >= 0 ? previousFont : runFont;
        info[i].family = chosen;
        info[i].style = styleAt(styles, static_cast<size_t>(i));
        previousFont = chosen;
    }

    // Runs of equal level, script, font and style, each shaped with the whole paragraph as context.
    for (int32_t start = 0; start < n;) {
        int32_t end = start + 1;
        while (end < n && levels[end] == levels[start] && info[end].script == info[start].script
            && info[end].family == info[start].family && info[end].style == info[start].style)
            ++end;

        Family const& fam = m_fonts.family(info[start].family);
        FontStyle want = info[start].style;
        Face const* face = fam.exact(want);
        bool synthBold = false;
        bool synthItalic = false;
        if (!face && want == FontStyle::BoldItalic) {
            if ((face = fam.exact(FontStyle::Bold)))
                synthItalic = true;
            else if ((face = fam.exact(FontStyle::Italic)))
                synthBold = true;
        }
        if (!face) {
            face = fam.regular();
            synthBold = want == FontStyle::Bold || want == FontStyle::BoldItalic;
            synthItalic = want == FontStyle::Italic || want == FontStyle::BoldItalic;
        }

        ShapedRun run { static_cast<size_t>(start), static_cast<size_t>(end), levels[start], face, synthBold, synthItalic, {} };
        hb_buffer_clear_contents(m_buffer);
        hb_buffer_add_utf16(m_buffer, reinterpret_cast<uint16_t const*>(t.data()), n, static_cast<unsigned>(start),
            end - start);
        hb_buffer_set_direction(m_buffer, (levels[start] & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(m_buffer, hbScript(info[start].script));
        hb_buffer_set_language(m_buffer, hb_language_get_default());
        hb_buffer_set_cluster_level(m_buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_shape(face->hbFont(), m_buffer, nullptr, 0);

        unsigned count = 0;
        hb_glyph_info_t const* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
        hb_glyph_position_t const* pos = hb_buffer_get_glyph_positions(m_buffer, &count);
        double const upem = face->unitsPerEm();
        // Synthetic bold thickens every stroke, so it needs a little more room.
        double const extra = synthBold ? 0.03 : 0.0;
        run.glyphs.reserve(count);
        for (unsigned g = 0; g < count; ++g) {
            Glyph glyph { infos[g].codepoint, infos[g].cluster, static_cast<float>(pos[g].x_advance / upem + (pos[g].x_advance ? extra : 0)),
                static_cast<float>(pos[g].x_offset / upem), static_cast<float>(pos[g].y_offset / upem) };
            if (glyph.cluster < t.size())
                out.advance[glyph.cluster] += glyph.advance;
            run.glyphs.push_back(glyph);
        }
        out.runs.push_back(std::move(run));
        start = end;
    }
    return out;
}

}
