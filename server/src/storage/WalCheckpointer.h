#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace talvani::server {

// Copies an SQLite file's write-ahead log back into the file on a thread and connection of
// its own, a few times a second. A checkpoint syncs the file to disk, which can take tens of
// milliseconds; done by the writer, every request waiting for a commit waited that long too.
class WalCheckpointer {
public:
    // Throws DatabaseError when the file cannot be opened.
    explicit WalCheckpointer(const std::filesystem::path& file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    void run();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace talvani::server
