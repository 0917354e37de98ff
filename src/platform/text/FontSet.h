#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct hb_font_t hb_font_t;
typedef struct FT_FaceRec_* FT_Face;

namespace platform::text {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// Vertical metrics of a face in em units (ascender up, descender down, both positive).
struct FontMetrics {
    double ascender = 0.8;
    double descender = 0.2;
    double lineGap = 0;
};

// One face of an embedded font file, ready for shaping (HarfBuzz) and drawing (FreeType).
class Face {
public:
    Face(std::vector<uint8_t> bytes, std::string family, FontStyle style);
    ~Face();
    Face(Face const&) = delete;
    Face& operator=(Face const&) = delete;

    bool valid() const { return m_hb != nullptr && m_ft != nullptr; }
    std::string const& family() const { return m_family; }
    FontStyle style() const { return m_style; }
    bool hasChar(char32_t c) const;
    // Scaled to its units per em, so shaped advances divided by unitsPerEm() are in ems.
    hb_font_t* hbFont() const { return m_hb; }
    FT_Face ftFace() const { return m_ft; }
    double unitsPerEm() const { return m_upem; }
    FontMetrics const& metrics() const { return m_metrics; }

private:
    std::vector<uint8_t> m_bytes;
    std::string m_family;
    FontStyle m_style;
    hb_font_t* m_hb = nullptr;
    FT_Face m_ft = nullptr;
    double m_upem = 1000;
    FontMetrics m_metrics;
};

// A family of the embedded fonts with whichever styles were shipped.
struct Family {
    std::string name;
    std::unique_ptr<Face> styles[4];
    Face const* regular() const { return styles[0].get(); }
    // The shipped face for a style, or null when it has to be synthesised from the regular one.
    Face const* exact(FontStyle s) const { return styles[static_cast<int>(s)].get(); }
};

// The app's embedded fonts, loaded once from the install dir's fonts/ folder, in a fixed fallback
// order that starts with "Droid Sans Fallback".
class FontSet {
public:
    explicit FontSet(std::string const& directory);

    // The process-wide set: from the directory given to useDirectory, else the runtime's install dir.
    static FontSet& shared();
    // Tests and tools point the shared set at a fonts folder before the first use.
    static void useDirectory(std::string directory);

    // Family names in fallback order.
    std::vector<std::string> names() const;
    // Whether the named family has a glyph for every character of the UTF-8 text.
    bool hasGlyphs(std::string const& fontName, std::string const& utf8) const;

    size_t size() const { return m_families.size(); }
    Family const& family(size_t index) const { return *m_families[index]; }
    // Index of a family by name, or -1.
    int find(std::string const& name) const;
    // Index of the family tried first for Han, kana, Hangul; -1 when absent.
    int cjkIndex() const { return m_cjk; }

private:
    std::vector<std::unique_ptr<Family>> m_families;
    int m_cjk = -1;
};

// The embedded font list and glyph test over the shared set.
std::vector<std::string> EmbeddedFontNames();
bool HasGlyphs(std::string const& fontName, std::string const& utf8);

}
