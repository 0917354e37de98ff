#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "stats/PageView.h"
#include "storage/Database.h"
#include "storage/Retention.h"
#include "storage/SeenSessions.h"
#include "storage/SessionMemory.h"
#include "threading/WorkerQueue.h"

namespace talvani::server {

enum class WriteOutcome { Stored, Failed, ShuttingDown };

// Owns the writing connection on a thread of its own. Requests queue their rows with a
// callback; the thread takes everything queued, stores it in one transaction and then calls
// them all back, so a request is only acknowledged once its row is committed, and under load
// one commit serves many requests. The same thread deletes rows past the retention period
// and, when nothing has been written for a while, tries a write of its own, so that the
// health answer always knows whether writes succeed.
class BatchWriter {
public:
    using Clock = std::function<std::int64_t()>;  // Unix milliseconds.
    using Done = std::function<void(WriteOutcome)>;
    // Runs `answerAll`, the callbacks of one batch; what is around it may gather their effects.
    using AroundAnswers = std::function<void(const std::function<void()>& answerAll)>;

    // A database with one writer keeps at most `sessionsInMemory` counted sessions in memory.
    BatchWriter(std::unique_ptr<Database> database, Retention retention, Clock clock,
                AroundAnswers aroundAnswers = nullptr, std::size_t sessionsInMemory = SessionMemory::kDefaultMaxKeys);
    ~BatchWriter();
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    // `done` runs on the writer's thread once the row is committed or has failed, or at once
    // with ShuttingDown after stop().
    void submit(PageView view, Done done);

    // Stores what is still queued, then ends the thread.
    void stop();

    // Whether the last write, a row or a probe, was committed; and why not.
    bool writesSucceed() const { return healthy_.load(); }
    std::string lastFailure() const;
    // Counts commits, so readers can tell whether what they computed is still current.
    std::uint64_t commits() const { return commits_.load(); }

private:
    struct Pending {
        PageView view;
        Done done;
    };

    void run(threading::WorkerQueue<Pending>& queue);
    void awaitBriefly();
    void store(std::vector<Pending>& batch);
    void purge();
    void probe();
    void recordFailure(const std::string& what, const std::string& message);

    std::unique_ptr<Database> database_;
    void insert(const std::vector<PageView>& views);

    // Only the writer's thread uses these. The memory, when this is the database's only writer.
    std::optional<SessionMemory> memory_;
    SeenSessions seen_;
    Retention retention_;
    Clock clock_;
    AroundAnswers aroundAnswers_;

    // Set by every submit and by the stop, cleared by the writer as it takes the queue.
    std::atomic<bool> queued_{false};
    std::atomic<bool> healthy_{true};
    std::atomic<std::uint64_t> commits_{0};
    mutable std::mutex failureMutex_;
    std::string lastFailure_;
    threading::WorkerQueue<Pending> queue_{
        {.atStop = threading::AtStop::Finish, .wake = [this] { queued_.store(true, std::memory_order_release); }}};
};

}  // namespace talvani::server
