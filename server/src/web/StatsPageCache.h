#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/Database.h"
#include "storage/Retention.h"

namespace talvani::server {

// Makes the statistics page on a thread and a connection of its own, so asking for it never
// holds up a request thread, the writer or a health check. Everyone who asks while a page is
// being made shares that one page.
class StatsPageCache {
public:
    using Clock = std::function<std::int64_t()>;                           // Unix milliseconds.
    using Commits = std::function<std::uint64_t()>;                        // Grows with every commit.
    using Done = std::function<void(std::shared_ptr<const std::string>)>;  // Null on failure.

    StatsPageCache(std::unique_ptr<Database> reader, Retention retention, Commits commits, Clock clock);
    ~StatsPageCache();
    StatsPageCache(const StatsPageCache&) = delete;
    StatsPageCache& operator=(const StatsPageCache&) = delete;

    // At once when the last page is still current (no commit since, and fresh enough for
    // what other servers on the same database write), otherwise once a new one is made.
    void get(Done done);

private:
    struct Page {
        std::shared_ptr<const std::string> html;
        std::uint64_t commits = 0;
        std::int64_t madeAtMs = 0;
    };

    void run();
    Page make();

    std::unique_ptr<Database> reader_;
    Retention retention_;
    Commits commits_;
    Clock clock_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Done> waiting_;
    Page current_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace talvani::server
