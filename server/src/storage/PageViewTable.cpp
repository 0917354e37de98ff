#include "storage/PageViewTable.h"

#include <string>

namespace talvani::server {

namespace {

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
)sql";

constexpr std::int64_t kDayMs = 86'400'000;

// One number per (session, day); see StatsSummary.
#define SESSION_KEY "(session + 1000000 * (arrived_at / 86400000))"

std::int64_t number(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

std::string insertStatement(std::size_t rows) {
    std::string sql =
        "INSERT INTO page_views (arrived_at, country, language, book, page, session, last_page) "
        "VALUES ";
    int parameter = 1;
    for (std::size_t r = 0; r < rows; ++r) {
        sql += r == 0 ? "(" : ", (";
        for (int c = 0; c < 7; ++c) {
            sql += (c == 0 ? "$" : ", $") + std::to_string(parameter++);
        }
        sql += ")";
    }
    return sql;
}

}  // namespace

PageViewTable::PageViewTable(Database& database) : database_(database) {}

void PageViewTable::createSchema() { database_.executeScript(kSchema); }

void PageViewTable::insert(const std::vector<PageView>& views) {
    if (views.empty()) {
        return;
    }
    const bool sliced = views.size() > kRowsPerStatement;
    if (sliced) {
        database_.executeScript("BEGIN");
    }
    try {
        for (std::size_t start = 0; start < views.size(); start += kRowsPerStatement) {
            const std::size_t rows = std::min(kRowsPerStatement, views.size() - start);
            std::vector<Database::Value> values;
            values.reserve(rows * 7);
            for (std::size_t i = start; i < start + rows; ++i) {
                const auto& view = views[i];
                values.emplace_back(view.arrivedAtMs);
                values.emplace_back(view.country);
                values.emplace_back(view.language);
                values.emplace_back(view.book);
                values.emplace_back(std::int64_t{view.page});
                values.emplace_back(std::int64_t{view.session});
                values.emplace_back(std::int64_t{view.last == LastPage::Yes ? 1 : 0});
            }
            database_.execute(insertStatement(rows), values);
        }
    } catch (const DatabaseError&) {
        if (sliced) {
            database_.executeScript("ROLLBACK");
        }
        throw;
    }
    if (sliced) {
        database_.executeScript("COMMIT");
    }
}

std::int64_t PageViewTable::deleteOlderThan(std::int64_t cutoffMs) {
    return database_.execute("DELETE FROM page_views WHERE arrived_at < $1", {cutoffMs});
}

std::int64_t PageViewTable::count() {
    return number(database_.query("SELECT COUNT(*) FROM page_views", {}).at(0).at(0));
}

StatsSummary PageViewTable::summarise(std::int64_t sinceMs) {
    StatsSummary summary;
    const auto totals = database_.query(
        "SELECT COUNT(*), COUNT(DISTINCT " SESSION_KEY "), "
        "COUNT(DISTINCT CASE WHEN last_page = 1 THEN " SESSION_KEY " END) FROM page_views",
        {});
    summary.views = number(totals.at(0).at(0));
    summary.sessions = number(totals.at(0).at(1));
    summary.finished = number(totals.at(0).at(2));

    for (const auto& row : database_.query(
             "SELECT book, COUNT(*), COUNT(DISTINCT " SESSION_KEY "), "
             "COUNT(DISTINCT CASE WHEN last_page = 1 THEN " SESSION_KEY " END) "
             "FROM page_views GROUP BY book ORDER BY 3 DESC, book",
             {})) {
        summary.books.push_back({row[0], number(row[1]), number(row[2]), number(row[3])});
    }
    for (const auto& row : database_.query(
             "SELECT book, page, COUNT(DISTINCT " SESSION_KEY ") FROM page_views "
             "GROUP BY book, page ORDER BY book, page",
             {})) {
        summary.pages.push_back({row[0], static_cast<int>(number(row[1])), number(row[2])});
    }
    for (const auto& row : database_.query(
             "SELECT language, COUNT(DISTINCT " SESSION_KEY ") FROM page_views "
             "GROUP BY language ORDER BY 2 DESC, language",
             {})) {
        summary.languages.push_back({row[0], number(row[1])});
    }
    for (const auto& row : database_.query(
             "SELECT country, COUNT(DISTINCT " SESSION_KEY ") FROM page_views "
             "GROUP BY country ORDER BY 2 DESC, country",
             {})) {
        summary.countries.push_back({row[0], number(row[1])});
    }
    for (const auto& row : database_.query(
             "SELECT arrived_at / 86400000, COUNT(*), COUNT(DISTINCT session) FROM page_views "
             "WHERE arrived_at >= $1 GROUP BY arrived_at / 86400000 ORDER BY 1",
             {sinceMs - sinceMs % kDayMs})) {
        summary.days.push_back({number(row[0]), number(row[1]), number(row[2])});
    }
    return summary;
}

}  // namespace talvani::server
