#pragma once

#include <string>

#include "storage/Database.h"

typedef struct pg_conn PGconn;

namespace talvani::server {

// A libpq connection; after a lost connection the next call reconnects once before failing.
class PostgresDatabase : public Database {
public:
    // Throws DatabaseError when the server cannot be reached with `connection`.
    explicit PostgresDatabase(const std::string& connection);
    ~PostgresDatabase() override;

    Rows query(const std::string& sql, const std::vector<Value>& parameters) override;
    std::int64_t execute(const std::string& sql, const std::vector<Value>& parameters) override;
    void executeScript(const std::string& sql) override;

private:
    void ensureConnected();

    PGconn* conn_ = nullptr;
};

}  // namespace talvani::server
