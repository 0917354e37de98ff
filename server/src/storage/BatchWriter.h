#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "stats/PageView.h"
#include "storage/Database.h"
#include "storage/Retention.h"

namespace talvani::server {

enum class WriteOutcome { Stored, Failed, ShuttingDown };

// Owns the writing connection on a thread of its own. Requests queue their rows and wait;
// the thread takes everything queued, stores it in one transaction and then answers them
// all, so a request is only acknowledged once its row is committed, and under load one
// commit serves many requests. The same thread deletes rows past the retention period.
class BatchWriter {
public:
    using Clock = std::function<std::int64_t()>;  // Unix milliseconds.

    BatchWriter(std::unique_ptr<Database> database, Retention retention, Clock clock);
    ~BatchWriter();
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    // Blocks until the row is committed or has failed.
    WriteOutcome write(PageView view);

    // Stores what is still queued, then ends the thread. Later writes answer ShuttingDown.
    void stop();

private:
    struct Pending {
        PageView view;
        std::promise<WriteOutcome> done;
    };

    void run();
    void purge();

    std::unique_ptr<Database> database_;
    Retention retention_;
    Clock clock_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace talvani::server
