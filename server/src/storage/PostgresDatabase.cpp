/*
 * Runs SQL on one libpq connection and hands back plain values or row counts. Each public call
 * first checks the connection and resets it if it is down, then sends the SQL and turns a failed
 * status into a DatabaseError. Statements with values go through one helper, which passes them as
 * text, and results come back as text too. Results are freed by their owning pointer, also when an
 * exception is thrown.
 */
#include "storage/PostgresDatabase.h"

#include <libpq-fe.h>

#include <memory>

namespace talvani::server {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq messages end in a line break and sometimes run on; one line is enough for a log.
std::string firstLine(const char* message) {
    std::string text = message != nullptr ? message : "";
    const auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

Result run(PGconn* conn, const std::string& sql, const std::vector<Database::Value>& parameters) {
    // The strings own the text that the pointer array below refers to, so they must stay alive and
    // unmoved until PQexecParams returns.
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        if (const auto* number = std::get_if<std::int64_t>(&parameter)) {
            texts.push_back(std::to_string(*number));
        } else {
            texts.push_back(std::get<std::string>(parameter));
        }
    }
    std::vector<const char*> values;
    values.reserve(texts.size());
    for (const auto& text : texts) {
        values.push_back(text.c_str());
    }
    // Null parameter types let the server infer each type from the SQL, so the number 42 travels
    // as "42". The final 0 asks for text results, which query() relies on.
    Result result(
        PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    // A null result means libpq could not even send the command or ran out of memory; it counts as
    // a fatal error.
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw DatabaseError(firstLine(PQerrorMessage(conn)));
    }
    return result;
}

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& connection) {
    conn_ = PQconnectdb(connection.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied before PQfinish, which frees the connection's own buffer.
        const std::string message = firstLine(PQerrorMessage(conn_));
        PQfinish(conn_);
        throw DatabaseError(message);
    }
    // Notices such as "relation already exists, skipping" would only clutter the log.
    executeScript("SET client_min_messages = warning");
}

PostgresDatabase::~PostgresDatabase() { PQfinish(conn_); }

void PostgresDatabase::ensureConnected() {
    // PQstatus only repeats what libpq has already noticed, without contacting the server. A call
    // that discovers the loss therefore still fails, and the next one resets the connection.
    if (PQstatus(conn_) != CONNECTION_OK) {
        PQreset(conn_);
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
        throw DatabaseError(firstLine(PQerrorMessage(conn_)));
    }
}

Database::Rows PostgresDatabase::query(const std::string& sql, const std::vector<Value>& parameters) {
    ensureConnected();
    const auto result = run(conn_, sql, parameters);
    Rows rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            // PQgetvalue gives an empty string for NULL, so callers cannot tell the two apart.
            row.emplace_back(PQgetvalue(result.get(), r, c));
        }
    }
    return rows;
}

std::int64_t PostgresDatabase::execute(const std::string& sql, const std::vector<Value>& parameters) {
    ensureConnected();
    const auto result = run(conn_, sql, parameters);
    const char* changed = PQcmdTuples(result.get());
    // The count arrives as text, "3" for three changed rows, and is empty for commands that have
    // none, such as CREATE TABLE; those return 0.
    return changed != nullptr && *changed != '\0' ? std::stoll(changed) : 0;
}

void PostgresDatabase::executeScript(const std::string& sql) {
    ensureConnected();
    // PQexec accepts several statements separated by semicolons, which PQexecParams refuses. It
    // stops at the first error and otherwise returns the last statement's result.
    Result result(PQexec(conn_, sql.c_str()));
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw DatabaseError(firstLine(PQerrorMessage(conn_)));
    }
}

}  // namespace talvani::server
