/*
 * Checks how the text files of a book folder become the state of a ClassBook: the page count from
 * 0links.txt, crop allowances from p.txt and page texts from 0.xml. The tests write files into a
 * throwaway install, make a book, then call one loading step or the whole LoadBook(). Which
 * languages a book keeps is settled by G::LanguagesSupported at load time, but G::Language is read
 * at each lookup, so the order of setting these and loading matters.
 */
#include "ReaderFixture.h"
#include "platform/Log.h"
#include "reader/ClassBook.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace talvani;
using G = GlobalVarContainer;
using reader_test::CatalogueXml;

namespace {

constexpr char Book[] = "Fixture Book";

class BookFolder : public ::testing::Test {
protected:
    BookFolder()
        : world(install.root(), 1000, 600, reader_test::Decoder::None)
    {
    }
    // A new book on each call, so a rewritten file is read afresh.
    std::shared_ptr<ClassBook> book() { return std::make_shared<ClassBook>(Book); }

    // install must stay declared before world, which is built on its root and has to be destroyed
    // before the folder is deleted.
    reader_test::FixtureInstall install;
    reader_test::ReaderWorld world;
};

}

// Only CR separates pages, so text with LF alone is a single piece, and empty pieces add nothing.
// GetNumOfImages() works without LoadBook().
TEST_F(BookFolder, PageCountCountsTheNonEmptyPiecesBetweenCarriageReturns)
{
    struct Case {
        char const* name;
        std::string text;
        int pages;
    };
    std::vector<Case> cases = {
        { "CR", "one\rtwo\rthree", 3 },
        // Every piece after the first keeps its LF, and the lone LF at the end counts too.
        { "CR LF", "one\r\ntwo\r\nthree\r\n", 4 },
        { "LF only", "one\ntwo\nthree", 1 },
        { "empty", "", 0 },
        { "only CR", "\r\r\r", 0 },
        { "trailing CR", "one\rtwo\r", 2 },
    };
    for (auto const& c : cases) {
        install.write(Book, "0links.txt", c.text);
        EXPECT_EQ(book()->GetNumOfImages(), c.pages) << c.name;
    }
}

// A page text does not make a page: 0.xml has one, yet the count stays 0, and with no page to turn
// to the right button is hidden.
TEST_F(BookFolder, NoLinksFileMeansNoPages)
{
    install.write(Book, "0.xml", CatalogueXml({ { "en", { "a" } } }));
    auto b = book();
    EXPECT_EQ(b->GetNumOfImages(), 0);
    b->LoadBook();
    EXPECT_EQ(b->MaxPages, 0);
    ASSERT_TRUE(b->ButBookRight);
    EXPECT_FALSE(b->ButBookRight->visible());
}

// A line gives the top allowance and the point where the lower one begins, in percent, so the
// second is kept as 100 minus the field. "10,85" gives 10 and 15, a sum of 25, and "5,90" gives 5
// and 10, so SmallestCrop ends at 15, the smaller sum. It starts at 100, and lines that are empty,
// skipped or not numeric leave it alone.
TEST_F(BookFolder, CropAllowancesFromTheLinesOfPTxt)
{
    double const nan = std::nan("");
    struct Case {
        char const* name;
        std::string text;
        int pages;
        std::vector<double> up;
        std::vector<double> down;
        double smallest;
    };
    // In the CR-only case the one long line splits at its commas into four fields instead of two,
    // so it is skipped and the three pages keep 0.
    std::vector<Case> cases = {
        { "an empty line still counts", "10,85\n\n5,90", 3, { 10, 0, 5 }, { 15, 0, 10 }, 15 },
        { "0,100 means no page is cropped", "0,100", 1, { 0 }, { 0 }, 0 },
        { "a sum above 100 leaves the start value", "60,30", 1, { 60 }, { 70 }, 100 },
        { "three fields and one field are skipped", "10,85,3\n10\n20,70", 3, { 0, 0, 20 }, { 0, 0, 30 }, 50 },
        { "CR-only line ends make one long line", "10,85\r5,90\r1,2", 3, { 0, 0, 0 }, { 0, 0, 0 }, 100 },
        { "CR LF ends and spaces do no harm", " 10 , 85 \r\n5,90\r\n", 2, { 10, 5 }, { 15, 10 }, 15 },
        { "an empty field is 0", ",90", 1, { 0 }, { 10 }, 10 },
        { "decimals", "2.5,97.5", 1, { 2.5 }, { 2.5 }, 5 },
        { "a line beyond the page count names its page", "\n\n4,96", 1, { 0, 0, 4 }, { 0, 0, 4 }, 8 },
        { "a field that is no number makes the page unusable", "x,90\n3,95", 2, { nan, 3 }, { 10, 5 }, 8 },
        { "a number followed by letters is no number", "10px,90", 1, { nan }, { 10 }, 100 },
    };
    for (auto const& c : cases) {
        install.write(Book, "p.txt", c.text);
        auto b = book();
        // LoadCropPercents() runs without LoadBook() here, so the test sizes both lists to the
        // page count itself.
        b->CropUp.assign(static_cast<size_t>(c.pages), 0);
        b->CropDown.assign(static_cast<size_t>(c.pages), 0);
        b->LoadCropPercents();
        ASSERT_EQ(b->CropUp.size(), c.up.size()) << c.name;
        ASSERT_EQ(b->CropDown.size(), c.down.size()) << c.name;
        for (size_t i = 0; i < c.up.size(); ++i) {
            // NaN does not equal even itself, so it needs its own check.
            if (std::isnan(c.up[i]))
                EXPECT_TRUE(std::isnan(b->CropUp[i])) << c.name << " page " << i + 1;
            else
                EXPECT_DOUBLE_EQ(b->CropUp[i], c.up[i]) << c.name << " page " << i + 1;
            EXPECT_DOUBLE_EQ(b->CropDown[i], c.down[i]) << c.name << " page " << i + 1;
        }
        EXPECT_DOUBLE_EQ(b->SmallestCrop, c.smallest) << c.name;
    }
}

TEST_F(BookFolder, NoPTxtCropsNothing)
{
    install.writeBook(Book, 3);
    auto b = book();
    b->LoadBook();
    EXPECT_EQ(b->CropUp, std::vector<double>(3, 0));
    EXPECT_EQ(b->CropDown, std::vector<double>(3, 0));
    EXPECT_EQ(b->SmallestCrop, 100);
}

// A lookup tries G::Language, then English, then gives an empty string. For "ru" and Line2 there
// is no Russian key, so the English text comes back with its entities decoded and its first letter
// raised.
TEST_F(BookFolder, PageTextLookupFallsBackToEnglishAndUpperCasesTheFirstLetter)
{
    G::LanguagesSupported->emplace("ru", "1");
    G::LanguagesSupported->emplace("de", "1");
    std::string xml = "<?xml version=\"1.0\" encoding=\"Unicode\"?>\n<!-- a comment -->\n<main><Languages>\n"
                      "<en Name=\"English\" Font=\"_sans\"><Line1 Translation=\"one\"/><Line2 Translation=\"two &quot;x&quot;\"/>"
                      "<Line3 Translation=\"three\"/></en>\n"
                      "<ru Name=\"Russian\" Font=\"_sans\"><Line1 Translation=\"\"/><Line3 Translation=\"три\"/><Line4/></ru>\n"
                      "<fr Name=\"French\" Font=\"_sans\"><Line1 Translation=\"un\"/></fr>\n"
                      "<de Name=\"German\"><Line1 Translation=\"eins\"/></de>\n"
                      "<de Name=\"German\"><Line2 Translation=\"zwei\"/><Line2 Translation=\"Zwei!\"/></de>\n"
                      "</Languages></main>";
    auto b = book();
    ASSERT_TRUE(b->LoadLang(xml));
    EXPECT_FALSE(b->LangCode_To_TextBoxDic.contains("fr")) << "French is not offered";
    struct Case {
        char const* language;
        char const* key;
        std::string text;
    };
    std::vector<Case> cases = {
        { "en", "Line1", "One" },
        { "en", "Line2", "Two \"x\"" },
        { "ru", "Line1", "One" }, // empty translation
        { "ru", "Line2", "Two \"x\"" }, // key missing
        { "ru", "Line3", "Три" },
        { "ru", "Line4", "" }, // no Translation attribute, nothing in English either
        { "ru", "Line9", "" },
        { "fr", "Line1", "One" }, // skipped language
        { "xx", "Line3", "Three" }, // a language the book lacks
        { "de", "Line1", "One" }, // the later German element replaced the earlier one
        { "de", "Line2", "Zwei!" }, // a later key replaces an earlier one
    };
    for (auto const& c : cases) {
        G::Language = c.language;
        EXPECT_EQ(b->GetStringFromLang(c.key), c.text) << c.language << " " << c.key;
    }
}

// Spanish is offered only after LoadBook() has passed its texts over, so the lookup falls back to
// English.
TEST_F(BookFolder, LanguagesAreTakenAsOfferedWhenTheBookLoads)
{
    install.writeBook(Book, 1);
    install.write(Book, "0.xml", CatalogueXml({ { "en", { "one" } }, { "es", { "uno" } } }));
    auto b = book();
    b->LoadBook();
    G::LanguagesSupported->emplace("es", "1");
    G::Language = "es";
    EXPECT_EQ(b->GetStringFromLang("Line1"), "One");
}

TEST_F(BookFolder, AHugePageTextIsLeftOutWithOneLogLineAndThePageReadsInEnglish)
{
    std::vector<std::string> lines;
    platform::setLogSink([&](std::string const& l) { lines.push_back(l); });
    G::LanguagesSupported->emplace("es", "1");
    install.writeBook(Book, 2);
    install.write(Book, "0.xml", CatalogueXml({ { "en", { "one", "two" } }, { "es", { "uno", std::string(100000, 'a') } } }));
    auto b = book();
    b->LoadBook();
    // The sink writes into a local vector, so it must be taken off before that vector goes.
    platform::setLogSink(nullptr);
    EXPECT_EQ(b->MaxPages, 2);
    G::Language = "es";
    EXPECT_EQ(b->GetStringFromLang("Line1"), "Uno");
    EXPECT_EQ(b->GetStringFromLang("Line2"), "Two");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](std::string const& l) { return l.find("es/Line2") != std::string::npos; }), 1);
    // A text of a few kilobytes is still a page text.
    install.write(Book, "0.xml", CatalogueXml({ { "en", { "one", std::string(4000, 'b') } } }));
    // G::Language is still "es" and this file has no Spanish, so the 4000 letters arrive through
    // the English fallback.
    auto c = book();
    c->LoadBook();
    EXPECT_EQ(c->GetStringFromLang("Line2").size(), 4000u);
}

// Pictures and links are good in each case and only 0.xml is bad, so the text file alone is enough
// to leave MaxPages at 0.
TEST(BookFolderFailure, ABadTextFileLeavesTheBookEmpty)
{
    struct Case {
        char const* name;
        std::optional<std::string> xml;
    };
    std::vector<Case> cases = {
        { "missing", std::nullopt },
        { "empty", "" },
        { "malformed", "<?xml version=\"1.0\"?><main><Languages><en><Line1 Translation=\"a\"></en>" },
        { "not XML at all", "just some words" },
        { "larger than any book", CatalogueXml({ { "en", { std::string(5 * 1024 * 1024, 'x') } } }) },
    };
    for (auto const& c : cases) {
        reader_test::FixtureInstall fresh;
        reader_test::ReaderWorld w(fresh.root(), 1000, 600);
        fresh.writeBook(Book, 2);
        // writeBook() has written a good 0.xml, which the "missing" case must not find.
        std::filesystem::remove(fresh.root() + "/Books/" + Book + "/0.xml");
        if (c.xml)
            fresh.write(Book, "0.xml", *c.xml);
        auto b = std::make_shared<ClassBook>(Book);
        b->LoadBook();
        b->LoadImage();
        EXPECT_EQ(b->numChildren(), 0u) << c.name;
        EXPECT_FALSE(b->BookContainer) << c.name;
        EXPECT_EQ(b->MaxPages, 0) << c.name;
        // The condition cannot come true, so this just lets the loop run, giving late pictures a
        // chance to show up.
        w.rt().waitFor([] { return false; }, 50);
        w.t->advance(3000);
        EXPECT_TRUE(b->LoadedImages.empty()) << c.name;
        EXPECT_TRUE(w.recorded->urls.empty()) << c.name;
        EXPECT_EQ(b->width(), 0) << c.name;
    }
}
