/*
 * Gives a test its own SQLite directory or PostgreSQL database and builds the server options that
 * lead to it. The first Postgres storage starts one shared server through an external command, and
 * every later one only adds a database to it. serverArguments() and connect() use the same
 * location, so a test can read directly what the server wrote.
 */
#include "support/TestStorage.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/DatabaseOpener.h"
#include "storage/PostgresDatabase.h"
#include "storage/SqliteDatabase.h"

namespace talvani::server::test {

namespace {

// Reads to end of file before pclose(), then drops trailing line ends so the result can serve as a
// connection string. A non-zero exit status throws, even if there was output.
std::string runForOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    if (pclose(pipe) != 0) {
        throw std::runtime_error(command + " failed");
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

// One server for the whole test process; each test gets a database of its own in it.
class ThrowawayPostgres {
public:
    static ThrowawayPostgres& instance() {
        static ThrowawayPostgres server;
        return server;
    }

    std::string createDatabase() {
        // Process id plus counter keeps names apart between parallel test processes and within
        // one, for example t4711_0, then t4711_1.
        static std::atomic<int> counter{0};
        // Built from numbers only, so the name needs no quoting.
        const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        PostgresDatabase admin(adminConnection_);
        admin.executeScript("CREATE DATABASE " + name);
        return replaceDatabase(adminConnection_, name);
    }

    // The body runs before dir_ is destroyed, so the server is told to stop while its folder still
    // exists.
    ~ThrowawayPostgres() {
        std::system((std::string(TALVANI_THROWAWAY_POSTGRES) + " stop " + dir_.path().string() + "/pg").c_str());
    }

private:
    // If the start command fails, the constructor throws, the static stays unset, and the next
    // instance() call tries again.
    ThrowawayPostgres() {
        // The server runs as an ordinary account when the tests run as root; it must reach its folder.
        std::filesystem::permissions(dir_.path(), std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                     std::filesystem::perm_options::add);
        adminConnection_ =
            runForOutput(std::string(TALVANI_THROWAWAY_POSTGRES) + " start " + dir_.path().string() + "/pg");
    }

    // Swaps only the database name: "host=/x dbname=postgres user=u" with t4711_0 becomes "host=/x
    // dbname=t4711_0 user=u".
    static std::string replaceDatabase(const std::string& connection, const std::string& name) {
        const std::string key = "dbname=postgres";
        const auto at = connection.find(key);
        if (at == std::string::npos) {
            throw std::runtime_error("unexpected connection string " + connection);
        }
        return connection.substr(0, at) + "dbname=" + name + connection.substr(at + key.size());
    }

    TempDir dir_;
    std::string adminConnection_;
};

}  // namespace

std::string backendName(Backend backend) { return backend == Backend::Sqlite ? "Sqlite" : "Postgres"; }

TestStorage::TestStorage(Backend backend) : backend_(backend) {
    if (backend_ == Backend::Postgres) {
        connection_ = ThrowawayPostgres::instance().createDatabase();
    }
}

const std::string& TestStorage::statsToken() {
    static const std::string kToken = "test-token-of-the-statistics-page";
    return kToken;
}

std::vector<std::string> TestStorage::serverArguments() const {
    const auto tokenFile = dir_.path() / "stats-token";
    // Written on the first call only, so a server started again on this storage gets the same
    // file.
    if (!std::filesystem::exists(tokenFile)) {
        std::ofstream(tokenFile) << statsToken() << "\n";
    }
    std::vector<std::string> arguments{"--stats-token-file", tokenFile.string()};
    if (backend_ == Backend::Postgres) {
        arguments.insert(arguments.end(), {"--database", connection_});
    } else {
        arguments.insert(arguments.end(), {"--data-dir", (dir_.path() / "data").string()});
    }
    return arguments;
}

std::unique_ptr<Database> TestStorage::connect() const {
    if (backend_ == Backend::Postgres) {
        return std::make_unique<PostgresDatabase>(connection_);
    }
    // The path must match the --data-dir given in serverArguments().
    return std::make_unique<SqliteDatabase>(DatabaseOpener::sqliteFile(dir_.path() / "data"));
}

}  // namespace talvani::server::test
