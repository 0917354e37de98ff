// Every shipped book in every interface language: one non-empty text per page, and every
// character drawn by one of the fonts the build ships (a missing glyph shows as a box).
#include "ShippedBooks.h"
#include "platform/text/FontSet.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>

namespace {

using shipped_books::Book;

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD so that it fails the font check.
std::u32string Decode(std::string const& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char const c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length: 110 means 2, 1110 means 3, 11110
        // means 4. A stray continuation byte gives 0 and costs one U+FFFD, after which decoding
        // resumes at the next byte.
        int const n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits from the lead byte. For C3 A9 the mask is 0x1F, so C3 leaves 3,
        // and 3 << 6 joined with 0x29 gives U+00E9.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Turns a code point back into UTF-8 so that a failure can show the character itself: U+05D0
// becomes D7 90.
std::string Encode(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Joiners and direction marks steer shaping and are never drawn.
bool Invisible(char32_t c)
{
    return c == 0x00AD || c == 0x061C || c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x2064);
}

class BookLanguages : public testing::TestWithParam<Book> {
protected:
    static platform::text::FontSet const& Fonts()
    {
        // Loaded on first use and kept for the whole run, so the tests for the single books do not
        // load the fonts again.
        static platform::text::FontSet const fonts(TALVANI_APP_DIR "/fonts");
        return fonts;
    }
    static bool Covered(char32_t c)
    {
        // Pages repeat the same characters over and over, so the answer for each code point is
        // remembered across lines, languages and books.
        static std::map<char32_t, bool> seen;
        auto const found = seen.find(c);
        if (found != seen.end())
            return found->second;
        bool covered = false;
        // Only a family's regular face counts, and a family without one is passed over. The search
        // ends at the first face that has the character.
        for (size_t i = 0; i < Fonts().size() && !covered; ++i)
            covered = Fonts().family(i).regular() && Fonts().family(i).regular()->hasChar(c);
        seen.emplace(c, covered);
        return covered;
    }
};

TEST(BookLanguagesSetup, CatalogueAndFontsAreThere)
{
    // Pins the list that the page test loops over, since an empty or shortened list would let that
    // test pass with little checked. Adding or dropping a language means changing this number.
    EXPECT_EQ(shipped_books::CatalogueLanguages().size(), 74u);
    EXPECT_GT(platform::text::FontSet(TALVANI_APP_DIR "/fonts").size(), 10u);
}

TEST_P(BookLanguages, EveryCatalogueLanguageHasEveryPageInShippedFonts)
{
    Book const book = GetParam();
    pugi::xml_document doc;
    std::string const path = std::string(TALVANI_APP_DIR) + "/Books/" + book.folder + "/0.xml";
    ASSERT_TRUE(doc.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8)) << path;
    auto const languages = doc.child("main").child("Languages");
    for (auto const& code : shipped_books::CatalogueLanguages()) {
        auto const language = languages.child(code.c_str());
        // Reported without ending the test, so one run names every language the book lacks.
        if (!language) {
            ADD_FAILURE() << book.folder << ": no " << code;
            continue;
        }
        int lines = 0;
        for (auto const& line : language.children()) {
            ++lines;
            std::string const text = line.attribute("Translation").value();
            std::string const where = std::string(book.folder) + " " + code + " " + line.name();
            bool blank = true;
            std::set<char32_t> missing;
            for (char32_t c : Decode(text)) {
                // Spaces and invisible marks do not make a page, so a text made up of them is
                // reported as empty, just like a missing attribute.
                if (c != ' ' && !Invisible(c))
                    blank = false;
                // Control characters such as line breaks have no glyph and are left out of the
                // font check. The set reports a character once per line, however often it occurs.
                if (c >= 0x20 && !Invisible(c) && !Covered(c))
                    missing.insert(c);
            }
            EXPECT_FALSE(blank) << where << " is empty";
            for (char32_t c : missing)
                ADD_FAILURE() << where << ": no shipped font draws U+" << std::hex << std::uppercase
                              << static_cast<uint32_t>(c) << " " << Encode(c);
        }
        EXPECT_EQ(lines, book.pages) << book.folder << " " << code;
    }
}

// GoogleTest does not accept spaces in parameter names, so other characters become underscores:
// "Magic Box" gives "Magic_Box".
std::string BookName(testing::TestParamInfo<Book> const& info)
{
    std::string name;
    for (char const* p = info.param.folder; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedBooks, BookLanguages, testing::ValuesIn(shipped_books::All()), BookName);

}
