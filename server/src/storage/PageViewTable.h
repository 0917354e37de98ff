#pragma once

#include <cstdint>
#include <vector>

#include "stats/PageView.h"
#include "storage/Database.h"
#include "storage/SeenSessions.h"
#include "storage/SessionMemory.h"
#include "storage/StatsSummary.h"

namespace talvani::server {

// The rows as the app sent them, and beside them the day-by-day tallies the statistics page
// reads, kept up to date in the same transaction, so the page's cost does not grow with the
// number of rows. The same SQL runs on SQLite and PostgreSQL, so both behave alike.
class PageViewTable {
public:
    explicit PageViewTable(Database& database);

    // Creates what is missing; tallies for rows stored before they existed are made once.
    void createSchema();
    // `known`, when given, spares asking the database about sessions counted already, and
    // learns the ones this insert counted.
    void insert(const std::vector<PageView>& views, SeenSessions* known = nullptr);
    // The same for the database's only writer, whose memory knows every session counted: no
    // "seen" rows are asked or written. False, with nothing written, when the memory gives up.
    bool insert(const std::vector<PageView>& views, SessionMemory& memory);
    // Makes the "seen" rows afresh from the stored rows, for a writer whose memory gave up.
    void rebuildSeen();
    // Deletes rows, and the tallies of whole days, before the cutoff; returns the rows deleted.
    std::int64_t deleteOlderThan(std::int64_t cutoffMs, std::int64_t nowMs);
    // Day counts start at `sinceMs`; the other figures cover every kept day.
    StatsSummary summarise(std::int64_t sinceMs);
    std::int64_t count();
    // A write that changes nothing the page shows; throws DatabaseError when writes fail.
    void probeWrite(std::int64_t nowMs);

private:
    void rebuildTallies();
    void writeSeenFromRows();
    bool loadDay(SessionMemory& memory, std::int64_t day);

    Database& database_;
};

}  // namespace talvani::server
