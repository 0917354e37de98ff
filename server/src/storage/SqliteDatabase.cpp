#include "storage/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace talvani::server {

namespace {
// Batches of different sizes give different statements, a few dozen; keep only those prepared.
constexpr std::size_t kStatementCacheLimit = 64;
// Log pages past which a connection checkpoints inside its commit.
constexpr int kAutoCheckpointPages = 8000;
// The one writer leaves the copying to the checkpointer, but under a load without pause the
// log never starts again from the beginning by itself: the writer's own checkpoint restarts
// it. That one syncs the file and holds up the next batch for some 10 ms, so it waits for a
// long log: 160 MB of 4 KB pages. Cutting the file back afterwards held a batch up longer.
constexpr int kWriterCheckpointPages = 40000;

// SQLite counts its memory under one global mutex on every allocation unless told not to, and
// nothing here reads the counts. It only takes effect before SQLite's first use in the process.
void countNoMemory() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// SQLite reads "$1" as a name and numbers names in order of appearance, so "SELECT $2, $1"
// would bind the other way round from PostgreSQL; "?1" is bound by its number, as there.
// Numbers that run 1, 2, 3, ... are written "?", which means the same and is much quicker for
// SQLite to prepare in a statement of thousands of values.
std::string numberedByPosition(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    std::string numbered;
    numbered.reserve(sql.size());
    bool inOrder = true;
    long expected = 1;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            std::size_t end = i + 1;
            while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') {
                ++end;
            }
            const std::string digits = sql.substr(i + 1, end - i - 1);
            inOrder = inOrder && std::stol(digits) == expected++;
            out += '?';
            numbered += '?' + digits;
            i = end - 1;
            continue;
        }
        out += c;
        numbered += c;
    }
    return inOrder ? out : numbered;
}
}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Writers writers) : SqliteDatabase(file) {
    if (writers == Writers::Many) {
        return;
    }
    const auto lockFile = file.string() + ".writer-lock";
    lock_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        throw DatabaseError("cannot open " + lockFile + ": " + std::strerror(errno));
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        throw DatabaseError("another talvani-server writes to " + file.string());
    }
    writers_ = Writers::One;
    checkpointer_ = std::make_unique<WalCheckpointer>(file);
    // The writer's checkpoint waits for maintain(), after the answers of the batch, instead
    // of running inside the commit they wait for; by then the checkpointer has copied nearly
    // all of the log.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqliteDatabase*>(self)->walPages_ = pages;
            return SQLITE_OK;
        },
        this);
}

void SqliteDatabase::maintain() {
    if (writers_ != Writers::One || walPages_ < kWriterCheckpointPages) {
        return;
    }
    walPages_ = 0;
    // Passive, as the automatic one was: it never waits for readers. A failure shows in the
    // next write, which the health answer reports.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
    countNoMemory();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    // In WAL mode NORMAL keeps every commit through a crash of this process; only a crash of
    // the machine itself can lose the last batches. FULL's fsync per batch cost a 30x worse p99.
    executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    // A statement that may stop half-way (an upsert, a RETURNING) keeps a journal of its own;
    // in a file that costs an open, writes and a close per statement.
    executeScript("PRAGMA temp_store=MEMORY; PRAGMA cache_size=-32768;");
    // Each checkpoint syncs the file; fewer and larger ones keep commits quick.
    executeScript("PRAGMA wal_autocheckpoint=" + std::to_string(kAutoCheckpointPages) + ";");
}

SqliteDatabase::~SqliteDatabase() {
    checkpointer_.reset();
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
    if (lock_ >= 0) {
        ::close(lock_);
    }
}

void SqliteDatabase::fail(const std::string& what) const { throw DatabaseError(what + ": " + sqlite3_errmsg(db_)); }

sqlite3_stmt* SqliteDatabase::prepare(const std::string& sql, const std::vector<Value>& parameters) {
    sqlite3_stmt* statement = nullptr;
    if (const auto cached = statements_.find(sql); cached != statements_.end()) {
        statement = cached->second;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else {
        if (statements_.size() >= kStatementCacheLimit) {
            for (auto& [text, old] : statements_) {
                sqlite3_finalize(old);
            }
            statements_.clear();
        }
        const std::string numbered = numberedByPosition(sql);
        if (sqlite3_prepare_v2(db_, numbered.c_str(), static_cast<int>(numbered.size()), &statement, nullptr) !=
            SQLITE_OK) {
            fail("prepare");
        }
        statements_.emplace(sql, statement);
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&parameters[i])) {
            rc = sqlite3_bind_int64(statement, index, *number);
        } else {
            const auto& text = std::get<std::string>(parameters[i]);
            // The values outlive every step of the statement, and the next use binds afresh.
            rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK) {
            fail("bind");
        }
    }
    return statement;
}

Database::Rows SqliteDatabase::query(const std::string& sql, const std::vector<Value>& parameters) {
    sqlite3_stmt* statement = prepare(sql, parameters);
    Rows rows;
    const int columns = sqlite3_column_count(statement);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(text != nullptr ? text : "");
        }
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(statement);
        fail("query");
    }
    sqlite3_reset(statement);
    return rows;
}

std::int64_t SqliteDatabase::execute(const std::string& sql, const std::vector<Value>& parameters) {
    sqlite3_stmt* statement = prepare(sql, parameters);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) {
        fail("execute");
    }
    return sqlite3_changes64(db_);
}

void SqliteDatabase::executeScript(const std::string& sql) {
    // One statement stays prepared like those with values: BEGIN and COMMIT run every batch.
    if (sql.find(';') == std::string::npos) {
        execute(sql, {});
        return;
    }
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

}  // namespace talvani::server
