#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace talvani::server {

// Log lines about a fault that repeats (a full disk, a lost database, a flood of bad
// connections): the first is written at once, the rest of the same kind at most once per
// period, with the number left out in between, so a fault cannot fill the disk with its log.
class RateLimitedLog {
public:
    explicit RateLimitedLog(std::chrono::seconds period = std::chrono::seconds(60));

    // `kind` groups the lines; `line` is written without the program's prefix.
    void report(const std::string& kind, const std::string& line);

    // The program-wide log.
    static RateLimitedLog& shared();

private:
    struct Kind {
        std::chrono::steady_clock::time_point lastWritten;
        long suppressed = 0;
    };
    std::chrono::seconds period_;
    std::mutex mutex_;
    std::map<std::string, Kind> kinds_;
};

}  // namespace talvani::server
