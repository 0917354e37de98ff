#pragma once

#include <memory>

#include "options/ServerOptions.h"
#include "storage/Database.h"

namespace talvani::server {

// PostgreSQL when a connection string is given, otherwise SQLite in the data directory.
class DatabaseOpener {
public:
    // Throws DatabaseError with a message fit for the option it came from.
    static std::unique_ptr<Database> open(const ServerOptions& options);
    static std::filesystem::path sqliteFile(const std::filesystem::path& dataDir);
};

}  // namespace talvani::server
