#include "launcher/CountryTable.h"
#include "l10n/Endonyms.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace talvani {
namespace {

std::vector<std::string> SplitCommas(std::string const& text) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    parts.push_back(part);
  }
  return parts;
}

TEST(EndonymTable, HoldsEveryLanguageWithItsOwnName) {
  auto const& table = EndonymTable();
  EXPECT_EQ(table.size(), 136u);
  struct Row {
    char const* code;
    char const* name;
  };
  // Rows whose exact bytes matter: invisible marks, apostrophes, the catalogue's own codes for
  // Hebrew and Chinese; and the names a child of that language reads: Chinese as "Chinese
  // (Simplified/Traditional)" rather than "China's", Hausa in the Latin script its texts use,
  // Indonesian in full, Hindi in one written form.
  for (auto const& [code, name] : std::vector<Row>{
           {"tg", "تاجیکی\u200E"},
           {"hi", "हिन्दी"},
           {"gn", "Avañe'ẽ"},
           {"uz", "O‘zbek"},
           {"iw", "עברית"},
           {"zh-cn", "中文（简体）"},
           {"zh-tw", "中文（繁體）"},
           {"ha", "Hausa"},
           {"id", "Bahasa Indonesia"},
           {"en", "English"},
           {"mh", "M̧ajeļ"},
       }) {
    ASSERT_TRUE(table.contains(code)) << code;
    EXPECT_EQ(table.at(code), name) << code;
  }
  EXPECT_FALSE(table.contains("he"));
  EXPECT_FALSE(table.contains("zh"));
}

TEST(EndonymTable, NamesEveryCatalogueLanguage) {
  // A catalogue language without an endonym could never get a button in the chooser.
  for (char const* code : {"af", "sq", "ar", "hy", "az", "eu", "be", "bn", "bs", "bg", "ca", "zh-cn", "zh-tw",
                           "hr", "cs", "da", "nl", "en", "et", "tl", "fi", "fr", "gl", "ka", "de", "el", "gu",
                           "ht", "ha", "iw", "hi", "hu", "is", "ig", "id", "ga", "it", "ja", "ko", "kn", "km",
                           "lo", "lv", "lt", "mk", "ms", "mt", "mr", "mn", "ne", "no", "fa", "pl", "pt", "pa",
                           "ro", "ru", "sr", "sk", "sl", "so", "es", "sw", "sv", "ta", "te", "th", "tr", "uk",
                           "ur", "vi", "cy", "yo", "zu"}) {
    EXPECT_TRUE(EndonymTable().contains(code)) << code;
  }
}

TEST(CountryLanguagesTable, SpotRows) {
  auto const& table = CountryLanguagesTable();
  EXPECT_EQ(table.size(), 196u);
  struct Row {
    char const* country;
    char const* languages;
  };
  for (auto const& [country, languages] : std::vector<Row>{
           {"us", "en,es"},
           {"de", "de"},
           {"il", "iw,en,ar,ru"},
           {"in", "hi,en,bn,gu,ks,ml,mr,or,pa,ta,te,ur,kn,as,sa,sd"},
           {"ug", "en,ar,lg,ln,lu,nd,ng,nr,rn,sn,st,sw,ss,tn,ts,tw,ve,wo,xh,yo,zu,ak,bm,ny,ee,ff,hz,ig,ki,rw,kg,kj"},
           {"sg", "zh-cn,zh-tw,en,mg,ta"},
           {"tw", "zh-tw,zh-cn"},
           {"xk", "sq,sr,bs,tr"},
           {"zw", "en,sn,nd"},
       }) {
    ASSERT_TRUE(table.contains(country)) << country;
    EXPECT_EQ(table.at(country), languages) << country;
  }
  EXPECT_EQ(SplitCommas(table.at("in")).size(), 16u);
  EXPECT_FALSE(table.contains("xx"));
  EXPECT_FALSE(table.contains("uk"));
}

TEST(CountryLanguagesTable, RowsAreWellFormed) {
  for (auto const& [country, languages] : CountryLanguagesTable()) {
    SCOPED_TRACE(country);
    ASSERT_EQ(country.size(), 2u);
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(country[0])) && std::islower(static_cast<unsigned char>(country[1])));
    auto const codes = SplitCommas(languages);
    ASSERT_FALSE(codes.empty());
    std::set<std::string> distinct;
    for (auto const& code : codes) {
      // Hebrew is written the catalogue's way, and every entry is a code, never a blank.
      EXPECT_NE(code, "he");
      EXPECT_GE(code.size(), 2u);
      EXPECT_EQ(code.find(' '), std::string::npos);
      distinct.insert(code);
    }
    EXPECT_EQ(distinct.size(), codes.size()) << languages;
  }
}

}  // namespace
}  // namespace talvani
