/*
 * Checks the structure of the catalogue: its first line, its encoding, and the order, names and
 * attributes of its elements. The tests read the shared raw text and parsed document and compare
 * elements by position with the tables of the fixture. Size checks are assertions that end a test,
 * since the code after them indexes by position.
 */
#include "CatalogueFixture.h"

namespace talvani::test {
namespace {

TEST_F(CatalogueTest, BeginsWithTheUnicodeDeclarationLine) {
  std::string_view const text = *text_;
  // A '\r' before the line break would stay in firstLine and fail the comparison.
  std::string_view const firstLine = text.substr(0, text.find('\n'));
  EXPECT_EQ(firstLine, R"(<?xml version="1.0" encoding="Unicode"?>)");
}

TEST_F(CatalogueTest, IsWellFormedUtf8Xml) {
  ASSERT_TRUE(result_) << result_.description() << " at byte " << result_.offset;
  EXPECT_TRUE(DecodeUtf8(*text_).has_value());
  // A byte-order mark would come before the declaration and be embedded with it.
  EXPECT_NE(text_->substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(CatalogueTest, HoldsNoCommentsEntitiesOrInstructions) {
  struct Finder : pugi::xml_tree_walker {
    int found = 0;
    bool for_each(pugi::xml_node& node) override {
      auto const type = node.type();
      // The default parse leaves out text that is only white space, so the indentation between
      // elements isn't counted.
      if (type == pugi::node_comment || type == pugi::node_pi || type == pugi::node_doctype ||
          type == pugi::node_cdata || type == pugi::node_pcdata) {
        ++found;
      }
      // Returning false would stop the walk at the first node.
      return true;
    }
  } finder;
  document_->traverse(finder);
  EXPECT_EQ(finder.found, 0);
  // Any character or entity reference starts with an ampersand; the texts need none.
  EXPECT_EQ(text_->find('&'), std::string::npos);
}

TEST_F(CatalogueTest, RootHoldsOnlyTheLanguagesElement) {
  // The declaration is a child of the document too, so only elements are counted here.
  auto const roots = ElementChildren(*document_);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_STREQ(roots[0].name(), "main");
  auto const children = ElementChildren(roots[0]);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_STREQ(children[0].name(), "Languages");
}

TEST_F(CatalogueTest, LanguagesComeInCatalogueOrderWithNameAndFont) {
  auto const languages = ElementChildren(LanguagesNode());
  ASSERT_EQ(languages.size(), kLanguages.size());
  for (size_t i = 0; i < languages.size(); ++i) {
    auto const& [code, name] = kLanguages[i];
    SCOPED_TRACE(std::string(code));
    EXPECT_EQ(languages[i].name(), code);
    EXPECT_EQ(languages[i].attribute("Name").value(), name);
    EXPECT_STREQ(languages[i].attribute("Font").value(), "_sans");
    // With both attributes found above, a count of two leaves no room for others.
    EXPECT_EQ(std::distance(languages[i].attributes_begin(), languages[i].attributes_end()), 2);
  }
}

TEST_F(CatalogueTest, EveryLanguageHasEveryKeyInOrderWithText) {
  for (pugi::xml_node language : ElementChildren(LanguagesNode())) {
    SCOPED_TRACE(language.name());
    auto const entries = ElementChildren(language);
    ASSERT_EQ(entries.size(), kEnglish.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      std::string_view const key = kEnglish[i].first;
      SCOPED_TRACE(std::string(key));
      EXPECT_EQ(entries[i].name(), key);
      // The text lives in the attribute, so the element itself has to be empty.
      EXPECT_TRUE(entries[i].first_child().empty());
      EXPECT_EQ(std::distance(entries[i].attributes_begin(), entries[i].attributes_end()), 1);
      std::string_view const text = entries[i].attribute("Translation").value();
      // This must end the test on failure, because front() and back() aren't defined on an empty
      // view.
      ASSERT_FALSE(text.empty());
      EXPECT_NE(text.front(), ' ');
      EXPECT_NE(text.back(), ' ');
    }
  }
}

TEST_F(CatalogueTest, EnglishTextsAreTheOriginals) {
  for (auto const& [key, english] : kEnglish) {
    EXPECT_EQ(Translation("en", key), english) << key;
  }
}

TEST_F(CatalogueTest, SpotTranslations) {
  EXPECT_EQ(Translation("fr", "Yes"), "Oui");
  EXPECT_EQ(Translation("fr", "ClassPreviewPopoAndTheRabbitDesc"), "Âge : 1-5, Pages : 10");
  EXPECT_EQ(Translation("de", "Yes"), "Ja");
}

}  // namespace
}  // namespace talvani::test
