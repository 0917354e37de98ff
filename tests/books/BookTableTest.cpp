// The table of the books against everything else a book needs: a book that the roller shows must
// have its preview symbol, its texts, its cover and its sources, and the server must take its
// statistics as the app sends them.
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "reader/BookStats.h"
#include "shell/BookTable.h"
#include "stats/BookNames.h"
#include "stats/PageViewParser.h"
#include "stats/QueryString.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using talvani::BookTable;

namespace {

fs::path Source() { return fs::path(TALVANI_SOURCE_DIR); }

std::string ReadFile(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Follows timeline children by name: "Details/Title".
platform::DisplayObjectPtr Descend(platform::ClipPtr const& clip, std::string const& path)
{
    platform::DisplayObjectPtr at = clip;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        auto asClip = std::dynamic_pointer_cast<platform::Clip>(at);
        if (!asClip)
            return nullptr;
        at = asClip->timelineChild(part);
    }
    return at;
}

TEST(BookTable, TheServerTakesTheStatisticsOfEveryBookAsTheAppSendsThem)
{
    namespace server = talvani::server;
    ASSERT_FALSE(BookTable::all().empty());
    for (auto const& book : BookTable::all()) {
        SCOPED_TRACE(std::string(book.folder));
        talvani::BookStats::Query const sent { .country = "us", .language = "en", .bookName = std::string(book.folder), .page = 3, .session = 42 };
        auto const address = talvani::BookStats::Address("http://127.0.0.1:9/apps/Books/stats.php", sent);
        auto const pairs = server::QueryString::parse(server::QueryString::ofTarget(address));
        ASSERT_TRUE(pairs.has_value()) << address;
        auto const parsed = server::PageViewParser::parse(*pairs, 0);
        ASSERT_TRUE(std::holds_alternative<server::PageView>(parsed))
            << address << ": " << std::get<server::Rejection>(parsed).reason;
        // The statistics page titles the book with the name its folder has.
        EXPECT_EQ(server::BookNames::title(std::get<server::PageView>(parsed).book), book.folder);
    }
    // The server keeps no book the app does not have, and lists them in the roller's order.
    ASSERT_EQ(server::BookNames::all().size(), BookTable::all().size());
    for (size_t i = 0; i < BookTable::all().size(); ++i)
        EXPECT_EQ(server::BookNames::title(server::BookNames::all()[i]), BookTable::all()[i].folder);
}

TEST(BookTable, EveryBookHasItsPreviewWithTheBoxesTheRollerFills)
{
    platform::setLogToStderr(false);
    std::vector<std::string> lines;
    platform::setLogSink([&lines](std::string const& line) { lines.push_back(line); });
    {
        platform::Runtime runtime { platform::Services {} };
        ASSERT_TRUE(runtime.art().load(ReadFile(Source() / "art" / "library.xml")));
        for (auto const& book : BookTable::all()) {
            std::string const symbol(book.previewClass);
            SCOPED_TRACE(symbol);
            auto preview = runtime.art().create(symbol);
            ASSERT_NE(preview, nullptr) << "art/library.xml has no symbol " << symbol;
            for (auto const* path : { "Slider", "Details/Title", "Details/Details" })
                EXPECT_NE(Descend(preview, path), nullptr) << path;
        }
    }
    platform::setLogSink({});
    platform::setLogToStderr(true);
    EXPECT_EQ(lines, std::vector<std::string> {});
}

// English is every other language's fallback, so a book needs at least its English title line.
TEST(BookTable, EveryBookHasItsEnglishTitleAndDetailsLine)
{
    pugi::xml_document catalogue;
    ASSERT_TRUE(catalogue.load_file((Source() / "src" / "l10n" / "catalogue.xml").c_str()));
    auto const english = catalogue.child("main").child("Languages").child("en");
    ASSERT_TRUE(english);
    for (auto const& book : BookTable::all()) {
        std::string const key(book.previewClass);
        for (auto const& line : { key, key + "Desc" }) {
            auto const text = english.child(line.c_str()).attribute("Translation");
            EXPECT_TRUE(text && *text.value() != '\0') << "catalogue.xml: no English " << line;
        }
    }
}

TEST(BookTable, EveryBookHasItsSourcesAndItsCover)
{
    for (auto const& book : BookTable::all()) {
        fs::path const folder = Source() / "content" / "books" / std::string(book.folder);
        SCOPED_TRACE(folder.string());
        EXPECT_TRUE(fs::is_regular_file(folder / "text" / "en.txt"));
        EXPECT_TRUE(fs::is_regular_file(folder / "p.txt"));
        EXPECT_TRUE(fs::is_regular_file(folder / "pages" / "1.svg"));
    }
    // The program has no use for the covers; the build hands the test their names as the table gives them.
    std::stringstream covers(TALVANI_BOOK_COVERS);
    std::string cover;
    size_t count = 0;
    while (std::getline(covers, cover, ',')) {
        SCOPED_TRACE(cover);
        EXPECT_TRUE(fs::is_regular_file(Source() / "art" / "tools" / "covers" / (cover + ".py")));
        ++count;
    }
    EXPECT_EQ(count, BookTable::all().size());
}

}
