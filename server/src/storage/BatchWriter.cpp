#include "storage/BatchWriter.h"

#include <chrono>

#include "log/RateLimitedLog.h"
#include "storage/PageViewTable.h"

namespace talvani::server {

namespace {
// Often enough that nothing outlives its period by more than a few minutes.
constexpr auto kPurgeInterval = std::chrono::minutes(10);
// How stale the health answer may be while nobody writes.
constexpr auto kProbeInterval = std::chrono::seconds(5);
// Keeps one transaction short enough that readers of the page never wait long.
constexpr std::size_t kMaxBatch = 2000;
}  // namespace

BatchWriter::BatchWriter(std::unique_ptr<Database> database, Retention retention, Clock clock)
    : database_(std::move(database)), retention_(retention), clock_(std::move(clock)) {
    PageViewTable(*database_).createSchema();
    queue_.start([this](threading::WorkerQueue<Pending>& queue) { run(queue); });
}

BatchWriter::~BatchWriter() { stop(); }

void BatchWriter::submit(PageView view, Done done) {
    if (auto refused = queue_.push(Pending{std::move(view), std::move(done)})) {
        refused->done(WriteOutcome::ShuttingDown);
    }
}

void BatchWriter::stop() { queue_.stop(); }

std::string BatchWriter::lastFailure() const {
    std::lock_guard lock(failureMutex_);
    return lastFailure_;
}

void BatchWriter::recordFailure(const std::string& what, const std::string& message) {
    healthy_ = false;
    {
        std::lock_guard lock(failureMutex_);
        lastFailure_ = message;
    }
    RateLimitedLog::shared().report("write", what + " failed: " + message);
}

void BatchWriter::purge() {
    try {
        const auto deleted = PageViewTable(*database_).deleteOlderThan(retention_.cutoffMs(clock_()), clock_());
        if (deleted > 0) {
            RateLimitedLog::shared().report("purge", "deleted " + std::to_string(deleted) +
                                                         " rows past the retention period (" +
                                                         retention_.describe() + ")");
        }
    } catch (const DatabaseError& error) {
        recordFailure("deleting old rows", error.what());
    }
}

void BatchWriter::probe() {
    try {
        PageViewTable(*database_).probeWrite(clock_());
        healthy_ = true;
    } catch (const DatabaseError& error) {
        recordFailure("a test write", error.what());
    }
}

void BatchWriter::store(std::vector<Pending>& batch) {
    std::vector<PageView> views;
    views.reserve(batch.size());
    for (const auto& pending : batch) {
        views.push_back(pending.view);
    }
    auto outcome = WriteOutcome::Stored;
    PageViewTable table(*database_);
    try {
        table.insert(views, &seen_);
    } catch (const DatabaseError&) {
        // Another server on the same database can make one attempt lose a lock; a second
        // attempt then succeeds. The first was rolled back whole, so nothing is counted twice.
        try {
            table.insert(views, &seen_);
        } catch (const DatabaseError& error) {
            recordFailure("storing " + std::to_string(views.size()) + " rows", error.what());
            outcome = WriteOutcome::Failed;
        }
    }
    if (outcome == WriteOutcome::Stored) {
        healthy_ = true;
        ++commits_;
    }
    for (auto& pending : batch) {
        pending.done(outcome);
    }
}

void BatchWriter::run(threading::WorkerQueue<Pending>& queue) {
    purge();
    auto nextPurge = std::chrono::steady_clock::now() + kPurgeInterval;
    auto nextProbe = std::chrono::steady_clock::now();
    // What is still queued at the stop is stored before the thread ends.
    while (auto batch = queue.popUpTo(kMaxBatch, std::min(nextPurge, nextProbe))) {
        const auto now = std::chrono::steady_clock::now();
        if (!batch->empty()) {
            store(*batch);
            nextProbe = now + kProbeInterval;
        } else if (now >= nextProbe) {
            probe();
            nextProbe = now + kProbeInterval;
        }
        if (now >= nextPurge) {
            purge();
            nextPurge = std::chrono::steady_clock::now() + kPurgeInterval;
        }
    }
}

}  // namespace talvani::server
