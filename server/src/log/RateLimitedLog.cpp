/*
 * Writes lines to std::clog and holds back repeats of a kind within the period, counting them for
 * the next line let through.
 */
#include "log/RateLimitedLog.h"

#include <iostream>

namespace talvani::server {

RateLimitedLog::RateLimitedLog(std::chrono::seconds period) : period_(period) {}

RateLimitedLog& RateLimitedLog::shared() {
    static RateLimitedLog log;
    return log;
}

void RateLimitedLog::report(const std::string& kind, const std::string& line) {
    const auto now = std::chrono::steady_clock::now();
    long suppressed = 0;
    {
        std::lock_guard lock(mutex_);
        auto [entry, inserted] = kinds_.try_emplace(kind);
        // A new kind skips the time check, as its lastWritten means nothing yet.
        if (!inserted && now - entry->second.lastWritten < period_) {
            ++entry->second.suppressed;
            return;
        }
        suppressed = entry->second.suppressed;
        entry->second = Kind{now, 0};
    }
    // Written after the lock is released, so a slow stream doesn't block threads whose lines are
    // held back.
    std::clog << "talvani-server: " << line;
    if (suppressed > 0) {
        std::clog << " (" << suppressed << " more like this not logged)";
    }
    std::clog << std::endl;
}

}  // namespace talvani::server
