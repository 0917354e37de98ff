#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace talvani::server {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A connection to SQLite or PostgreSQL through the few operations the tables need. Values
// always travel as bound parameters, never inside SQL text: statements write them $1, $2, ...
// and both engines bind them by that number.
// One thread at a time uses a connection.
// Whether other connections may write the same tables while this one does.
enum class Writers { Many, One };

class Database {
public:
    using Value = std::variant<std::int64_t, std::string>;
    // Every column as text, NULL as "".
    using Rows = std::vector<std::vector<std::string>>;

    virtual ~Database() = default;

    virtual Rows query(const std::string& sql, const std::vector<Value>& parameters) = 0;
    // Returns the number of rows changed.
    virtual std::int64_t execute(const std::string& sql, const std::vector<Value>& parameters) = 0;
    virtual void executeScript(const std::string& sql) = 0;
    // One only when this connection holds the database for itself, so what it has written is
    // everything there is; writers may then keep what they know in memory.
    virtual Writers writers() const { return Writers::Many; }
    // Upkeep that may wait until the callers of the last commit have their answers.
    virtual void maintain() {}
};

}  // namespace talvani::server
