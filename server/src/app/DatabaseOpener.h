#pragma once

#include <memory>

#include "options/ServerOptions.h"
#include "storage/Database.h"

namespace talvani::server {

// PostgreSQL when a connection string is given, otherwise SQLite in the data directory.
class DatabaseOpener {
public:
    // Throws DatabaseError with a message fit for the option it came from.
    // `writers` One claims an SQLite file for this process alone; PostgreSQL is always shared.
    static std::unique_ptr<Database> open(const ServerOptions& options, Writers writers = Writers::Many);
    static std::filesystem::path sqliteFile(const std::filesystem::path& dataDir);
};

}  // namespace talvani::server
