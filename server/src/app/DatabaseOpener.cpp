/*
 * Chooses the statistics database from the options: a connection string wins and leaves the data
 * directory untouched, otherwise the directory is made if needed and an SQLite file opened in it.
 */
#include "app/DatabaseOpener.h"

#include <system_error>

#include "storage/PostgresDatabase.h"
#include "storage/SqliteDatabase.h"

namespace talvani::server {

std::filesystem::path DatabaseOpener::sqliteFile(const std::filesystem::path& dataDir) {
    return dataDir / "stats.sqlite";
}

std::unique_ptr<Database> DatabaseOpener::open(const ServerOptions& options, Writers writers) {
    if (!options.database.empty()) {
        return std::make_unique<PostgresDatabase>(options.database);
    }
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    // A directory that already exists sets no error.
    if (error) {
        throw DatabaseError("cannot create " + options.dataDir.string() + ": " + error.message());
    }
    return std::make_unique<SqliteDatabase>(sqliteFile(options.dataDir), writers);
}

}  // namespace talvani::server
