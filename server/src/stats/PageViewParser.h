#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "stats/PageView.h"

namespace talvani::server {

// Why a statistics request was refused; the text names the key so the sender can tell.
struct Rejection {
    std::string reason;
};

// Checks the query of a statistics request. Every key must come once, with a value in its
// exact form; anything else is refused whole, so nothing unexpected ever reaches storage.
class PageViewParser {
public:
    using Query = std::multimap<std::string, std::string>;

    static std::variant<PageView, Rejection> parse(const Query& query, std::int64_t arrivedAtMs);
};

}  // namespace talvani::server
