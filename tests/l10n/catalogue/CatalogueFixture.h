/*
 * Gives the catalogue tests their expected data and one parsed copy of the catalogue. The bytes
 * are read once, kept in text_ for checks on the raw file, and parsed into document_, with the
 * outcome in result_; the helpers look up nodes and texts in that document. The two tables fix
 * order as well as content, so adding or moving a language or key in the catalogue needs the same
 * change here.
 */
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvani::test {

// The languages in catalogue order, with the English name each element carries.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 74> kLanguages{{
    {"af", "Afrikaans"}, {"sq", "Albanian"}, {"ar", "Arabic"}, {"hy", "Armenian"},
    {"az", "Azerbaijani"}, {"eu", "Basque"}, {"be", "Belarusian"}, {"bn", "Bengali"},
    {"bs", "Bosnian"}, {"bg", "Bulgarian"}, {"ca", "Catalan"}, {"zh-cn", "Chinese (Simplified)"},
    {"zh-tw", "Chinese (Traditional)"}, {"hr", "Croatian"}, {"cs", "Czech"}, {"da", "Danish"},
    {"nl", "Dutch"}, {"en", "English"}, {"et", "Estonian"}, {"tl", "Filipino"},
    {"fi", "Finnish"}, {"fr", "French"}, {"gl", "Galician"}, {"ka", "Georgian"},
    {"de", "German"}, {"el", "Greek"}, {"gu", "Gujarati"}, {"ht", "Creole"},
    {"ha", "Hausa"}, {"iw", "Hebrew"}, {"hi", "Hindi"}, {"hu", "Hungarian"},
    {"is", "Icelandic"}, {"ig", "Igbo"}, {"id", "Indonesian"}, {"ga", "Irish"},
    {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"kn", "Kannada"},
    {"km", "Khmer"}, {"lo", "Lao"}, {"lv", "Latvian"}, {"lt", "Lithuanian"},
    {"mk", "Macedonian"}, {"ms", "Malay"}, {"mt", "Maltese"}, {"mr", "Marathi"},
    {"mn", "Mongolian"}, {"ne", "Nepali"}, {"no", "Norwegian"}, {"fa", "Persian"},
    {"pl", "Polish"}, {"pt", "Portuguese"}, {"pa", "Punjabi"}, {"ro", "Romanian"},
    {"ru", "Russian"}, {"sr", "Serbian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"so", "Somali"}, {"es", "Spanish"}, {"sw", "Swahili"}, {"sv", "Swedish"},
    {"ta", "Tamil"}, {"te", "Telugu"}, {"th", "Thai"}, {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"ur", "Urdu"}, {"vi", "Vietnamese"}, {"cy", "Welsh"},
    {"yo", "Yoruba"}, {"zu", "Zulu"},
}};

// Every key in catalogue order, with its English text.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 31> kEnglish{{
    {"ClassPreviewPopoAndTheRabbit", "The rabbit who ran away"},
    {"ClassPreviewPopoAndTheRabbitDesc", "Age: 1-5, Pages: 10"},
    {"ClassPreviewTimIsGoingToKindergarten", "Kinder garden"},
    {"ClassPreviewTimIsGoingToKindergartenDesc", "Age: 1-5, Pages: 12"},
    {"ClassPreviewWhoIsBetter", "Who is better?"},
    {"ClassPreviewWhoIsBetterDesc", "Age: 3-7, Pages: 27"},
    {"ClassPreviewCandiesAreBadForTeeth", "Sweets are not good for teeth"},
    {"ClassPreviewCandiesAreBadForTeethDesc", "Age: 3-7, Pages: 18"},
    {"ClassPreviewKateArrivesInANewNeighborhood", "The new neighborhood"},
    {"ClassPreviewKateArrivesInANewNeighborhoodDesc", "Age: 3-7, Pages: 16"},
    {"ClassPreviewMishiGoesToSleep", "Sleep alone"},
    {"ClassPreviewMishiGoesToSleepDesc", "Age: 1-5, Pages: 14"},
    {"ClassPreviewTediAndTheBallon", "The lost balloon"},
    {"ClassPreviewTediAndTheBallonDesc", "Age: 1-5, Pages: 14"},
    {"ClassPreviewTheFlyingUnicorns", "The flying unicorns"},
    {"ClassPreviewTheFlyingUnicornsDesc", "Age: 1-7, Pages: 19"},
    {"ClassPreviewTheBoredDog", "The bored puppy"},
    {"ClassPreviewTheBoredDogDesc", "Age: 2-7, Pages: 19"},
    {"ClassPreviewTheMagicBox", "The magic box"},
    {"ClassPreviewTheMagicBoxDesc", "Age: 3-7, Pages: 20"},
    {"NotHumans", "Automatic translation"},
    {"RateUs", "Did you like the app? Rate it"},
    {"WhatIsName", "What is the boy or girl name?"},
    {"IsBoy", "It's a kid"},
    {"IsGirl", "It's a girl"},
    {"Later", "Later"},
    {"Never", "Never"},
    {"Yes", "Yes"},
    {"Ok", "Ok"},
    {"PlayingMusic", "Loading music"},
    {"PleaseWait", "please wait"},
}};

// Binary mode keeps line ends and a possible byte-order mark as they are on disk. A file that
// can't be opened yields an empty string, so the failure shows up in the tests and not here.
inline std::string ReadCatalogueFile() {
  std::ifstream in(TALVANI_CATALOGUE_PATH, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Decodes UTF-8 strictly; no value when the bytes are not well-formed UTF-8.
inline std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  std::u32string out;
  size_t i = 0;
  while (i < bytes.size()) {
    auto const lead = static_cast<unsigned char>(bytes[i]);
    // The high bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
    // stray continuation byte such as 0x82 matches no pattern and gets 0.
    int const length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    // This also catches a sequence cut off by the end of the input, so the loop below can't read
    // past it.
    if (length == 0 || i + length > bytes.size()) {
      return std::nullopt;
    }
    // The mask drops the length bits of the lead byte, and each following byte adds six bits: for
    // C3 82, 0xC3 & 0x1F is 3, and (3 << 6) | 2 is 0xC2, the letter Â.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto const next = static_cast<unsigned char>(bytes[i + k]);
      if ((next >> 6) != 0x2) {
        return std::nullopt;
      }
      c = (c << 6) | (next & 0x3F);
    }
    // A form longer than needed is malformed even if its bits are in place: C1 81 would decode to
    // 0x41, which one byte can hold.
    bool const overlong = (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      return std::nullopt;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

// Parses the catalogue once for all tests; parsing keeps comments and processing instructions
// so that a test can tell that there are none.
class CatalogueTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, so the tests share the parsed
  // document and must not change it.
  static void SetUpTestSuite() {
    text_ = std::make_unique<std::string>(ReadCatalogueFile());
    document_ = std::make_unique<pugi::xml_document>();
    // Comments, instructions and the declaration are dropped by default and need their flags.
    // Naming UTF-8 here keeps the encoding written in the declaration from deciding how the bytes
    // are read.
    result_ = document_->load_buffer(text_->data(), text_->size(),
                                     pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi,
                                     pugi::encoding_utf8);
  }
  static void TearDownTestSuite() {
    document_.reset();
    text_.reset();
  }

  // pugixml returns a null node for a missing child, and lookups on it give null again, so a
  // broken catalogue ends in empty results and not in a crash.
  static pugi::xml_node LanguagesNode() { return document_->child("main").child("Languages"); }

  static std::vector<pugi::xml_node> ElementChildren(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : parent.children()) {
      if (child.type() == pugi::node_element) {
        out.push_back(child);
      }
    }
    return out;
  }

  static std::string Translation(std::string_view code, std::string_view key) {
    // The copies supply the terminating zero that a string_view doesn't promise. A missing
    // language, key or attribute gives an empty string, the same as an empty text.
    return LanguagesNode().child(std::string(code).c_str()).child(std::string(key).c_str()).attribute("Translation").value();
  }

  static inline std::unique_ptr<std::string> text_;
  static inline std::unique_ptr<pugi::xml_document> document_;
  static inline pugi::xml_parse_result result_;
};

}  // namespace talvani::test
