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
// Short beside the time a batch takes; long enough for a loop to read and queue a request.
constexpr auto kAwakeWait = std::chrono::microseconds(200);
}  // namespace

BatchWriter::BatchWriter(std::unique_ptr<Database> database, Retention retention, Clock clock,
                         AroundAnswers aroundAnswers, std::size_t sessionsInMemory)
    : database_(std::move(database)),
      retention_(retention),
      clock_(std::move(clock)),
      aroundAnswers_(std::move(aroundAnswers)) {
    PageViewTable(*database_).createSchema();
    if (database_->writers() == Writers::One) {
        memory_.emplace(sessionsInMemory);
    }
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
                                                         " rows past the retention period (" + retention_.describe() +
                                                         ")");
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

void BatchWriter::insert(const std::vector<PageView>& views) {
    PageViewTable table(*database_);
    if (memory_) {
        if (table.insert(views, *memory_)) {
            return;
        }
        // Too many sessions to hold: from now on the database remembers them, as it does for
        // several writers.
        table.rebuildSeen();
        memory_.reset();
        RateLimitedLog::shared().report("sessions",
                                        "too many sessions to keep in memory: counting them in the database");
    }
    table.insert(views, &seen_);
}

void BatchWriter::store(std::vector<Pending>& batch) {
    std::vector<PageView> views;
    views.reserve(batch.size());
    for (auto& pending : batch) {
        views.push_back(std::move(pending.view));
    }
    auto outcome = WriteOutcome::Stored;
    try {
        insert(views);
    } catch (const DatabaseError&) {
        // Another server on the same database can make one attempt lose a lock; a second
        // attempt then succeeds. The first was rolled back whole, so nothing is counted twice.
        try {
            insert(views);
        } catch (const DatabaseError& error) {
            recordFailure("storing " + std::to_string(views.size()) + " rows", error.what());
            outcome = WriteOutcome::Failed;
        }
    }
    if (outcome == WriteOutcome::Stored) {
        healthy_ = true;
        ++commits_;
    }
    const auto answerAll = [&] {
        for (auto& pending : batch) {
            pending.done(outcome);
        }
    };
    if (aroundAnswers_) {
        aroundAnswers_(answerAll);
    } else {
        answerAll();
    }
    database_->maintain();
}

void BatchWriter::awaitBriefly() {
    // Under load the next requests come within microseconds of the last answers: waiting for
    // them awake spares the writer a sleep and a wake-up, which on a busy machine take long.
    const auto until = std::chrono::steady_clock::now() + kAwakeWait;
    while (!queued_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
}

void BatchWriter::run(threading::WorkerQueue<Pending>& queue) {
    purge();
    auto nextPurge = std::chrono::steady_clock::now() + kPurgeInterval;
    auto nextProbe = std::chrono::steady_clock::now();
    // What is still queued at the stop is stored before the thread ends.
    while (true) {
        awaitBriefly();
        queued_.store(false, std::memory_order_relaxed);
        auto batch = queue.popUpTo(kMaxBatch, std::min(nextPurge, nextProbe));
        if (!batch) {
            return;
        }
        if (batch->size() == kMaxBatch) {
            // More may be waiting behind a full batch.
            queued_.store(true, std::memory_order_relaxed);
        }
        const auto now = std::chrono::steady_clock::now();
        if (!batch->empty()) {
            store(*batch);
            nextProbe = now + kProbeInterval;
        } else if (now >= nextProbe) {
            probe();
            database_->maintain();
            nextProbe = now + kProbeInterval;
        }
        if (now >= nextPurge) {
            purge();
            nextPurge = std::chrono::steady_clock::now() + kPurgeInterval;
        }
    }
}

}  // namespace talvani::server
