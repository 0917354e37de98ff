/*
 * Stores page views as rows and keeps daily tallies beside them, so that a summary adds up tallies
 * instead of scanning the rows. A batch's rows and tallies are committed in one transaction, so
 * the two agree after a failure. To count a session once per tally, one insert relies on the
 * reading_seen table with an optional cache in front, the other on a SessionMemory that it fills
 * from the rows. createSchema has to run first, and rebuildSeen has to run between the last insert
 * through the memory and the first through the table.
 */
#include "storage/PageViewTable.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace talvani::server {

namespace {

// The primary keys carry the counting: the one on reading_seen turns a repeated session into a
// conflict, and the one on reading_tally lets a count be raised in place. reading_tally_built
// holds at most the row with id 1, the mark that the tallies exist.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS page_views (
    arrived_at BIGINT NOT NULL,
    country TEXT NOT NULL,
    language TEXT NOT NULL,
    book TEXT NOT NULL,
    page INTEGER NOT NULL,
    session INTEGER NOT NULL,
    last_page INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS page_views_arrived_at ON page_views (arrived_at);
CREATE TABLE IF NOT EXISTS reading_seen (
    day BIGINT NOT NULL,
    kind TEXT NOT NULL,
    session BIGINT NOT NULL,
    key TEXT NOT NULL,
    page INTEGER NOT NULL,
    PRIMARY KEY (day, session, kind, key, page)
);
CREATE TABLE IF NOT EXISTS reading_tally (
    day BIGINT NOT NULL,
    kind TEXT NOT NULL,
    key TEXT NOT NULL,
    page INTEGER NOT NULL,
    count BIGINT NOT NULL,
    PRIMARY KEY (day, kind, key, page)
);
CREATE TABLE IF NOT EXISTS reading_tally_built (id INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS write_probe (id INTEGER PRIMARY KEY, at BIGINT NOT NULL);
)sql";

// Days are whole multiples of this since the Unix epoch, so they change at midnight UTC:
// 1'700'000'000'000 ms falls on day 19675. The SQL below spells the same divisor out as 86400000,
// and the two must stay equal.
constexpr std::int64_t kDayMs = 86'400'000;

// What the tallies count. A session is a session number on one day (see StatsSummary); the
// "seen" table remembers which sessions a tally has counted already.
constexpr const char* kViews = "views";
constexpr const char* kBookViews = "book-views";
constexpr const char* kSession = "session";
constexpr const char* kFinished = "finished";
constexpr const char* kBook = "book";
constexpr const char* kBookFinished = "book-finished";
constexpr const char* kPage = "page";
constexpr const char* kLanguage = "language";
constexpr const char* kCountry = "country";

// Seen rows are only needed while rows can still arrive for their day: the arrival time is
// this server's clock, so after the next day they are dropped.
constexpr std::int64_t kSeenDaysKept = 2;

// Rows carry NULL as "", which counts as 0 here.
std::int64_t number(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

// Numbers run on across the rows, since values are bound as one flat list: 2 rows of 3 columns
// give "($1, $2, $3), ($4, $5, $6)".
std::string placeholders(std::size_t rows, int columns) {
    std::string sql;
    int parameter = 1;
    for (std::size_t r = 0; r < rows; ++r) {
        sql += r == 0 ? "(" : ", (";
        for (int c = 0; c < columns; ++c) {
            sql += (c == 0 ? "$" : ", $") + std::to_string(parameter++);
        }
        sql += ")";
    }
    return sql;
}

// The member order is the sort order of the candidate set, and so the fixed order in which the
// rows are written and locked. The strings are copies, so a Seen does not depend on the view it
// came from.
struct Seen {
    std::int64_t day;
    std::string kind;
    std::int64_t session;
    std::string key;
    std::int64_t page;
    auto operator<=>(const Seen&) const = default;
};

// Views of the batch's own strings, or of rows the database returned, which outlive it.
struct TallyKey {
    // Here too the member order decides the order of writing.
    std::int64_t day;
    std::string_view kind;
    std::string_view key;
    std::int64_t page;
    auto operator<=>(const TallyKey&) const = default;
};

// Halving sizes: a batch takes one slice a bit set in its size, so a small one few statements.
constexpr std::array<std::size_t, 9> kSliceSizes{256, 128, 64, 32, 16, 8, 4, 2, 1};

// The statement of each slice size, written once: writing it anew for every slice, and
// finding it among the prepared ones by that text, cost as much as binding its values.
class SliceStatements {
public:
    SliceStatements(const std::string& head, int columns, const std::string& tail) {
        for (std::size_t i = 0; i < kSliceSizes.size(); ++i) {
            sql_[i] = head + placeholders(kSliceSizes[i], columns) + tail;
        }
    }
    // The number of rows must be one of kSliceSizes, as inSlices passes it; any other would index
    // past the array.
    const std::string& forRows(std::size_t rows) const {
        const auto size = std::find(kSliceSizes.begin(), kSliceSizes.end(), rows);
        return sql_[static_cast<std::size_t>(size - kSliceSizes.begin())];
    }

private:
    std::array<std::string, kSliceSizes.size()> sql_;
};

// Rows go in a fixed order, so that writers on one PostgreSQL take their locks in the same
// order and never wait for each other in a circle. Slices come in a few sizes only, so SQLite
// keeps each statement prepared instead of parsing a new one for every batch.
template <typename Item, typename Bind>
void inSlices(const std::vector<Item>& items, Bind bind) {
    // 300 items go as 256 + 32 + 8 + 4. Only the largest size can repeat, as in 600 = 256 + 256 +
    // 64 + 16 + 8, and the final size of 1 leaves no remainder. Without items, bind is not called.
    std::size_t start = 0;
    for (const std::size_t size : kSliceSizes) {
        while (items.size() - start >= size) {
            bind(items.begin() + static_cast<std::ptrdiff_t>(start), size);
            start += size;
        }
    }
}

// The seen kinds, in the order SessionMemory numbers them.
constexpr std::array<const char*, 7> kSeenKinds{kSession, kFinished, kBook, kBookFinished, kPage, kLanguage, kCountry};

// Each tally a view may count its session in: kind, key and page.
// Each is visited with its kind's number, the one SessionMemory keys carry.
template <typename Visit>
void forEachSeen(const PageView& view, Visit visit) {
    // Static because a TallyKey may keep a view of the key it is handed, beyond the end of this
    // call.
    static const std::string kNone;
    // The first argument is an index into kSeenKinds, so 4 stands for kPage; changing that array
    // means changing these numbers too.
    visit(0, kNone, 0);
    visit(2, view.book, 0);
    visit(4, view.book, view.page);
    visit(5, view.language, 0);
    visit(6, view.country, 0);
    // A view of the last page makes seven visits, any other view five.
    if (view.last == LastPage::Yes) {
        visit(1, kNone, 0);
        visit(3, view.book, 0);
    }
}

// Counts the views in `tallies` and returns the sessions the batch may count.
std::set<Seen> candidatesOf(const std::vector<PageView>& views, std::map<TallyKey, std::int64_t>& tallies) {
    // The set folds repeats within the batch: two views of one page by session 7 add 2 to the view
    // tallies but leave a single candidate for that page. The tally keys point into the strings of
    // `views`, which must therefore outlive `tallies`.
    std::set<Seen> candidates;
    for (const auto& view : views) {
        const std::int64_t day = view.arrivedAtMs / kDayMs;
        ++tallies[{day, kViews, "", 0}];
        ++tallies[{day, kBookViews, view.book, 0}];
        forEachSeen(view, [&](unsigned kind, const std::string& key, int page) {
            candidates.insert({day, kSeenKinds[kind], view.session, key, page});
        });
    }
    return candidates;
}

// Runs `work` between BEGIN and COMMIT; a DatabaseError thrown by it undoes its writes and goes on
// to the caller. `work` must not open a transaction of its own.
template <typename Work>
void inTransaction(Database& database, Work work) {
    database.executeScript("BEGIN");
    try {
        work();
    } catch (const DatabaseError&) {
        try {
            database.executeScript("ROLLBACK");
        } catch (const DatabaseError&) {
            // The connection is gone, and the transaction with it.
        }
        // Rethrows the error from `work`, even when the rollback has failed as well.
        throw;
    }
    database.executeScript("COMMIT");
}

void writeRows(Database& database, const std::vector<PageView>& views) {
    inSlices(views, [&](auto first, std::size_t rows) {
        std::vector<Database::Value> values;
        values.reserve(rows * 7);
        // The values must follow the column list of kInsert, seven to a row, because they are
        // bound by position. A full slice of 256 rows binds 1792 of them.
        for (auto it = first; it != first + static_cast<std::ptrdiff_t>(rows); ++it) {
            values.emplace_back(it->arrivedAtMs);
            values.emplace_back(it->country);
            values.emplace_back(it->language);
            values.emplace_back(it->book);
            values.emplace_back(std::int64_t{it->page});
            values.emplace_back(std::int64_t{it->session});
            values.emplace_back(std::int64_t{it->last == LastPage::Yes ? 1 : 0});
        }
        static const SliceStatements kInsert(
            "INSERT INTO page_views (arrived_at, country, language, book, page, session, last_page) VALUES ", 7, "");
        database.execute(kInsert.forRows(rows), values);
    });
}

void writeTallies(Database& database, const std::map<TallyKey, std::int64_t>& tallies) {
    // inSlices needs iterators it can advance by a whole slice, which a map does not offer. The
    // copy keeps the map's order and its unique keys; PostgreSQL refuses an upsert that would
    // change the same row twice in one statement.
    const std::vector<std::pair<TallyKey, std::int64_t>> counts(tallies.begin(), tallies.end());
    inSlices(counts, [&](auto first, std::size_t rows) {
        std::vector<Database::Value> values;
        values.reserve(rows * 5);
        for (auto it = first; it != first + static_cast<std::ptrdiff_t>(rows); ++it) {
            values.emplace_back(it->first.day);
            values.emplace_back(std::string(it->first.kind));
            values.emplace_back(std::string(it->first.key));
            values.emplace_back(it->first.page);
            values.emplace_back(it->second);
        }
        // Adds to what is stored: a count of 5 with 3 more from this batch becomes 8, and a key
        // not yet there starts at 3.
        static const SliceStatements kUpsert("INSERT INTO reading_tally (day, kind, key, page, count) VALUES ", 5,
                                             " ON CONFLICT (day, kind, key, page) DO UPDATE SET count = "
                                             "reading_tally.count + excluded.count");
        database.execute(kUpsert.forRows(rows), values);
    });
}

}  // namespace

// The connection is borrowed and must outlive this object.
PageViewTable::PageViewTable(Database& database) : database_(database) {}

void PageViewTable::createSchema() {
    database_.executeScript(kSchema);
    // The claim and the build share a transaction, so a failed build takes its claim back and a
    // later start can try again.
    database_.executeScript("BEGIN");
    try {
        // Only one server of several starting at once builds the tallies; the others wait
        // for its key here, then find it.
        const auto claimed =
            database_.query("INSERT INTO reading_tally_built (id) VALUES (1) ON CONFLICT DO NOTHING RETURNING id", {});
        // RETURNING yields a row only when the insert took place, so an empty result means that
        // the tallies were built before.
        if (!claimed.empty()) {
            rebuildTallies();
        }
    } catch (const DatabaseError&) {
        database_.executeScript("ROLLBACK");
        throw;
    }
    database_.executeScript("COMMIT");
}

// Has to run inside the caller's transaction, as in createSchema; otherwise others could see the
// tables emptied or half filled.
void PageViewTable::rebuildTallies() {
    database_.executeScript("DELETE FROM reading_tally; DELETE FROM reading_seen;");
    const std::string day = "arrived_at / 86400000";
    // Builds one kind of tally from the rows. The constants '' and 0 are left out of GROUP BY,
    // where a bare number would be taken for a column position; kPage groups by day, book and
    // page, kSession by day alone.
    const auto tally = [&](const char* kind, const std::string& key, const std::string& page,
                           const std::string& counted, const char* where) {
        database_.execute("INSERT INTO reading_tally (day, kind, key, page, count) SELECT " + day + ", '" + kind +
                              "', " + key + ", " + page + ", " + counted + " FROM page_views" + where + " GROUP BY " +
                              day + (key == "''" ? "" : ", " + key) + (page == "0" ? "" : ", " + page),
                          {});
    };
    // Distinct within a group, and each group is one day, so session 7 seen on two days counts as
    // two.
    const std::string sessions = "COUNT(DISTINCT session)";
    tally(kViews, "''", "0", "COUNT(*)", "");
    tally(kBookViews, "book", "0", "COUNT(*)", "");
    tally(kSession, "''", "0", sessions, "");
    tally(kFinished, "''", "0", sessions, " WHERE last_page = 1");
    tally(kBook, "book", "0", sessions, "");
    tally(kBookFinished, "book", "0", sessions, " WHERE last_page = 1");
    tally(kPage, "book", "page", sessions, "");
    tally(kLanguage, "language", "0", sessions, "");
    tally(kCountry, "country", "0", sessions, "");

    // The sessions just counted must also be marked as seen, or their next view would count them
    // again.
    writeSeenFromRows();
}

// Expects reading_seen to be empty, since these inserts do not tolerate a conflict; both callers
// delete its rows first in the same transaction.
void PageViewTable::writeSeenFromRows() {
    const std::string day = "arrived_at / 86400000";
    // Only the days that can still get rows need to know which sessions are counted.
    using namespace std::chrono;
    const std::int64_t today = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / kDayMs;
    // With kSeenDaysKept at 2 this is the start of yesterday: on day 19675 rows are read from day
    // 19674 on.
    const std::vector<Database::Value> since{(today - kSeenDaysKept + 1) * kDayMs};
    // `where` is appended to an existing WHERE and so begins with AND, unlike in rebuildTallies.
    // DISTINCT keeps repeated views of a session from breaking the primary key.
    const auto seen = [&](const char* kind, const std::string& key, const std::string& page, const char* where) {
        database_.execute("INSERT INTO reading_seen (day, kind, session, key, page) SELECT DISTINCT " + day + ", '" +
                              kind + "', session, " + key + ", " + page + " FROM page_views WHERE arrived_at >= $1" +
                              where,
                          since);
    };
    seen(kSession, "''", "0", "");
    seen(kFinished, "''", "0", " AND last_page = 1");
    seen(kBook, "book", "0", "");
    seen(kBookFinished, "book", "0", " AND last_page = 1");
    seen(kPage, "book", "page", "");
    seen(kLanguage, "language", "0", "");
    seen(kCountry, "country", "0", "");
}

// Counts sessions through the reading_seen table, which also works with several servers writing.
// `known` may be null; it merely saves inserts for sessions that the table already holds.
void PageViewTable::insert(const std::vector<PageView>& views, SeenSessions* known) {
    if (views.empty()) {
        return;
    }
    std::map<TallyKey, std::int64_t> tallies;
    const auto candidates = candidatesOf(views, tallies);

    // The day is left out because SeenSessions takes it separately.
    const auto keyOf = [](const Seen& seen) {
        return seen.kind + '\t' + std::to_string(seen.session) + '\t' + seen.key + '\t' + std::to_string(seen.page);
    };
    std::vector<Seen> seen;
    seen.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        // A key missing from the cache may still be in the table, so it is sent along and the
        // database decides.
        if (known == nullptr || !known->contains(candidate.day, keyOf(candidate))) {
            seen.push_back(candidate);
        }
    }

    // Keeps the returned rows alive until the tallies are written, as the keys added below are
    // views into their strings. Growing a deque at its end leaves its earlier elements in place.
    std::deque<Database::Rows> returned;
    inTransaction(database_, [&] {
        writeRows(database_, views);
        // A session counts once per tally: only the seen rows that are new add to it.
        inSlices(seen, [&](auto first, std::size_t rows) {
            std::vector<Database::Value> values;
            values.reserve(rows * 5);
            for (auto it = first; it != first + static_cast<std::ptrdiff_t>(rows); ++it) {
                values.emplace_back(it->day);
                values.emplace_back(it->kind);
                values.emplace_back(it->session);
                values.emplace_back(it->key);
                values.emplace_back(it->page);
            }
            static const SliceStatements kSeen("INSERT INTO reading_seen (day, kind, session, key, page) VALUES ", 5,
                                               " ON CONFLICT DO NOTHING RETURNING day, kind, key, page");
            // Rows that met a conflict are not returned, so a session that another server has
            // counted adds nothing. Two new sessions on the same page return two rows and raise
            // the one tally by 2.
            for (const auto& row : returned.emplace_back(database_.query(kSeen.forRows(rows), values))) {
                ++tallies[{number(row[0]), row[1], row[2], number(row[3])}];
            }
        });
        // Comes last because the tallies are complete only after the loop above.
        writeTallies(database_, tallies);
    });
    // Committed, found or added: either way the database has these keys now.
    if (known != nullptr) {
        // A failed transaction throws past this loop. Keys added any earlier would make a retry
        // skip sessions that had been rolled back.
        for (const auto& key : seen) {
            known->add(key.day, keyOf(key));
        }
    }
}

// Fills the memory with the sessions that the stored rows of one day have counted already. False
// means that they do not all fit, and the memory is then incomplete for that day.
bool PageViewTable::loadDay(SessionMemory& memory, std::int64_t day) {
    memory.startDay(day);
    for (const auto& row : database_.query("SELECT session, book, page, language, country, last_page FROM page_views "
                                           "WHERE arrived_at >= $1 AND arrived_at < $2",
                                           {day * kDayMs, (day + 1) * kDayMs})) {
        // PageView lists country before language, the query the other way round, hence row[4]
        // before row[3]. The start of the day serves as arrival time, since forEachSeen does not
        // look at it.
        const PageView view{day * kDayMs,
                            row[4],
                            row[3],
                            row[1],
                            static_cast<int>(number(row[2])),
                            static_cast<int>(number(row[0])),
                            number(row[5]) == 1 ? LastPage::Yes : LastPage::No};
        bool fits = true;
        forEachSeen(view, [&](unsigned kind, const std::string& key, int page) {
            // After the first key that does not fit, the remaining visits do nothing and `fits`
            // stays false.
            const auto packed = fits ? memory.keyOf(kind, view.session, key, page) : std::nullopt;
            fits = packed && memory.add(day, *packed) != SessionMemory::Added::Full;
        });
        if (!fits) {
            return false;
        }
    }
    return true;
}

// Needs a database with a single writer, as the memory cannot notice sessions counted by others.
// False means that nothing of the batch was written, though the memory may have learned part of
// it; the caller then turns to the table, as BatchWriter::insert does.
bool PageViewTable::insert(const std::vector<PageView>& views, SessionMemory& memory) {
    if (memory.gaveUp()) {
        return false;
    }
    if (views.empty()) {
        return true;
    }
    std::vector<std::int64_t> days;
    for (const auto& view : views) {
        days.push_back(view.arrivedAtMs / kDayMs);
    }
    // Sorting puts the newest day last for the bound below and lets unique drop the repeats.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    // With 19675 as the newest day the bound is 19674, so the days kept match those of
    // reading_seen.
    memory.forgetBefore(days.back() - kSeenDaysKept + 1, days);
    for (const auto day : days) {
        // Days must be loaded before the batch's rows are written; otherwise its own sessions
        // would be read back as counted already.
        if (!memory.holdsDay(day) && !loadDay(memory, day)) {
            return false;
        }
    }

    // The memory learns the batch's sessions at once; should the batch not be stored, its
    // days are forgotten and read again from the rows.
    std::map<TallyKey, std::int64_t> tallies;
    for (const auto& view : views) {
        const std::int64_t day = view.arrivedAtMs / kDayMs;
        ++tallies[{day, kViews, "", 0}];
        ++tallies[{day, kBookViews, view.book, 0}];
        bool fits = true;
        forEachSeen(view, [&](unsigned kind, const std::string& key, int page) {
            const auto packed = fits ? memory.keyOf(kind, view.session, key, page) : std::nullopt;
            const auto added = packed ? memory.add(day, *packed) : SessionMemory::Added::Full;
            fits = added != SessionMemory::Added::Full;
            // A session the memory already holds for this key leaves the tally alone, while the
            // view tallies above grow with every view.
            if (added == SessionMemory::Added::New) {
                ++tallies[{day, kSeenKinds[kind], key, page}];
            }
        });
        if (!fits) {
            return false;
        }
    }

    try {
        inTransaction(database_, [&] {
            // reading_seen gets no rows on this path, which is why rebuildSeen is needed before
            // changing over to the table.
            writeRows(database_, views);
            writeTallies(database_, tallies);
        });
    } catch (const DatabaseError&) {
        // If kept, these sessions would look counted to the second attempt in BatchWriter::store,
        // and their tallies would stay too low.
        for (const auto day : days) {
            memory.forgetDay(day);
        }
        throw;
    }
    return true;
}

// Derives the seen rows from the stored views. Emptying and refilling share one transaction, so a
// failure leaves the table as it was.
void PageViewTable::rebuildSeen() {
    inTransaction(database_, [&] {
        database_.executeScript("DELETE FROM reading_seen");
        writeSeenFromRows();
    });
}

// Rows go by the millisecond but tallies by whole days, so the day of the cutoff keeps its full
// tallies while its older rows are deleted. The result counts the deleted page_views rows alone.
std::int64_t PageViewTable::deleteOlderThan(std::int64_t cutoffMs, std::int64_t nowMs) {
    const std::int64_t cutoffDay = cutoffMs / kDayMs;
    database_.execute("DELETE FROM reading_tally WHERE day < $1", {cutoffDay});
    // The later bound wins: on day 19675 with a cutoff day of 19645, seen rows before 19674 go. A
    // retention shorter than kSeenDaysKept moves the bound up to its own cutoff day.
    database_.execute("DELETE FROM reading_seen WHERE day < $1",
                      {std::max(cutoffDay, nowMs / kDayMs - kSeenDaysKept + 1)});
    return database_.execute("DELETE FROM page_views WHERE arrived_at < $1", {cutoffMs});
}

// Overwrites a single row, so repeated probes do not grow the table. A failing write surfaces as a
// DatabaseError, which BatchWriter::probe records.
void PageViewTable::probeWrite(std::int64_t nowMs) {
    database_.execute("INSERT INTO write_probe (id, at) VALUES (1, $1) ON CONFLICT (id) DO UPDATE SET at = excluded.at",
                      {nowMs});
}

std::int64_t PageViewTable::count() {
    return number(database_.query("SELECT COUNT(*) FROM page_views", {}).at(0).at(0));
}

// `sinceMs` limits the list of days and nothing else; the totals, books, pages, languages and
// countries cover all tallies still kept.
StatsSummary PageViewTable::summarise(std::int64_t sinceMs) {
    StatsSummary summary;
    // A book's views, sessions and finished sessions arrive as separate rows in no set order, so
    // they are gathered by name, and each branch sets the name because its row may come first.
    std::map<std::string, StatsSummary::Book> books;
    for (const auto& row :
         database_.query("SELECT kind, key, page, SUM(count) FROM reading_tally GROUP BY kind, key, page", {})) {
        const std::string& kind = row[0];
        const std::string& key = row[1];
        const std::int64_t count = number(row[3]);
        if (kind == kViews) {
            summary.views += count;
        } else if (kind == kSession) {
            summary.sessions += count;
        } else if (kind == kFinished) {
            summary.finished += count;
        } else if (kind == kBookViews) {
            books[key].book = key;
            books[key].views += count;
        } else if (kind == kBook) {
            books[key].book = key;
            books[key].sessions += count;
        } else if (kind == kBookFinished) {
            books[key].book = key;
            books[key].finished += count;
        } else if (kind == kPage) {
            // The grouping yields one row per book and page, so nothing needs merging here; the
            // same holds for languages and countries.
            summary.pages.push_back({key, static_cast<int>(number(row[2])), count});
        } else if (kind == kLanguage) {
            summary.languages.push_back({key, count});
        } else if (kind == kCountry) {
            summary.countries.push_back({key, count});
        }
    }
    for (auto& [name, book] : books) {
        summary.books.push_back(book);
    }
    // Swapping a and b for the sessions alone sorts them downwards while names go upwards: 9
    // sessions come before 4, and equal counts are ordered by book.
    const auto bySessions = [](const auto& a, const auto& b) {
        return std::tie(b.sessions, a.book) < std::tie(a.sessions, b.book);
    };
    std::sort(summary.books.begin(), summary.books.end(), bySessions);
    std::sort(summary.pages.begin(), summary.pages.end(),
              [](const auto& a, const auto& b) { return std::tie(a.book, a.page) < std::tie(b.book, b.page); });
    const auto shares = [](const auto& a, const auto& b) {
        return std::tie(b.sessions, a.key) < std::tie(a.sessions, b.key);
    };
    std::sort(summary.languages.begin(), summary.languages.end(), shares);
    std::sort(summary.countries.begin(), summary.countries.end(), shares);

    // Joins the views row and the sessions row of a day and keeps the days ascending. A day
    // without either tally is absent, not listed with zeros.
    std::map<std::int64_t, StatsSummary::Day> days;
    // Dividing rounds down to the day, so a `sinceMs` at noon still includes that whole day.
    for (const auto& row : database_.query("SELECT day, kind, SUM(count) FROM reading_tally WHERE day >= $1 AND "
                                           "(kind = $2 OR kind = $3) GROUP BY day, kind",
                                           {sinceMs / kDayMs, std::string(kViews), std::string(kSession)})) {
        auto& day = days[number(row[0])];
        day.day = number(row[0]);
        (row[1] == kViews ? day.views : day.sessions) = number(row[2]);
    }
    for (const auto& [number, day] : days) {
        summary.days.push_back(day);
    }
    return summary;
}

}  // namespace talvani::server
