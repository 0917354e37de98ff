/*
 * Keeps the last statistics page and has one worker thread make a new one when it is out of date.
 * get() either answers at once on the caller's thread or queues the callback and wakes run(),
 * which takes the whole queue, builds a page without holding the lock and then answers. mutex_
 * guards current_, waiting_ and stopping_.
 */
#include "web/StatsPageCache.h"

#include "log/RateLimitedLog.h"
#include "storage/PageViewTable.h"
#include "web/StatsPage.h"

namespace talvani::server {

namespace {
constexpr std::int64_t kDayMs = 86'400'000;
// Other servers' writes show within this time.
constexpr std::int64_t kFreshForMs = 2'000;
}  // namespace

StatsPageCache::StatsPageCache(std::unique_ptr<Database> reader, Retention retention, Commits commits, Clock clock)
    : reader_(std::move(reader)), retention_(retention), commits_(std::move(commits)), clock_(std::move(clock)) {
    // Started last, because run() uses the other members at once.
    thread_ = std::thread([this] { run(); });
}

// A page being made is finished and handed out first; run() then answers whoever is still queued
// with null before the join returns.
StatsPageCache::~StatsPageCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StatsPageCache::get(Done done) {
    std::shared_ptr<const std::string> ready;
    {
        std::lock_guard lock(mutex_);
        // Both callbacks run under the mutex here, so they must not call get(). A page made at
        // 10000 ms serves until 11999 ms if no commit intervenes.
        if (current_.html && current_.commits == commits_() && clock_() - current_.madeAtMs < kFreshForMs) {
            ready = current_.html;
        } else {
            waiting_.push_back(std::move(done));
            wake_.notify_one();
            return;
        }
    }
    // Called after the lock is released, so the callback may call get() again.
    done(ready);
}

StatsPageCache::Page StatsPageCache::make() {
    Page page;
    // Read before the tallies, so a commit in between makes the page count as old.
    page.commits = commits_();
    page.madeAtMs = clock_();
    try {
        // The time passed lies kDaysShown days back at the same time of day: in day 19970 when
        // today is 20000, one day before the first column drawn.
        const auto summary = PageViewTable(*reader_).summarise(page.madeAtMs - StatsPage::kDaysShown * kDayMs);
        page.html = std::make_shared<const std::string>(StatsPage::render(summary, retention_, page.madeAtMs / kDayMs));
    } catch (const DatabaseError& error) {
        RateLimitedLog::shared().report("stats", std::string("reading statistics failed: ") + error.what());
    }
    return page;
}

void StatsPageCache::run() {
    while (true) {
        std::vector<Done> waiting;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) {
                waiting.swap(waiting_);
                lock.unlock();
                for (auto& done : waiting) {
                    done(nullptr);
                }
                return;
            }
            waiting.swap(waiting_);
        }
        Page page = make();
        // A failed attempt leaves the previous page in current_, while those waiting for this one
        // get null.
        if (page.html) {
            std::lock_guard lock(mutex_);
            current_ = page;
        }
        for (auto& done : waiting) {
            done(page.html);
        }
    }
}

}  // namespace talvani::server
