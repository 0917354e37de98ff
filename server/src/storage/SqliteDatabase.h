#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "storage/Database.h"
#include "storage/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace talvani::server {

// An SQLite file in WAL mode: the writer and the page readers do not block each other. The
// one writer leaves checkpoints to a thread of their own.
class SqliteDatabase : public Database {
public:
    // Throws DatabaseError when the file cannot be opened.
    explicit SqliteDatabase(const std::filesystem::path& file);
    // The one writer of `file`: holds a lock beside it until destroyed, and throws
    // DatabaseError when another process holds it.
    SqliteDatabase(const std::filesystem::path& file, Writers writers);
    ~SqliteDatabase() override;

    Rows query(const std::string& sql, const std::vector<Value>& parameters) override;
    std::int64_t execute(const std::string& sql, const std::vector<Value>& parameters) override;
    void executeScript(const std::string& sql) override;
    Writers writers() const override { return writers_; }
    void maintain() override;

private:
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<Value>& parameters);
    [[noreturn]] void fail(const std::string& what) const;

    int lock_ = -1;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    Writers writers_ = Writers::Many;
    // Pages in the log after the last commit, as SQLite tells the one writer.
    int walPages_ = 0;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace talvani::server
