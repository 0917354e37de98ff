#include "storage/BatchWriter.h"

#include <chrono>
#include <iostream>

#include "storage/PageViewTable.h"

namespace talvani::server {

namespace {
// Often enough that nothing outlives its period by more than a few minutes.
constexpr auto kPurgeInterval = std::chrono::minutes(10);
// Keeps one transaction short enough that readers of the page never wait long.
constexpr std::size_t kMaxBatch = 2000;
}  // namespace

BatchWriter::BatchWriter(std::unique_ptr<Database> database, Retention retention, Clock clock)
    : database_(std::move(database)), retention_(retention), clock_(std::move(clock)) {
    PageViewTable(*database_).createSchema();
    thread_ = std::thread([this] { run(); });
}

BatchWriter::~BatchWriter() { stop(); }

WriteOutcome BatchWriter::write(PageView view) {
    std::future<WriteOutcome> done;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return WriteOutcome::ShuttingDown;
        }
        auto& pending = queue_.emplace_back(Pending{std::move(view), {}});
        done = pending.done.get_future();
    }
    wake_.notify_one();
    return done.get();
}

void BatchWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BatchWriter::purge() {
    try {
        const auto deleted = PageViewTable(*database_).deleteOlderThan(retention_.cutoffMs(clock_()));
        if (deleted > 0) {
            std::clog << "talvani-server: deleted " << deleted << " rows past the retention period ("
                      << retention_.describe() << ")\n";
        }
    } catch (const DatabaseError& error) {
        std::clog << "talvani-server: deleting old rows failed: " << error.what() << "\n";
    }
}

void BatchWriter::run() {
    PageViewTable table(*database_);
    purge();
    auto nextPurge = std::chrono::steady_clock::now() + kPurgeInterval;
    while (true) {
        std::vector<Pending> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, nextPurge, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.size() <= kMaxBatch) {
                batch.swap(queue_);
            } else {
                batch.assign(std::make_move_iterator(queue_.begin()),
                             std::make_move_iterator(queue_.begin() + kMaxBatch));
                queue_.erase(queue_.begin(), queue_.begin() + kMaxBatch);
            }
            if (batch.empty() && stopping_) {
                return;
            }
        }
        if (!batch.empty()) {
            std::vector<PageView> views;
            views.reserve(batch.size());
            for (const auto& pending : batch) {
                views.push_back(pending.view);
            }
            auto outcome = WriteOutcome::Stored;
            try {
                table.insert(views);
            } catch (const DatabaseError& error) {
                std::clog << "talvani-server: storing " << views.size() << " rows failed: " << error.what()
                          << "\n";
                outcome = WriteOutcome::Failed;
            }
            for (auto& pending : batch) {
                pending.done.set_value(outcome);
            }
        }
        if (std::chrono::steady_clock::now() >= nextPurge) {
            purge();
            nextPurge = std::chrono::steady_clock::now() + kPurgeInterval;
        }
    }
}

}  // namespace talvani::server
