#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvani::server {

// What the statistics page shows. A session is one start of the app on one day: the app's
// session number is drawn anew at each start, and the day keeps two starts apart that drew
// the same number.
struct StatsSummary {
    struct Book {
        std::string book;
        std::int64_t views = 0;
        std::int64_t sessions = 0;
        std::int64_t finished = 0;  // Sessions that reached the last page.
        bool operator==(const Book&) const = default;
    };
    struct Page {
        std::string book;
        int page = 0;
        std::int64_t sessions = 0;
        bool operator==(const Page&) const = default;
    };
    struct Share {
        std::string key;
        std::int64_t sessions = 0;
        bool operator==(const Share&) const = default;
    };
    struct Day {
        std::int64_t day = 0;  // Days since 1970-01-01, UTC.
        std::int64_t views = 0;
        std::int64_t sessions = 0;
        bool operator==(const Day&) const = default;
    };

    std::int64_t views = 0;
    std::int64_t sessions = 0;
    std::int64_t finished = 0;
    std::vector<Book> books;
    std::vector<Page> pages;
    std::vector<Share> languages;
    std::vector<Share> countries;
    std::vector<Day> days;

    bool operator==(const StatsSummary&) const = default;
};

}  // namespace talvani::server
