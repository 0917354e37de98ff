#pragma once

#include <cstdint>
#include <vector>

#include "stats/PageView.h"
#include "storage/Database.h"
#include "storage/StatsSummary.h"

namespace talvani::server {

// The one table, with the same SQL on SQLite and PostgreSQL, so both behave alike.
class PageViewTable {
public:
    // More rows than this go into one statement per slice, inside one transaction.
    static constexpr std::size_t kRowsPerStatement = 500;

    explicit PageViewTable(Database& database);

    void createSchema();
    void insert(const std::vector<PageView>& views);
    std::int64_t deleteOlderThan(std::int64_t cutoffMs);
    // Day counts start at `sinceMs`; the other figures cover every kept row.
    StatsSummary summarise(std::int64_t sinceMs);
    std::int64_t count();

private:
    Database& database_;
};

}  // namespace talvani::server
