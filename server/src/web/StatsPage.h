#pragma once

#include <cstdint>
#include <string>

#include "storage/Retention.h"
#include "storage/StatsSummary.h"

namespace talvani::server {

// The page for the people who make the books: what is read, where children stop, in which
// languages and countries, and day by day.
class StatsPage {
public:
    static constexpr int kDaysShown = 30;

    // `todayDay` is the current day as days since 1970-01-01 (UTC), the right end of the day chart.
    static std::string render(const StatsSummary& summary, const Retention& retention, std::int64_t todayDay);
};

}  // namespace talvani::server
