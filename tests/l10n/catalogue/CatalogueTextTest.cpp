/*
 * Checks the texts of the languages by content, whatever their order in the file. The tests walk
 * kLanguages and kEnglish, fetch each text by code and key, and compare its digits, characters or
 * whole wording with the English or with other languages. The script check decodes a text to code
 * points, sets neutral characters aside and tests the rest against the ranges of the language,
 * with Latin as the fallback.
 */
#include "CatalogueFixture.h"

#include <map>
#include <set>

namespace talvani::test {
namespace {

// Both ends belong to the range.
struct Range {
  char32_t first;
  char32_t last;
};

// The last two ranges hold combining marks and precomposed letters such as the Vietnamese U+1EBF.
std::vector<Range> const kLatin{{0x41, 0x5A}, {0x61, 0x7A}, {0xC0, 0x2AF}, {0x300, 0x36F}, {0x1E00, 0x1EFF}};
std::vector<Range> const kArabic{{0x600, 0x6FF}, {0x750, 0x77F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
std::vector<Range> const kCyrillic{{0x400, 0x4FF}};
std::vector<Range> const kDevanagari{{0x900, 0x97F}};
std::vector<Range> const kHan{{0x4E00, 0x9FFF}};

// The script every letter of a language's texts must be written in. Georgian is Mkhedruli
// only: its capital letters (Mtavruli) are not used in running text.
std::map<std::string, std::vector<Range>> const kScripts{
    {"ar", kArabic}, {"fa", kArabic}, {"ur", kArabic},
    {"be", kCyrillic}, {"bg", kCyrillic}, {"mk", kCyrillic}, {"mn", kCyrillic},
    {"ru", kCyrillic}, {"sr", kCyrillic}, {"uk", kCyrillic},
    {"hi", kDevanagari}, {"mr", kDevanagari}, {"ne", kDevanagari},
    {"zh-cn", kHan}, {"zh-tw", kHan},
    {"ja", {{0x3040, 0x30FF}, {0x4E00, 0x9FFF}}},
    {"ko", {{0xAC00, 0xD7AF}}},
    {"hy", {{0x530, 0x58F}}}, {"bn", {{0x980, 0x9FF}}}, {"ka", {{0x10D0, 0x10FF}}},
    {"el", {{0x370, 0x3FF}}}, {"gu", {{0xA80, 0xAFF}}}, {"iw", {{0x590, 0x5FF}}},
    {"kn", {{0xC80, 0xCFF}}}, {"km", {{0x1780, 0x17FF}}}, {"lo", {{0xE80, 0xEFF}}},
    {"pa", {{0xA00, 0xA7F}}}, {"ta", {{0xB80, 0xBFF}}}, {"te", {{0xC00, 0xC7F}}},
    {"th", {{0xE00, 0xE7F}}},
};

bool InRanges(char32_t c, std::vector<Range> const& ranges) {
  for (auto const& range : ranges) {
    if (c >= range.first && c <= range.last) {
      return true;
    }
  }
  return false;
}

// Spaces, digits, punctuation and joiners that any script may use.
bool IsNeutral(char32_t c) {
  // ASCII letters aren't neutral, so a Latin word in an Arabic text is counted as letters and
  // fails the script check.
  bool const asciiLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return (c < 0x80 && !asciiLetter) || (c >= 0xA0 && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Works on bytes and knows only ASCII digits, which never occur inside a multi-byte UTF-8
// character. "Age: 1-5, Pages: 10" gives "1", "5" and "10".
std::vector<std::string> DigitGroups(std::string_view text) {
  std::vector<std::string> groups;
  std::string current;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      current += c;
      continue;
    }
    if (!current.empty()) {
      groups.push_back(current);
      current.clear();
    }
  }
  // A number at the end of the text, such as the 10 above, has no following character to close it.
  if (!current.empty()) {
    groups.push_back(current);
  }
  return groups;
}

bool IsDescKey(std::string_view key) { return key.ends_with("Desc"); }

TEST_F(CatalogueTest, DescLinesKeepTheNumbersOfEnglish) {
  for (auto const& [code, name] : kLanguages) {
    for (auto const& [key, english] : kEnglish) {
      if (!IsDescKey(key)) {
        continue;
      }
      std::string const text = Translation(code, key);
      // Groups are compared as strings and in order, so swapped numbers fail, as does a number
      // written in native digits.
      EXPECT_EQ(DigitGroups(text), DigitGroups(english)) << code << " " << key << ": " << text;
      // The age range stays a range, not a subtraction or a date.
      auto const range = DigitGroups(english);
      // Both indexes exist because each Desc text in kEnglish holds three numbers. An en dash
      // between the ages fails.
      EXPECT_NE(text.find(range[0] + "-" + range[1]), std::string::npos) << code << " " << key << ": " << text;
    }
  }
}

TEST_F(CatalogueTest, TextsCarryNoMarkupCharacters) {
  for (auto const& [code, name] : kLanguages) {
    for (auto const& [key, english] : kEnglish) {
      std::string const text = Translation(code, key);
      EXPECT_EQ(text.find_first_of("<>&\"\t\r\n"), std::string::npos) << code << " " << key << ": " << text;
    }
  }
}

TEST_F(CatalogueTest, LettersAreInTheLanguagesOwnScript) {
  for (auto const& [code, name] : kLanguages) {
    auto const script = kScripts.find(std::string(code));
    // A language absent from kScripts is taken as Latin, so one in another script needs a row
    // there.
    auto const& ranges = script == kScripts.end() ? kLatin : script->second;
    for (auto const& [key, english] : kEnglish) {
      // Abbreviations such as OK are written in Latin letters in many scripts.
      if (key == "Ok") {
        continue;
      }
      auto const text = DecodeUtf8(Translation(code, key));
      ASSERT_TRUE(text.has_value()) << code << " " << key;
      int letters = 0;
      for (char32_t c : *text) {
        if (IsNeutral(c)) {
          continue;
        }
        ++letters;
        EXPECT_TRUE(InRanges(c, ranges)) << code << " " << key << ": U+" << std::hex << static_cast<uint32_t>(c);
      }
      // Without this, a missing text or one made of signs alone would pass, as the loop would find
      // nothing to check.
      EXPECT_GT(letters, 0) << code << " " << key;
    }
  }
}

TEST_F(CatalogueTest, YesIsOnePlainWord) {
  // The chooser's glyph test draws this word; a space or a sign would test another font.
  for (auto const& [code, name] : kLanguages) {
    auto const yes = DecodeUtf8(Translation(code, "Yes"));
    ASSERT_TRUE(yes.has_value()) << code;
    for (char32_t c : *yes) {
      EXPECT_FALSE(IsNeutral(c)) << code << ": U+" << std::hex << static_cast<uint32_t>(c);
    }
  }
}

TEST_F(CatalogueTest, BookTitlesAreTranslated) {
  for (auto const& [code, name] : kLanguages) {
    // English would only be compared with itself.
    if (code == "en") {
      continue;
    }
    std::set<std::string> titles;
    for (auto const& [key, english] : kEnglish) {
      if (!key.starts_with("ClassPreview") || IsDescKey(key)) {
        continue;
      }
      std::string const text = Translation(code, key);
      EXPECT_NE(text, english) << code << " " << key;
      // The set merges equal titles, so two books sharing one leave nine.
      titles.insert(text);
    }
    // Ten different books need ten different titles.
    EXPECT_EQ(titles.size(), 10u) << code;
  }
}

TEST_F(CatalogueTest, NoLanguageIsACopyOfAnother) {
  std::map<std::string, std::string> seen;
  for (auto const& [code, name] : kLanguages) {
    std::string all;
    for (auto const& [key, english] : kEnglish) {
      // The line break marks where each text ends, so "ab", "c" and "a", "bc" don't join to the
      // same string.
      all += Translation(code, key) + '\n';
    }
    // On a clash emplace leaves the map unchanged and returns the earlier entry, whose language
    // the message names.
    auto const [where, added] = seen.emplace(all, code);
    EXPECT_TRUE(added) << code << " repeats " << where->second;
  }
}

}  // namespace
}  // namespace talvani::test
