#include "storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "log/RateLimitedLog.h"
#include "storage/Database.h"

namespace talvani::server {

namespace {
// Often, so that each pass has little to sync and the writer's own checkpoint, which restarts
// the log, finds nearly everything copied: at 250 ms it held a batch up for 30 ms and more.
constexpr auto kInterval = std::chrono::milliseconds(50);
}  // namespace

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    // Until it has read the file, a connection does not know the file keeps a log at all.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kInterval, [this] { return stopping_; })) {
        lock.unlock();
        // Passive: it copies what no reader still needs and never makes the writer wait.
        // Busy only means another connection is checkpointing just now.
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
            RateLimitedLog::shared().report("checkpoint", std::string("checkpoint failed: ") + sqlite3_errmsg(db_));
        }
        lock.lock();
    }
}

}  // namespace talvani::server
