/*
 * Checks the order of the embedded font list, which texts a single family can show by itself, and
 * what a font set does when its folder is missing. The coverage cases ask about one named family,
 * without falling back to another.
 */
#include "TextTestFonts.h"

#include "platform/text/FontSet.h"

#include <algorithm>

using platform::text::FontSet;

namespace {

class FontSetTest : public TextTest { };

TEST_F(FontSetTest, ListStartsWithTheDefaultFamilyThenLatin)
{
    auto names = platform::text::EmbeddedFontNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Droid Sans Fallback");
    EXPECT_EQ(names[1], "Noto Sans");
    // Styles of a family are one entry.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Noto Sans"), 1);
}

// covered is true only if the one family has a glyph for each character of the text.
struct GlyphCase {
    char const* font;
    char const* text;
    bool covered;
};

class GlyphTest : public TextTest, public ::testing::WithParamInterface<GlyphCase> { };

TEST_P(GlyphTest, CoversEveryCharacterOrNot)
{
    auto const& c = GetParam();
    EXPECT_EQ(platform::text::HasGlyphs(c.font, c.text), c.covered) << c.font << " / " << c.text;
}

// The edge cases are a family name that covers nothing, not even Latin, and the empty text, which
// counts as covered because no character is missing.
INSTANTIATE_TEST_SUITE_P(Fonts, GlyphTest,
    ::testing::Values(GlyphCase { "Noto Sans", "Yes", true }, GlyphCase { "Droid Sans Fallback", "Yes", false },
        GlyphCase { "Droid Sans Fallback", "是", true }, GlyphCase { "Noto Sans Hebrew", "כן", true },
        // The Hebrew and Georgian fonts have no question mark.
        GlyphCase { "Noto Sans Hebrew", "כן?", false }, GlyphCase { "Noto Sans Georgian", "დიახ?", false },
        GlyphCase { "Noto Naskh Arabic", "نعم", true }, GlyphCase { "Noto Sans Devanagari", "हाँ", true },
        GlyphCase { "NanumGothic", "예", true }, GlyphCase { "Noto Sans Thai", "ใช่", true },
        GlyphCase { "Noto Sans", "ใช่", false }, GlyphCase { "_sans", "Yes", false },
        GlyphCase { "Noto Sans", "", true }));

TEST(FontSetDirectory, MissingFolderGivesAnEmptyListNotACrash)
{
    // Built straight from a path, so it does not depend on the embedded fonts.
    FontSet fonts("/nonexistent/fonts");
    EXPECT_EQ(fonts.size(), 0u);
    EXPECT_FALSE(fonts.hasGlyphs("Noto Sans", "a"));
}

}
