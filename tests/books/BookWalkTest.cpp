/*
 * Checks the finished book folders on disk against a table of folder names and page counts. One
 * test compares the set of folders; the others run once per book and hold its pictures, page
 * links, texts and crop allowances against the same page count, so a file made for a different
 * number of pages stands out. The tests only read the folders and share no results, so they can
 * run in any order.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <turbojpeg.h>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "BookFiles.h"

namespace fs = std::filesystem;

namespace {

struct ShippedBook {
  const char* folder;
  int pages;  // As the preview's description promises.
};

// Stands on its own rather than being read from the app, so a book added or renamed has to be
// entered here too. The names must match the folders exactly, including case and spaces.
const ShippedBook kShippedBooks[] = {
    {"Popo and the rabbit", 10},
    {"Tim is going to Kindergarten", 12},
    {"Who Is Better", 27},
    {"Mini Wants To Play", 19},
    {"Candies are bad for teeth", 18},
    {"Kate arrives in a new neighborhood", 16},
    {"Mishi goes to sleep", 14},
    {"Tedi and the Ballon", 14},
    {"The Flying Unicorns", 19},
    {"Magic Box", 20},
};

// GoogleTest finds this through the argument's namespace and prints the folder name in place of
// the struct's raw bytes.
void PrintTo(const ShippedBook& book, std::ostream* out) { *out << book.folder; }

// Every book is read in at least these languages; English is also the fallback.
const char* const kRequiredLanguages[] = {"en", "ar", "iw", "zh-cn", "zh-tw", "ja", "hi", "th",
                                          "ru", "es", "fr", "de", "pt", "it", "ko", "tr"};

fs::path BooksDir() { return fs::path(TALVANI_BOOKS_DIR); }

class ShippedBookTest : public testing::TestWithParam<ShippedBook> {
 protected:
  fs::path Folder() const { return BooksDir() / GetParam().folder; }
  int Pages() const { return GetParam().pages; }
};

TEST(ShippedBooks, BooksFolderHoldsExactlyTheTenBooks) {
  std::set<std::string> expected;
  for (const auto& book : kShippedBooks) {
    expected.insert(book.folder);
  }
  std::set<std::string> found;
  // Has to come before the loop, because directory_iterator throws when the folder is missing.
  ASSERT_TRUE(fs::is_directory(BooksDir())) << BooksDir();
  for (const auto& entry : fs::directory_iterator(BooksDir())) {
    // Loose files beside the book folders are ignored; an extra folder fails the comparison.
    if (entry.is_directory()) {
      found.insert(entry.path().filename().string());
    }
  }
  EXPECT_EQ(found, expected);
}

TEST_P(ShippedBookTest, HoldsEveryFileAndOnePicturePerPage) {
  for (const char* name : {"0.xml", "0links.txt", "p.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(Folder() / name)) << name;
  }
  for (int page = 1; page <= Pages(); ++page) {
    EXPECT_TRUE(fs::is_regular_file(Folder() / (std::to_string(page) + ".jpg"))) << "page " << page;
  }
  // A picture beyond the last page means pictures and texts were made for different books.
  EXPECT_FALSE(fs::exists(Folder() / (std::to_string(Pages() + 1) + ".jpg")));
}

TEST_P(ShippedBookTest, LinksFileGivesThePageCount) {
  const auto links = book_files::ReadWhole(Folder() / "0links.txt");
  ASSERT_TRUE(links);
  // The pieces are counted, not their values: "1\r2\r3" means three pages. A CR at the end would
  // add an empty piece and fail both the count and the check for empty pieces.
  const auto pieces = book_files::Split(*links, '\r');
  EXPECT_EQ(static_cast<int>(pieces.size()), Pages());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FALSE(pieces[i].empty()) << "piece " << i + 1;
    // An LF would still count, but it means the file was written with the wrong line ends.
    EXPECT_EQ(pieces[i].find('\n'), std::string::npos) << "piece " << i + 1;
  }
}

TEST_P(ShippedBookTest, EveryLanguageHasEveryPageText) {
  const auto text = book_files::ReadWhole(Folder() / "0.xml");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(0, text->find('\n')), R"(<?xml version="1.0" encoding="Unicode"?>)");

  pugi::xml_document doc;
  const auto parsed = doc.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
  ASSERT_TRUE(parsed) << parsed.description() << " at offset " << parsed.offset;
  const auto languages = doc.child("main").child("Languages");
  ASSERT_TRUE(languages);
  EXPECT_STREQ(languages.first_child().name(), "en");

  // After XML decoding a text is HTML: a raw < or a bare & would be misread as markup.
  const std::regex bareMarkup(R"(<|&(?!(#[0-9]+|#x[0-9a-fA-F]+|[a-zA-Z]+);))");
  std::set<std::string> codes;
  for (const auto& language : languages.children()) {
    const std::string code = language.name();
    // Looking up a child by name finds just the first match, so a second entry for the same
    // language would otherwise go unnoticed.
    EXPECT_TRUE(codes.insert(code).second) << "language twice: " << code;
    EXPECT_STRNE(language.attribute("Name").value(), "") << code;
    EXPECT_STREQ(language.attribute("Font").value(), "_sans") << code;
    int count = 0;
    for (const auto& line : language.children()) {
      ++count;
      // The lines have to stand in page order without gaps: Line1, Line2 and so on. Together with
      // the count below this rules out doubled and skipped pages.
      EXPECT_EQ(std::string(line.name()), "Line" + std::to_string(count)) << code;
    }
    EXPECT_EQ(count, Pages()) << code;
    for (int page = 1; page <= Pages(); ++page) {
      const std::string key = "Line" + std::to_string(page);
      const std::string translation = language.child(key.c_str()).attribute("Translation").value();
      EXPECT_FALSE(translation.empty()) << code << " " << key;
      // "Salt & pepper" and "a < b" match and fail; "Salt &amp; pepper" and "&#233;" pass.
      EXPECT_FALSE(std::regex_search(translation, bareMarkup)) << code << " " << key << ": " << translation;
    }
  }
  for (const char* code : kRequiredLanguages) {
    EXPECT_TRUE(codes.count(code)) << "missing language " << code;
  }
}

// Accepts a field only when the number fills it completely. "95" gives 95, while "", " 95", "95%"
// and "95\r" give nothing, so CRLF line ends show up as a failure too. from_chars takes a point as
// the decimal sign whatever the locale.
std::optional<double> Percent(const std::string& field) {
  double value = 0;
  const auto* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, value);
  if (ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

TEST_P(ShippedBookTest, CropAllowancesAreTwoPercentagesPerPage) {
  const auto text = book_files::ReadWhole(Folder() / "p.txt");
  ASSERT_TRUE(text);
  auto lines = book_files::Split(*text, '\n');
  // Split returns an empty last piece after a final LF. Just one is dropped, so that LF is
  // optional, while a further blank line still counts and fails.
  if (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  EXPECT_EQ(static_cast<int>(lines.size()), Pages());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto fields = book_files::Split(lines[i], ',');
    // The fields are indexed below, so a line without exactly two of them has to end the test
    // here.
    ASSERT_EQ(fields.size(), 2u) << "line " << i + 1 << ": " << lines[i];
    const auto top = Percent(fields[0]);
    const auto bottom = Percent(fields[1]);
    ASSERT_TRUE(top && bottom) << "line " << i + 1 << ": " << lines[i];
    EXPECT_GE(*top, 0);
    EXPECT_LE(*bottom, 100);
    // The part that must stay visible has to begin above its own lower edge.
    EXPECT_LT(*top, *bottom) << "line " << i + 1 << ": " << lines[i];
  }
}

TEST_P(ShippedBookTest, EveryPictureDecodesAtTheBooksSize) {
  // The ASSERTs below can leave the function early; the pointer then still destroys the decoder.
  const std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitDecompress(), tjDestroy);
  ASSERT_NE(handle, nullptr);
  tjhandle decoder = handle.get();
  int bookWidth = 0;
  int bookHeight = 0;
  for (int page = 1; page <= Pages(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    auto bytes = book_files::ReadWhole(Folder() / (std::to_string(page) + ".jpg"));
    ASSERT_TRUE(bytes);
    auto* data = reinterpret_cast<unsigned char*>(bytes->data());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // Reads the header alone, which gives the size needed to allocate the pixel buffer.
    ASSERT_EQ(tjDecompressHeader3(decoder, data, bytes->size(), &width, &height, &subsampling, &colorspace), 0)
        << tjGetErrorStr2(decoder);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Widening the first factor makes the whole product a size_t, so a large picture cannot
    // overflow int. At three bytes per pixel, 1000 by 750 needs 2250000 bytes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * tjPixelSize[TJPF_RGB]);
    // Decoding the whole picture finds damage that an intact header would hide. The pitch of 0
    // means rows without padding, which is how the buffer was sized.
    EXPECT_EQ(tjDecompress2(decoder, data, bytes->size(), pixels.data(), width, 0, height, TJPF_RGB, 0), 0)
        << tjGetErrorStr2(decoder);
    // The first picture sets the size that the later pages are compared with.
    if (page == 1) {
      bookWidth = width;
      bookHeight = height;
    }
    // The crop allowances are chosen for one picture shape per book.
    EXPECT_EQ(width, bookWidth);
    EXPECT_EQ(height, bookHeight);
  }
}

// Drops everything but letters and digits, so "Magic Box" becomes "MagicBox". Two folders that
// differ only in the dropped characters would clash, as GoogleTest needs unique names.
std::string BookTestName(const testing::TestParamInfo<ShippedBook>& info) {
  std::string name;
  for (const char c : std::string(info.param.folder)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedBooks, ShippedBookTest, testing::ValuesIn(kShippedBooks), BookTestName);

}  // namespace
