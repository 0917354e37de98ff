// A server alone on its SQLite file keeps the sessions it has counted in memory instead of in
// the database. Whatever happens to that memory (a restart, a crash, too many sessions, rows
// of an older day), the tallies must come out as if the database had counted them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>

#include "stats/BookNames.h"
#include "storage/BatchWriter.h"
#include "app/DatabaseOpener.h"
#include "storage/PageViewTable.h"
#include "storage/SqliteDatabase.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "support/TestStorage.h"

namespace talvani::server::test {

namespace {

constexpr std::int64_t kDay = 86'400'000;

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Rows of a day long gone, as after the clock was set back, from a session that read on that
// day before. Only the memory counts them right: the database's "seen" rows are kept for two
// days alone.
enum class OlderDay { Included, Left };

// Children reading on today and yesterday, some going on after a batch or a restart, some
// finishing later.
std::vector<PageView> readingViews(std::int64_t now, OlderDay olderDay) {
    std::vector<PageView> views;
    for (int i = 0; i < 90; ++i) {
        const std::int64_t at = now - (i < 30 ? kDay : 0) + i;
        views.push_back({at, i % 3 == 0 ? "us" : "de", i % 7 == 0 ? "fr" : "en",
                         std::string(BookNames::all()[static_cast<std::size_t>(i % 4)]), i % 5 + 1, i % 9,
                         i % 11 == 10 ? LastPage::Yes : LastPage::No});
        if (i % 30 == 29 && olderDay == OlderDay::Included) {
            views.push_back({now - 5 * kDay + i, "us", "en", "Magic_Box", i % 3 + 1, 4, LastPage::No});
        }
    }
    return views;
}

class Writer {
public:
    Writer(const std::filesystem::path& file, std::size_t sessionsInMemory)
        : writer_(std::make_unique<SqliteDatabase>(file, Writers::One), Retention::months(13), nowMs, nullptr,
                  sessionsInMemory) {}

    // Submits them all at once and waits until they are stored.
    void store(const std::vector<PageView>& views) {
        std::mutex mutex;
        std::condition_variable done;
        std::size_t stored = 0;
        for (const auto& view : views) {
            writer_.submit(view, [&](WriteOutcome outcome) {
                EXPECT_EQ(outcome, WriteOutcome::Stored);
                std::lock_guard lock(mutex);
                ++stored;
                done.notify_one();
            });
        }
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return stored == views.size(); });
    }

private:
    BatchWriter writer_;
};

StatsSummary countedByTheDatabase(const std::vector<PageView>& views, std::int64_t since) {
    TempDir dir;
    SqliteDatabase database(dir.path() / "reference.sqlite");
    PageViewTable table(database);
    table.createSchema();
    table.insert(views);
    return table.summarise(since);
}

// Once told, fails the next statement that stores tallies, as a full disk would, after the
// rows of the same transaction went in.
class FailingTallyOnce : public Database {
public:
    explicit FailingTallyOnce(Database& inner) : inner_(inner) {}
    Rows query(const std::string& sql, const std::vector<Value>& parameters) override {
        return inner_.query(sql, parameters);
    }
    std::int64_t execute(const std::string& sql, const std::vector<Value>& parameters) override {
        if (failNext_ && sql.starts_with("INSERT INTO reading_tally")) {
            failNext_ = false;
            throw DatabaseError("disk full");
        }
        return inner_.execute(sql, parameters);
    }
    void executeScript(const std::string& sql) override { inner_.executeScript(sql); }
    Writers writers() const override { return Writers::One; }
    void failNextTally() { failNext_ = true; }

private:
    Database& inner_;
    bool failNext_ = false;
};

}  // namespace

// A batch that was rolled back taught the memory nothing: stored again, its sessions count.
TEST(SoleWriter, ABatchRolledBackCountsItsSessionsWhenStoredAgain) {
    TempDir dir;
    SqliteDatabase database(dir.path() / "stats.sqlite", Writers::One);
    FailingTallyOnce failing(database);
    PageViewTable table(failing);
    table.createSchema();
    SessionMemory memory;
    const auto now = nowMs();
    const std::vector<PageView> first{{now, "us", "en", "Magic_Box", 1, 7, LastPage::No}};
    const std::vector<PageView> batch{{now + 1, "de", "de", "Magic_Box", 2, 7, LastPage::Yes},
                                      {now + 2, "de", "de", "Who_Is_Better", 1, 8, LastPage::No}};
    ASSERT_TRUE(table.insert(first, memory));
    failing.failNextTally();
    EXPECT_THROW(table.insert(batch, memory), DatabaseError);
    // Again, as the writer tries a failed batch once more.
    ASSERT_TRUE(table.insert(batch, memory));
    EXPECT_EQ(table.summarise(0), countedByTheDatabase({first[0], batch[0], batch[1]}, 0));
}

TEST(SoleWriter, TalliesEqualTheDatabasesCountWhateverHappensToTheMemory) {
    struct Case {
        const char* name;
        std::size_t sessionsInMemory;
        std::vector<std::size_t> restartsBefore;  // Indexes of views.
        OlderDay olderDay;
    };
    const std::vector<Case> cases{
        {"kept in memory", SessionMemory::kDefaultMaxKeys, {}, OlderDay::Included},
        {"restarted twice", SessionMemory::kDefaultMaxKeys, {25, 61}, OlderDay::Included},
        {"memory too small, so the database counts from half-way", 120, {}, OlderDay::Left},
        {"memory too small, then restarted", 120, {70}, OlderDay::Left},
    };
    const auto now = nowMs();
    const auto since = now - 10 * kDay;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto views = readingViews(now, c.olderDay);
        const auto expected = countedByTheDatabase(views, since);
        ASSERT_GT(expected.views, expected.sessions);
        TempDir dir;
        const auto file = dir.path() / "stats.sqlite";
        std::size_t start = 0;
        auto restarts = c.restartsBefore;
        restarts.push_back(views.size());
        for (const auto end : restarts) {
            Writer writer(file, c.sessionsInMemory);
            // A few at a time, so the memory gives up half-way and not at the first batch.
            for (; start < end; start = std::min(end, start + 8)) {
                writer.store({views.begin() + static_cast<std::ptrdiff_t>(start),
                              views.begin() + static_cast<std::ptrdiff_t>(std::min(end, start + 8))});
            }
        }
        SqliteDatabase database(file);
        EXPECT_EQ(PageViewTable(database).summarise(since), expected);
    }
}

TEST(SoleWriter, ASecondServerOnTheSameDataDirectoryRefusesToStart) {
    TestStorage storage(Backend::Sqlite);
    ServerProcess first(storage.serverArguments());
    const auto second = ServerProcess::run(storage.serverArguments());
    EXPECT_EQ(second.exitStatus, 2);
    EXPECT_NE(second.err.find("another talvani-server writes to"), std::string::npos) << second.err;
    EXPECT_EQ(first.terminate(), 0);
    ServerProcess afterIt(storage.serverArguments());
    EXPECT_EQ(afterIt.terminate(), 0);
}

// A killed server leaves no record of the sessions it counted; the next one reads them back
// from the rows, and counts a child that reads on once.
TEST(SoleWriter, AfterAKillTheNextServerCountsNoSessionTwice) {
    TestStorage storage(Backend::Sqlite);
    const auto send = [](ServerProcess& server, int page) {
        const auto result = server.client()->Get("/apps/Books/stats.php?cnt=de&lng=de&bk=Magic_Box&pg=" +
                                                 std::to_string(page) + "&ses=42");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
    };
    {
        ServerProcess killed(storage.serverArguments());
        send(killed, 1);
        send(killed, 2);
    }  // SIGKILL.
    ServerProcess next(storage.serverArguments());
    send(next, 2);
    send(next, 3);
    EXPECT_EQ(next.terminate(), 0);
    auto database = storage.connect();
    const auto summary = PageViewTable(*database).summarise(0);
    EXPECT_EQ(summary.views, 4);
    EXPECT_EQ(summary.sessions, 1);
    const std::vector<StatsSummary::Page> pages{{"Magic_Box", 1, 1}, {"Magic_Box", 2, 1}, {"Magic_Box", 3, 1}};
    EXPECT_EQ(summary.pages, pages);
}

}  // namespace talvani::server::test
