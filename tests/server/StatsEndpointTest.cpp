// The statistics endpoint and the pages, against the real server on each storage backend.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "StatsEndpointTest.h"
#include "stats/BookNames.h"
#include "storage/PageViewTable.h"
#include "support/ServerProcess.h"

namespace talvani::server::test {

namespace {

constexpr const char* kStats = "/apps/Books/stats.php";

// What a request determines of its row. The arrival time is left out because the server's clock
// sets it, so the defaulted comparison can match whole rows against expected ones.
struct StoredRow {
    std::string country, language, book;
    int page, session, last;
    bool operator==(const StoredRow&) const = default;
};

// Reads the table past the server, over the test's own connection. Columns arrive as text, hence
// the conversions. Session and page settle the order of rows that arrived in the same millisecond.
std::vector<StoredRow> storedRows(Database& db) {
    std::vector<StoredRow> rows;
    for (const auto& r : db.query("SELECT country, language, book, page, session, last_page FROM page_views "
                                  "ORDER BY arrived_at, session, page",
                                  {})) {
        rows.push_back({r[0], r[1], r[2], std::stoi(r[3]), std::stoi(r[4]), std::stoi(r[5])});
    }
    return rows;
}

std::int64_t rowCount(Database& db) { return PageViewTable(db).count(); }

// Gives -1 when no answer came at all, which equals no HTTP status. Callers can compare without
// checking first, even while the server is going away under them.
int getStatus(httplib::Client& client, const std::string& target) {
    const auto result = client.Get(target.c_str());
    return result ? result->status : -1;
}

}  // namespace

// The storage comes first because the server's arguments are taken from it. Tests that write to
// the tables themselves or need other arguments stop this server before they go on.
void StatsEndpointTest::SetUp() {
    storage_ = std::make_unique<TestStorage>(GetParam());
    server_ = std::make_unique<ServerProcess>(storage_->serverArguments());
}

// The server is ended here, while the storage it uses still exists; the storage goes only with the
// fixture itself.
void StatsEndpointTest::TearDown() { server_.reset(); }

TEST_P(StatsEndpointTest, StoresEachGoodRequestExactlyAsSent) {
    struct Case {
        std::string query;
        StoredRow row;
    };
    // The values reach both ends of the ranges: pages 1 and 999, sessions 0 and 999999. Their
    // neighbours just outside, page 0 and 1000 and session 1000000, are in the list of refused
    // requests below.
    const std::vector<Case> cases{
        {"cnt=us&lng=en&bk=Magic_Box&pg=3&ses=123456", {"us", "en", "Magic_Box", 3, 123456, 0}},
        {"cnt=il&lng=iw&bk=Popo_and_the_rabbit&pg=12&ses=7&las=1", {"il", "iw", "Popo_and_the_rabbit", 12, 7, 1}},
        {"cnt=NONE&lng=zh-cn&bk=Kate_arrives_in_a_new_neighborhood&pg=1&ses=0",
         {"NONE", "zh-cn", "Kate_arrives_in_a_new_neighborhood", 1, 0, 0}},
        // An empty country answer is one the app accepts and sends on.
        {"cnt=&lng=zh-tw&bk=Tedi_and_the_Ballon&pg=999&ses=999999&las=1",
         {"", "zh-tw", "Tedi_and_the_Ballon", 999, 999999, 1}},
        // Keys in another order, and a percent-encoded value, mean the same.
        {"ses=42&pg=2&bk=The%5FFlying%5FUnicorns&lng=fr&cnt=fr", {"fr", "fr", "The_Flying_Unicorns", 2, 42, 0}},
    };
    auto client = server_->client();
    for (const auto& c : cases) {
        EXPECT_EQ(getStatus(*client, std::string(kStats) + "?" + c.query), 200) << c.query;
    }
    auto db = storage_->connect();
    const auto rows = storedRows(*db);
    // The cases all differ, so an equal count together with each expected row being found means
    // that the table holds these rows and no others. The search does not depend on the order of
    // arrival.
    ASSERT_EQ(rows.size(), cases.size());
    for (const auto& c : cases) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), c.row), rows.end()) << c.query;
    }
}

TEST_P(StatsEndpointTest, RefusesEveryBadRequestAndStoresNothing) {
    const std::string good = "cnt=us&lng=en&bk=Magic_Box&pg=3&ses=123456";
    const std::string longValue(5000, 'a');
    // Many entries are a good request with one thing wrong, so no other fault can explain the
    // refusal. Some would pass a careless parser: 4294967297 is 2^32 + 1 and would wrap to session
    // 1 in 32 bits, "3%00" looks like 3 to code that stops at a zero byte, and "03" or "3.0" would
    // do for a lenient number reader.
    const std::vector<std::string> queries{
        "",
        // Each key missing.
        "lng=en&bk=Magic_Box&pg=3&ses=1", "cnt=us&bk=Magic_Box&pg=3&ses=1", "cnt=us&lng=en&pg=3&ses=1",
        "cnt=us&lng=en&bk=Magic_Box&ses=1", "cnt=us&lng=en&bk=Magic_Box&pg=3",
        // Country: upper case, too long, digits, a known word in the wrong case.
        "cnt=US&lng=en&bk=Magic_Box&pg=3&ses=1", "cnt=usa&lng=en&bk=Magic_Box&pg=3&ses=1",
        "cnt=u1&lng=en&bk=Magic_Box&pg=3&ses=1", "cnt=none&lng=en&bk=Magic_Box&pg=3&ses=1",
        "cnt=u&lng=en&bk=Magic_Box&pg=3&ses=1",
        // Language.
        "cnt=us&lng=EN&bk=Magic_Box&pg=3&ses=1", "cnt=us&lng=&bk=Magic_Box&pg=3&ses=1",
        "cnt=us&lng=zh_cn&bk=Magic_Box&pg=3&ses=1", "cnt=us&lng=eng&bk=Magic_Box&pg=3&ses=1",
        "cnt=us&lng=zh-cnx&bk=Magic_Box&pg=3&ses=1",
        // Book: unknown, wrong case, spaces instead of underscores.
        "cnt=us&lng=en&bk=Magic_box&pg=3&ses=1", "cnt=us&lng=en&bk=Magic%20Box&pg=3&ses=1",
        "cnt=us&lng=en&bk=Magic+Box&pg=3&ses=1", "cnt=us&lng=en&bk=Another_Book&pg=3&ses=1",
        "cnt=us&lng=en&bk=&pg=3&ses=1",
        // Page: out of range, not plain decimal.
        "cnt=us&lng=en&bk=Magic_Box&pg=0&ses=1", "cnt=us&lng=en&bk=Magic_Box&pg=1000&ses=1",
        "cnt=us&lng=en&bk=Magic_Box&pg=-1&ses=1", "cnt=us&lng=en&bk=Magic_Box&pg=03&ses=1",
        "cnt=us&lng=en&bk=Magic_Box&pg=3.0&ses=1", "cnt=us&lng=en&bk=Magic_Box&pg=+3&ses=1",
        "cnt=us&lng=en&bk=Magic_Box&pg=&ses=1", "cnt=us&lng=en&bk=Magic_Box&pg=3%00&ses=1",
        // Session: out of range, not plain decimal.
        "cnt=us&lng=en&bk=Magic_Box&pg=3&ses=1000000", "cnt=us&lng=en&bk=Magic_Box&pg=3&ses=1e3",
        "cnt=us&lng=en&bk=Magic_Box&pg=3&ses=4294967297", "cnt=us&lng=en&bk=Magic_Box&pg=3&ses=0x10",
        // Last page: only "1" or absent.
        good + "&las=0", good + "&las=", good + "&las=true",
        // Repeated keys, even with equal values, and keys the app never sends.
        good + "&pg=4", good + "&cnt=us", good + "&las=1&las=1", good + "&ip=1.2.3.4", good + "&=x",
        // SQL metacharacters in every field.
        "cnt=us'--&lng=en&bk=Magic_Box&pg=3&ses=1", "cnt=us&lng=en');DROP%20TABLE%20page_views;--&bk=Magic_Box&pg=3&ses=1",
        "cnt=us&lng=en&bk=Magic_Box'%20OR%20'1'='1&pg=3&ses=1", "cnt=us&lng=en&bk=Magic_Box&pg=3;DELETE&ses=1",
        "cnt=us&lng=en&bk=Magic_Box&pg=3&ses=1%20OR%201=1", good + "&las=1'",
        // Broken escapes.
        "cnt=us&lng=en&bk=Magic%zzBox&pg=3&ses=1", good + "&las=1%", "cnt=us&lng=e%6&bk=Magic_Box&pg=3&ses=1",
        // Very long values.
        "cnt=" + longValue + "&lng=en&bk=Magic_Box&pg=3&ses=1", "cnt=us&lng=en&bk=Magic_Box" + longValue + "&pg=3&ses=1",
        "cnt=us&lng=en&bk=Magic_Box&pg=" + std::string(2000, '9') + "&ses=1",
    };
    auto client = server_->client();
    for (const auto& query : queries) {
        // The message is cut to 120 characters because some queries are thousands long.
        EXPECT_EQ(getStatus(*client, std::string(kStats) + "?" + query), 400) << query.substr(0, 120);
    }
    // Longer than any request line the server reads: refused before it is parsed.
    const auto huge = getStatus(*client, std::string(kStats) + "?" + good + "&bk=" + std::string(20000, 'x'));
    // Any 4xx status will do, as only the refusal matters here. The lower bound also rejects the
    // -1 of a connection that gave no answer.
    EXPECT_GE(huge, 400);
    EXPECT_LT(huge, 500);

    // A HEAD of a good request is no page view.
    const auto head = client->Head((std::string(kStats) + "?" + good).c_str());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 405);

    auto db = storage_->connect();
    // One count after all the attempts covers the whole list, the oversized request and the HEAD.
    EXPECT_EQ(rowCount(*db), 0);
    // The table survived every attempt and still takes good rows.
    EXPECT_EQ(getStatus(*client, std::string(kStats) + "?" + good), 200);
    // The row can be counted at once, without polling, because the answer 200 is sent only after
    // the commit.
    EXPECT_EQ(rowCount(*db), 1);
}

// Stops the server under load and compares its rows with the answers the clients saw. The equality
// works both ways: an accepted view that was lost fails the test, and so does a stored one whose
// client never got its 200.
TEST_P(StatsEndpointTest, SigtermStoresEveryAcceptedRequestBeforeExit) {
    std::atomic<bool> go{true};
    std::atomic<int> accepted{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t) {
        senders.emplace_back([&, t] {
            auto client = server_->client();
            // The limit of 5000 ends a sender even if it is never told to stop. Requests that fail
            // once the server is gone are simply not counted.
            for (int i = 0; go && i < 5000; ++i) {
                const auto query = std::string(kStats) + "?cnt=de&lng=de&bk=Who_Is_Better&pg=" +
                                   std::to_string(i % 20 + 1) + "&ses=" + std::to_string(t);
                if (getStatus(*client, query) == 200) {
                    ++accepted;
                }
            }
        });
    }
    // Waits until traffic is really flowing, so that the signal finds requests at every stage and
    // not an idle server.
    while (accepted < 200) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server_->terminate(), 0);
    // Cleared only after the server has exited. Stopping the senders first would let the queue
    // drain, and the shutdown would have nothing left to save.
    go = false;
    for (auto& sender : senders) {
        sender.join();
    }
    // Counted after the joins, when the number of accepted requests can no longer change.
    auto db = storage_->connect();
    EXPECT_EQ(rowCount(*db), accepted.load());
    EXPECT_NE(server_->log().find("stopped"), std::string::npos) << server_->log();
}

TEST_P(StatsEndpointTest, DeletesRowsPastTheRetentionPeriodAtStart) {
    // The first server has already created the tables. It must be gone before rows are written
    // behind its back and before another server starts on the same storage.
    server_->terminate();
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    constexpr std::int64_t kDay = 86'400'000;
    {
        // The inner block closes this connection before the next server opens the storage.
        auto db = storage_->connect();
        PageViewTable table(*db);
        // With 30 days kept, the rows 31 and 400 days old must go and the one 29 days old must
        // stay. They differ in page number, so page 2 identifies the survivor.
        table.insert({{now - 31 * kDay, "us", "en", "Magic_Box", 1, 1, LastPage::No},
                      {now - 29 * kDay, "us", "en", "Magic_Box", 2, 1, LastPage::No},
                      {now - 400 * kDay, "us", "en", "Magic_Box", 3, 1, LastPage::No}});
    }
    auto arguments = storage_->serverArguments();
    arguments.insert(arguments.end(), {"--retention-days", "30"});
    ServerProcess restarted(arguments);
    auto db = storage_->connect();
    // The deletion may still be under way when the server starts answering, so this polls for up
    // to 200 × 25 ms, or 5 seconds, and stops as soon as one row is left.
    for (int i = 0; i < 200 && rowCount(*db) != 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    const auto rows = storedRows(*db);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].page, 2);
    EXPECT_EQ(restarted.terminate(), 0);
}

TEST_P(StatsEndpointTest, SummaryCountsSessionsPerDayAndFinishedBooks) {
    server_->terminate();
    constexpr std::int64_t kDay = 86'400'000;
    // One hour into day 20,000 since the epoch, in UTC. The few milliseconds added to later rows
    // therefore stay within the day, and the summary must number the two days 20,000 and 20,001.
    const std::int64_t day1 = 20'000 * kDay + 3'600'000;
    const std::int64_t day2 = day1 + kDay;
    auto db = storage_->connect();
    PageViewTable table(*db);
    // Session 5 reads Magic_Box to the end on day 1; a different child draws 5 again on day 2.
    table.insert({{day1, "us", "en", "Magic_Box", 1, 5, LastPage::No},
                  {day1 + 1, "us", "en", "Magic_Box", 2, 5, LastPage::No},
                  {day1 + 2, "us", "en", "Magic_Box", 3, 5, LastPage::Yes},
                  {day2, "de", "de", "Magic_Box", 1, 5, LastPage::No},
                  {day2 + 1, "de", "de", "Who_Is_Better", 1, 9, LastPage::No},
                  {day2 + 2, "de", "de", "Who_Is_Better", 1, 9, LastPage::No}});
    // A session is a number on a day: 5 on day 1, 5 on day 2 and 9 on day 2 make three. Only the
    // first of them sent a last page.
    const auto summary = table.summarise(day1);
    EXPECT_EQ(summary.views, 6);
    EXPECT_EQ(summary.sessions, 3);
    EXPECT_EQ(summary.finished, 1);
    // The figures are views, sessions and finished readings. Magic_Box has 3 + 1 views from two
    // sessions, one of them finished.
    const std::vector<StatsSummary::Book> books{{"Magic_Box", 4, 2, 1}, {"Who_Is_Better", 2, 1, 0}};
    EXPECT_EQ(summary.books, books);
    // Pages count sessions, not views: session 9 opened page 1 of Who_Is_Better twice and counts
    // once, while page 1 of Magic_Box was opened by 5 on both days and counts twice.
    const std::vector<StatsSummary::Page> pages{
        {"Magic_Box", 1, 2}, {"Magic_Box", 2, 1}, {"Magic_Box", 3, 1}, {"Who_Is_Better", 1, 1}};
    EXPECT_EQ(summary.pages, pages);
    // Shares count sessions too, with the largest first: the four German views come from day 2's
    // sessions 5 and 9.
    const std::vector<StatsSummary::Share> languages{{"de", 2}, {"en", 1}};
    EXPECT_EQ(summary.languages, languages);
    const std::vector<StatsSummary::Day> days{{20'000, 3, 1}, {20'001, 3, 2}};
    EXPECT_EQ(summary.days, days);
    EXPECT_EQ(table.summarise(day2).days.size(), 1u);
}

TEST_P(StatsEndpointTest, PagesAnswer) {
    auto client = server_->client();
    // Stored first so that the statistics page has a book to show; the title checked below comes
    // from this request.
    ASSERT_EQ(getStatus(*client, std::string(kStats) + "?cnt=us&lng=en&bk=Mishi_goes_to_sleep&pg=4&ses=1"), 200);

    const auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    const auto privacy = client->Get("/privacy");
    ASSERT_TRUE(privacy);
    EXPECT_EQ(privacy->status, 200);
    EXPECT_NE(privacy->body.find("13 months"), std::string::npos);
    EXPECT_NE(privacy->body.find("No IP address"), std::string::npos);

    const auto stats = client->Get("/stats", {{"Authorization", "Bearer " + TestStorage::statsToken()}});
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->status, 200);
    EXPECT_EQ(stats->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The underscores of the book's key are shown as spaces.
    EXPECT_NE(stats->body.find("<h3>Mishi goes to sleep</h3>"), std::string::npos);
    EXPECT_NE(stats->body.find("<svg"), std::string::npos);
    // The charts are plain SVG, and the page must work without scripts.
    EXPECT_EQ(stats->body.find("<script"), std::string::npos);

    const auto missing = client->Get("/apps/Books/other.php");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_P(StatsEndpointTest, StatsPageNeedsTheOperatorsToken) {
    // Base64 by hand. The buffer takes in eight bits at a time and gives out six from the top;
    // bits counts those not yet written. "a:" gives Y and T, leaves the four bits 1010, which
    // filled up with zeros make 101000 or 40, the letter o, and one = completes "YTo=".
    const auto basic = [](const std::string& credentials) {
        static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        unsigned buffer = 0;
        int bits = 0;
        // Unsigned, because a negative char would be sign-extended and set bits in the buffer that
        // belong to earlier bytes.
        for (const unsigned char c : credentials) {
            buffer = (buffer << 8) | c;
            bits += 8;
            while (bits >= 6) {
                bits -= 6;
                // Bits already written stay in the buffer above the ones wanted; the mask drops
                // them.
                out.push_back(kAlphabet[(buffer >> bits) & 63]);
            }
        }
        if (bits > 0) {
            out.push_back(kAlphabet[(buffer << (6 - bits)) & 63]);
        }
        while (out.size() % 4 != 0) {
            out.push_back('=');
        }
        return "Basic " + out;
    };
    const std::string token = TestStorage::statsToken();
    struct Case {
        std::string name;
        std::string authorization;  // "" sends none.
        int status;
    };
    // The wrong tokens are one character too long and one too short, so a comparison that stops at
    // the shorter of the two would let one through. As a user name with an empty password the
    // token must not count either.
    const std::vector<Case> cases{
        {"no token", "", 401},
        {"the token as a bearer", "Bearer " + token, 200},
        {"the scheme in another case", "bearer " + token, 200},
        {"the token as a password, any user", basic("anyone:" + token), 200},
        {"a wrong token", "Bearer " + token + "x", 401},
        {"a prefix of the token", "Bearer " + token.substr(0, token.size() - 1), 401},
        {"the token as the user name", basic(token + ":"), 401},
        {"a broken Basic value", "Basic !!!", 401},
        {"another scheme", "Digest " + token, 401},
    };
    auto client = server_->client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Headers headers;
        if (!c.authorization.empty()) {
            headers.emplace("Authorization", c.authorization);
        }
        const auto result = client->Get("/stats", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        if (c.status == 401) {
            EXPECT_EQ(result->body.find("<svg"), std::string::npos);
            // The challenge must offer Basic, since that is what makes a browser ask for a
            // password; the token can then be typed in there.
            EXPECT_NE(result->get_header_value("WWW-Authenticate").find("Basic"), std::string::npos);
        }
    }
    // Checked after both accepted and refused requests have carried the token, and before this
    // server is replaced.
    EXPECT_EQ(server_->log().find(token), std::string::npos);

    // Without a token set, the page stays shut to everyone.
    server_->terminate();
    auto arguments = storage_->serverArguments();
    // Drops the first option and its value. This relies on serverArguments() putting the token
    // file first; if that order changes, this line removes something else.
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    ServerProcess shut(arguments);
    const auto refused = shut.client()->Get("/stats", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(refused);
    // 403 and not 401: even the right token is refused, so asking for credentials would be
    // pointless.
    EXPECT_EQ(refused->status, 403);
}

TEST_P(StatsEndpointTest, BothEnginesBindParametersByTheirNumber) {
    auto db = storage_->connect();
    // $2 comes first and is used twice. SQLite treats such parameters as names and numbers them by
    // first appearance, so binding by position alone would swap the values. The quoted '$1' is
    // text and must come back untouched, which fails if placeholders are replaced by searching the
    // string.
    const auto rows = db->query("SELECT CAST($2 AS TEXT), CAST($1 AS TEXT), CAST($2 AS TEXT) || '$1'",
                                {std::string("first"), std::string("second")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"second", "first", "second$1"}));
}

// Takes the summary of one big batch as the reference, then builds the same tallies row by row and
// again from the stored rows. All three ways must give an equal summary.
TEST_P(StatsEndpointTest, TalliesAgreeHoweverTheRowsArrived) {
    server_->terminate();
    constexpr std::int64_t kDay = 86'400'000;
    const std::int64_t day1 = 20'000 * kDay + 3'600'000;
    std::vector<PageView> views;
    // Sessions that read on over several batches, finish in a later one, switch language,
    // and one session number drawn again the next day.
    for (int i = 0; i < 60; ++i) {
        // The different divisors make sessions, books, pages and languages overlap in many
        // combinations. From i = 40 on the rows fall on the next day, so session numbers 0 to 5
        // occur on both days and count anew.
        views.push_back({day1 + i * 1000 + (i >= 40 ? kDay : 0), i % 3 == 0 ? "us" : "de", i % 7 == 0 ? "fr" : "en",
                         std::string(BookNames::all()[static_cast<std::size_t>(i % 4)]), i % 5 + 1, i % 6,
                         i % 11 == 10 ? LastPage::Yes : LastPage::No});
    }
    auto db = storage_->connect();
    PageViewTable table(*db);
    table.createSchema();
    table.insert(views);
    const auto inOneBatch = table.summarise(day1);
    EXPECT_EQ(inOneBatch.views, 60);

    // All three tables are emptied together. Rows left in reading_seen would make the sessions
    // look counted already, and the new tallies would come out too low.
    db->executeScript("DELETE FROM page_views; DELETE FROM reading_tally; DELETE FROM reading_seen;");
    for (const auto& view : views) {
        // Each row is a batch of its own, so whether a session is new can only be learned from
        // what earlier batches left in the database.
        table.insert({view});
    }
    EXPECT_EQ(table.summarise(day1), inOneBatch);

    // Tallies made afresh from the stored rows, as for a database from before they existed.
    db->executeScript("DELETE FROM reading_tally; DELETE FROM reading_seen; DELETE FROM reading_tally_built;");
    // With reading_tally_built empty, createSchema() counts the rows of page_views again, which
    // were kept this time.
    table.createSchema();
    EXPECT_EQ(table.summarise(day1), inOneBatch);

    // Rows of today after the tallies were made afresh: sessions counted then are not counted again.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Session 77 does not occur among the rows above, which use 0 to 5.
    table.insert({{now, "us", "en", "Magic_Box", 1, 77, LastPage::No}});
    db->executeScript("DELETE FROM reading_tally; DELETE FROM reading_seen; DELETE FROM reading_tally_built;");
    table.createSchema();
    // The same session reads on after the rebuild, which must therefore have restored the seen
    // sessions along with the tallies. Otherwise this row would count as a second session.
    table.insert({{now, "us", "en", "Magic_Box", 2, 77, LastPage::Yes}});
    const auto today = table.summarise(now);
    ASSERT_EQ(today.days.size(), 1u);
    EXPECT_EQ(today.days[0].views, 2);
    EXPECT_EQ(today.days[0].sessions, 1);
    // The argument of summarise() narrows the list of days but not this figure, which still
    // includes the older finished readings; hence the earlier number plus one.
    EXPECT_EQ(today.finished, inOneBatch.finished + 1);
}

TEST_P(StatsEndpointTest, HealthSaysWhenWritesFail) {
    if (GetParam() != Backend::Postgres) {
        GTEST_SKIP() << "a database that reads but refuses writes is made with PostgreSQL";
    }
    auto client = server_->client();
    // Shows that writing works and health is good beforehand, so the 503s below come from the
    // change.
    ASSERT_EQ(getStatus(*client, std::string(kStats) + "?cnt=us&lng=en&bk=Magic_Box&pg=1&ses=1"), 200);
    ASSERT_EQ(getStatus(*client, "/health"), 200);

    // New sessions may only read; the server's own are cut, so it reconnects into one.
    auto admin = storage_->connect();
    // The setting applies only to sessions opened later. This admin session was opened before it
    // and stays able to write, which it needs to undo the setting at the end.
    admin->executeScript("ALTER DATABASE " + admin->query("SELECT current_database()", {}).at(0).at(0) +
                         " SET default_transaction_read_only = on");
    // Leaves out its own process, or the admin connection would be cut as well.
    admin->executeScript(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(getStatus(*client, std::string(kStats) + "?cnt=us&lng=en&bk=Magic_Box&pg=2&ses=1"), 503);
    // Health follows the outcome of writes: the database is up and readable, yet the server must
    // report trouble.
    EXPECT_EQ(getStatus(*client, "/health"), 503);
    // Reading still works, and a failure repeated many times is logged a few times only.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(getStatus(*client, std::string(kStats) + "?cnt=us&lng=en&bk=Magic_Box&pg=3&ses=1"), 503);
    }
    const auto log = server_->log();
    std::size_t failures = 0;
    // Counts each place where the word occurs, searching on from one past the last find. The 51
    // refused writes may leave at most three.
    for (auto at = log.find("failed"); at != std::string::npos; at = log.find("failed", at + 1)) {
        ++failures;
    }
    EXPECT_GE(failures, 1u);
    EXPECT_LE(failures, 3u) << log;

    admin->executeScript("ALTER DATABASE " + admin->query("SELECT current_database()", {}).at(0).at(0) +
                         " SET default_transaction_read_only = off");
    // Sessions opened meanwhile keep the read-only default they started with, so they are cut once
    // more to make the server reconnect.
    admin->executeScript(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    // The write comes before the health check because a stored view is what shows that the trouble
    // is over.
    EXPECT_EQ(getStatus(*client, std::string(kStats) + "?cnt=us&lng=en&bk=Magic_Box&pg=4&ses=1"), 200);
    EXPECT_EQ(getStatus(*client, "/health"), 200);
}

}  // namespace talvani::server::test
