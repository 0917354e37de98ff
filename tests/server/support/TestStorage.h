#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage/Database.h"
#include "support/TempDir.h"

namespace talvani::server::test {

enum class Backend { Sqlite, Postgres };

std::string backendName(Backend backend);

// A storage of its own for one test: an SQLite data directory, or a new database in the
// throwaway PostgreSQL server that the first Postgres test of the run starts.
class TestStorage {
public:
    explicit TestStorage(Backend backend);

    // The options that point the server at this storage, with the statistics token.
    std::vector<std::string> serverArguments() const;
    // The token the server is given; sent as "Authorization: Bearer ...".
    static const std::string& statsToken();
    // A direct connection, for looking at what the server stored.
    std::unique_ptr<Database> connect() const;

    const TempDir& dir() const { return dir_; }

private:
    Backend backend_;
    TempDir dir_;
    std::string connection_;
};

}  // namespace talvani::server::test
