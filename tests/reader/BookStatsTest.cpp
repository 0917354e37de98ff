/*
 * Follows the page statistics from the address that is built to the request a server receives. The
 * first test compares addresses as text; the second turns pages in a real book, with a real HTTP
 * client, against a small server on loopback. That server runs on its own thread, so the list of
 * requests it has seen is shared under a mutex and polled until the expected number has arrived.
 */
#include "ReaderFixture.h"
#include "platform/net/CurlHttpClient.h"
#include "reader/BookStats.h"
#include "reader/ClassBook.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <set>
#include <thread>

using namespace talvani;
using G = GlobalVarContainer;

// Spaces in the book name become underscores and other special characters are percent-encoded. The
// country "us&las=1&pg=99" therefore stays one value, with & as %26 and = as %3D, and cannot pass
// for the real las key, which is added only for PageKind::Last.
TEST(BookStats, QueryValuesAreEncodedSoNoValueAddsAKey)
{
    struct Case {
        char const* name;
        BookStats::Query query;
        std::string expected;
    };
    std::vector<Case> cases = {
        { "plain values", { "us", "en", "Magic Box", 3, 123456, PageKind::Inner },
            "?cnt=us&lng=en&bk=Magic_Box&pg=3&ses=123456" },
        { "last page", { "us", "en", "Magic Box", 9, 123456, PageKind::Last },
            "?cnt=us&lng=en&bk=Magic_Box&pg=9&ses=123456&las=1" },
        { "every space of the name", { "NONE", "zh-cn", "Tim is going to Kindergarten", 1, 0, PageKind::Inner },
            "?cnt=NONE&lng=zh-cn&bk=Tim_is_going_to_Kindergarten&pg=1&ses=0" },
        { "hostile country", { "us&las=1&pg=99", "en", "Magic Box", 3, 7, PageKind::Inner },
            "?cnt=us%26las%3D1%26pg%3D99&lng=en&bk=Magic_Box&pg=3&ses=7" },
        { "line break in the language", { "us", "en\r\nHost: x", "Magic Box", 3, 7, PageKind::Inner },
            "?cnt=us&lng=en%0D%0AHost%3A%20x&bk=Magic_Box&pg=3&ses=7" },
        { "a large session stays plain decimal", { "us", "en", "Magic Box", 3, 999999, PageKind::Inner },
            "?cnt=us&lng=en&bk=Magic_Box&pg=3&ses=999999" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(BookStats::Address("http://h/apps/Books/stats.php", c.query), "http://h/apps/Books/stats.php" + c.expected) << c.name;
}

namespace {

// The statistics endpoint on loopback: it keeps the request lines it saw.
class StatsServer {
public:
    StatsServer()
    {
        m_server.Get("/apps/Books/stats.php", [this](httplib::Request const& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(req);
            res.set_content("ok", "text/plain");
        });
        // The system picks a free port, so parallel test runs do not collide.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Bound already: connections made before listen() starts wait in the backlog.
    }
    ~StatsServer()
    {
        m_server.stop();
        // Handlers use the mutex and the list, so the thread must have ended before those members
        // are destroyed.
        m_thread.join();
    }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/apps/Books/stats.php"; }
    std::vector<httplib::Request> seen()
    {
        // Returns a copy made under the lock, which the caller can read while further requests
        // come in.
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<httplib::Request> m_seen;
};

}

TEST(BookStats, PagesThatStayedReachARealServer)
{
    StatsServer server;
    reader_test::FixtureInstall install;
    install.writeBook("Magic Box", 4);
    reader_test::ReaderWorld world(install.root(), 1280, 800, reader_test::Decoder::Real,
        std::make_shared<platform::CurlHttpClient>());
    // This has to follow the ReaderWorld, whose constructor resets the shared state.
    G::BooksStatsPhpPath = server.endpoint();

    auto book = std::make_shared<ClassBook>("Magic Box");
    book->LoadBook();
    // The page is captured by value because the returned condition runs after this call has ended.
    auto shown = [&](int page) { return [&, page] { return book->LoadedImages.contains(page) && !book->IsDecoding(page); }; };
    auto requests = [&](size_t n) { return [&, n] { return server.seen().size() >= n; }; };

    ASSERT_TRUE(world.settle(shown(1)));
    // Two turns with no advance between them, so pages 1 and 2 do not stay long enough to be
    // reported.
    book->ButBookRight_mouseDown();
    book->ButBookRight_mouseDown();
    ASSERT_TRUE(world.settle(shown(3)));
    world.t->advance(2500);
    ASSERT_TRUE(world.settle(requests(1)));

    // Page 3 is already reported, so only the request for page 4 carries this country.
    G::Country = "us&las=1";
    book->ButBookRight_mouseDown();
    ASSERT_TRUE(world.settle(shown(4)));
    world.t->advance(2500);
    ASSERT_TRUE(world.settle(requests(2)));

    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u) << "pages 1 and 2 were left before 2.5 s";
    EXPECT_EQ(seen[0].target, "/apps/Books/stats.php?cnt=us&lng=en&bk=Magic_Box&pg=3&ses=123456");
    EXPECT_EQ(seen[1].target, "/apps/Books/stats.php?cnt=us%26las%3D1&lng=en&bk=Magic_Box&pg=4&ses=123456&las=1");
    // A multiset keeps repeated keys, so a second las, smuggled in by the country, would make the
    // comparison fail.
    std::multiset<std::string> keys;
    for (auto const& [key, value] : seen[1].params)
        keys.insert(key);
    EXPECT_EQ(keys, (std::multiset<std::string> { "bk", "cnt", "las", "lng", "pg", "ses" }));
    EXPECT_EQ(seen[1].get_param_value("cnt"), "us&las=1");
    book.reset();
}
