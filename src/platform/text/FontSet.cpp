/*
 * Loads a folder of font files into families kept in fallback order. The FontSet constructor reads
 * the files in sorted order, wraps the usable ones in a Face whose single byte buffer serves both
 * FreeType and HarfBuzz, groups faces by family and style, then sorts the families. shared() keeps
 * one set per directory behind a mutex and builds it on first use. Family indices stay fixed once
 * the constructor returns.
 */
#include "platform/text/FontSet.h"

#include "platform/Log.h"
#include "platform/Runtime.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace platform::text {

namespace {

// The fallback order. Scripts whose font comes later are still found, since fallback walks the
// whole list; this order only decides who wins when several fonts cover a character.
const std::vector<std::string> kOrder = {
    "Droid Sans Fallback",
    "Noto Sans",
    "Noto Naskh Arabic",
    "Noto Sans Arabic",
    "Noto Sans Hebrew",
    "Noto Sans Devanagari",
    "Noto Sans Bengali",
    "Noto Sans Gujarati",
    "Noto Sans Gurmukhi",
    "Noto Sans Kannada",
    "Noto Sans Tamil",
    "Noto Sans Telugu",
    "Noto Sans Thai",
    "Noto Looped Thai",
    "Noto Sans Lao",
    "Noto Sans Khmer",
    "Noto Sans Georgian",
    "Noto Sans Armenian",
    "NanumGothic",
    "Noto Sans Malayalam",
    "Noto Sans Sinhala",
    "Noto Sans Ethiopic",
};

// Opened on first use and not released here, so the faces in g_sets can still be closed during
// static destruction, when FT_Done_Face needs the library.
FT_Library ftLibrary()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return library;
}

std::mutex g_sharedMutex;
std::string g_directory;
// Sets stay loaded for the life of the process: laid-out text keeps pointers to their faces, and
// a test may point the shared set at another folder while boxes from before still exist.
std::map<std::string, std::unique_ptr<FontSet>> g_sets;

// A family missing from kOrder ranks after the listed ones: with 22 entries the first gets 0 and
// an unlisted one 22.
int orderOf(std::string const& family)
{
    auto it = std::find(kOrder.begin(), kOrder.end(), family);
    return it == kOrder.end() ? static_cast<int>(kOrder.size()) : static_cast<int>(it - kOrder.begin());
}

}

Face::Face(std::vector<uint8_t> bytes, std::string family, FontStyle style)
    : m_bytes(std::move(bytes))
    , m_family(std::move(family))
    , m_style(style)
{
    // FreeType does not copy the buffer, so m_bytes must stay unchanged until the destructor has
    // closed m_ft. On failure m_hb stays null too, and valid() reports false.
    if (FT_New_Memory_Face(ftLibrary(), m_bytes.data(), static_cast<FT_Long>(m_bytes.size()), 0, &m_ft) != 0) {
        m_ft = nullptr;
        return;
    }
    // HarfBuzz reads the same bytes with its own OpenType functions: unhinted advances scale exactly.
    hb_blob_t* blob = hb_blob_create(
        reinterpret_cast<char const*>(m_bytes.data()), static_cast<unsigned>(m_bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, as the font does to the face, so destroying
    // m_hb later frees the chain.
    hb_blob_destroy(blob);
    m_upem = hb_face_get_upem(face);
    m_hb = hb_font_create(face);
    hb_face_destroy(face);
    hb_font_set_scale(m_hb, static_cast<int>(m_upem), static_cast<int>(m_upem));

    hb_font_extents_t ext {};
    // HarfBuzz gives the descender as negative, hence the sign change: at 1000 units per em, 1069
    // and -293 become 1.069 and 0.293. Without usable extents the defaults 0.8 and 0.2 remain.
    if (hb_font_get_h_extents(m_hb, &ext) && ext.ascender > 0) {
        m_metrics.ascender = ext.ascender / m_upem;
        m_metrics.descender = -ext.descender / m_upem;
        m_metrics.lineGap = ext.line_gap / m_upem;
    }
}

Face::~Face()
{
    if (m_hb)
        hb_font_destroy(m_hb);
    if (m_ft)
        FT_Done_Face(m_ft);
}

bool Face::hasChar(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph shape, so it counts as not covered.
    return m_hb && hb_font_get_nominal_glyph(m_hb, c, &glyph) && glyph != 0;
}

FontSet::FontSet(std::string const& directory)
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::directory_iterator(directory, ec)) {
        auto ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".ttf" || ext == ".otf")
            files.push_back(entry.path());
    }
    if (ec)
        log("Fonts missing - " + directory);
    // Directory order is unspecified; sorting makes the same file win each time two files offer
    // the same family and style.
    std::sort(files.begin(), files.end());

    for (auto const& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FT_Face probe = nullptr;
        // A file that could not be read leaves bytes empty and is skipped like one FreeType
        // rejects.
        if (bytes.empty() || FT_New_Memory_Face(ftLibrary(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &probe) != 0)
            continue;
        std::string familyName = probe->family_name ? probe->family_name : path.stem().string();
        // Bold is bit 1 and italic bit 2, matching FontStyle, so bold italic gives 3 and the value
        // also indexes styles.
        int style = ((probe->style_flags & FT_STYLE_FLAG_BOLD) ? 1 : 0) | ((probe->style_flags & FT_STYLE_FLAG_ITALIC) ? 2 : 0);
        FT_Done_Face(probe);

        auto face = std::make_unique<Face>(std::move(bytes), familyName, static_cast<FontStyle>(style));
        if (!face->valid())
            continue;
        auto it = std::find_if(m_families.begin(), m_families.end(), [&](auto const& f) { return f->name == familyName; });
        if (it == m_families.end()) {
            m_families.push_back(std::make_unique<Family>());
            m_families.back()->name = familyName;
            it = m_families.end() - 1;
        }
        if (!(*it)->styles[style])
            (*it)->styles[style] = std::move(face);
    }
    // A family shipped only in a bold or italic style still needs a face to fall back on.
    std::erase_if(m_families, [](auto const& f) { return f->regular() == nullptr; });
    std::stable_sort(m_families.begin(), m_families.end(), [](auto const& a, auto const& b) {
        int oa = orderOf(a->name), ob = orderOf(b->name);
        return oa != ob ? oa < ob : a->name < b->name;
    });
    // Must follow the sort, as the result is an index into m_families.
    m_cjk = find("Droid Sans Fallback");
}

FontSet& FontSet::shared()
{
    std::lock_guard lock(g_sharedMutex);
    std::string dir = g_directory;
    if (dir.empty() && Runtime::exists())
        dir = Runtime::get().files().root(Area::Install) + "/fonts";
    // The key is the directory, so switching folders adds a set and leaves references to the
    // earlier one valid. Loading happens under the lock, and other callers wait for it.
    auto& slot = g_sets[dir];
    if (!slot)
        slot = std::make_unique<FontSet>(dir);
    return *slot;
}

void FontSet::useDirectory(std::string directory)
{
    std::lock_guard lock(g_sharedMutex);
    g_directory = std::move(directory);
}

std::vector<std::string> FontSet::names() const
{
    std::vector<std::string> out;
    for (auto const& f : m_families)
        out.push_back(f->name);
    return out;
}

int FontSet::find(std::string const& name) const
{
    for (size_t i = 0; i < m_families.size(); ++i) {
        if (m_families[i]->name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Checks the regular face alone. Empty text passes for a known family, while an unknown name or
// malformed UTF-8, which U8_NEXT reports as a negative value, gives false.
bool FontSet::hasGlyphs(std::string const& fontName, std::string const& utf8) const
{
    int index = find(fontName);
    if (index < 0)
        return false;
    // The constructor drops families without a regular face, so this pointer is not null.
    Face const& face = *m_families[index]->regular();
    int32_t i = 0;
    int32_t length = static_cast<int32_t>(utf8.size());
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<uint8_t const*>(utf8.data()), i, length, c);
        if (c < 0 || !face.hasChar(static_cast<char32_t>(c)))
            return false;
    }
    return true;
}

std::vector<std::string> EmbeddedFontNames()
{
    return FontSet::shared().names();
}

bool HasGlyphs(std::string const& fontName, std::string const& utf8)
{
    return FontSet::shared().hasGlyphs(fontName, utf8);
}

}
