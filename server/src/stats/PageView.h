#pragma once

#include <cstdint>
#include <string>

namespace talvani::server {

enum class LastPage { No, Yes };

// One page that stayed on a child's screen, exactly as the app reported it, plus its arrival.
struct PageView {
    std::int64_t arrivedAtMs = 0;  // Unix time in milliseconds, UTC.
    std::string country;           // "us", "NONE" or "".
    std::string language;          // "en", "zh-cn", ...
    std::string book;              // A book folder name with "_" for spaces.
    int page = 0;
    int session = 0;
    LastPage last = LastPage::No;

    bool operator==(const PageView&) const = default;
};

}  // namespace talvani::server
