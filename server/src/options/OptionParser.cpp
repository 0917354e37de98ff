/*
 * Turns the command line into ServerOptions through one table, in which each option has its help
 * text and a setter. A setter checks the value and stores it only when it is good; it returns
 * nullopt then, and the text of the complaint otherwise. Parsing starts from the defaults, puts
 * the token from the environment over them and lets the arguments overwrite both. The usage text
 * comes from the same table, so an option added there is parsed and explained alike.
 */
#include "options/OptionParser.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "cli/OptionTable.h"
#include "geo/IpAddress.h"

namespace talvani::server {

namespace {

// Both bounds are allowed. The number must fill the whole text, so "10s", "+5" and an empty text
// give nullopt, as does a number too big for int.
std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

using cli::Refusal;

// Shared by both timeouts. On a refusal the target keeps its former value, and zero is refused, so
// it can't stand for no timeout.
Refusal seconds(int& into, const std::string& v) {
    const auto value = wholeNumber(v, 1, 3600);
    if (!value) {
        return "expected a number of seconds from 1 to 3600";
    }
    into = *value;
    return std::nullopt;
}

Refusal statsToken(ServerOptions& o, const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // reported here too.
    if (!file || !(text << file.rdbuf())) {
        return "cannot read the file";
    }
    std::string token = text.str();
    // Line ends at the end of the file are not part of the token, and the length is counted
    // without them: 15 characters and a newline are refused. Spaces stay.
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) {
        token.pop_back();
    }
    // A short password is guessed by anyone who can reach the server.
    if (token.size() < 16) {
        return "the token must be at least 16 characters";
    }
    o.statsToken = token;
    return std::nullopt;
}

// Takes either case and stores lower case, so "US" becomes "us".
Refusal country(ServerOptions& o, const std::string& v) {
    std::string lower;
    for (char c : v) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c < 'a' || c > 'z') {
            return "expected a two-letter country code";
        }
        lower.push_back(c);
    }
    // An empty value is accepted and sets the default country back to empty. The length is checked
    // only here, after each character has proved to be a letter.
    if (!lower.empty() && lower.size() != 2) {
        return "expected a two-letter country code";
    }
    o.defaultCountry = lower;
    return std::nullopt;
}

// Built at the first call and kept until the program ends, so parse and usage work on the same
// table.
const cli::OptionTable<ServerOptions>& table() {
    static const cli::OptionTable<ServerOptions> kOptions{
        {"--address", "ADDR",
         std::string("address to listen on (default ") + TALVANI_SERVER_ADDRESS + "; 0.0.0.0 or :: for all)",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             // The parsed address is only a check; the text is stored as it was given.
             if (!IpAddress::parse(v)) {
                 return "expected an IPv4 or IPv6 address";
             }
             o.address = v;
             return std::nullopt;
         }},
        {"--port", "N",
         "port to listen on (default " + std::to_string(TALVANI_SERVER_PORT) + "; 0 picks a free one and logs it)",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             const auto port = wholeNumber(v, 0, 65535);
             if (!port) {
                 return "expected a port number from 0 to 65535";
             }
             o.port = *port;
             return std::nullopt;
         }},
        {"--data-dir", "DIR", "directory of the SQLite database (default ./talvani-data)",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             // Only an empty path is refused here; whether the directory exists or can be written
             // is not looked at.
             if (v.empty()) {
                 return "expected a directory";
             }
             o.dataDir = v;
             return std::nullopt;
         }},
        {"--database", "CONN", "store in PostgreSQL instead, e.g. \"host=/run/postgresql dbname=talvani\"",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             if (v.empty()) {
                 return "expected a PostgreSQL connection string";
             }
             o.database = v;
             return std::nullopt;
         }},
        {"--default-country", "CC", "answer for addresses that lie in no country (default: empty)", country},
        {"--retention-days", "N", "delete rows older than N days (default: 13 months)",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             const auto days = wholeNumber(v, 1, 36500);
             if (!days) {
                 return "expected a number of days from 1 to 36500";
             }
             // Replaces the default of 13 months; a retention in months can't be given on the
             // command line.
             o.retention = Retention::days(*days);
             return std::nullopt;
         }},
        {"--geoip", "FILE",
         "GeoIP country database, IPv4 or IPv6 edition; repeat for both\n"
         "(default /usr/share/GeoIP/GeoIP.dat and GeoIPv6.dat)",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             if (v.empty()) {
                 return "expected a GeoIP database file";
             }
             // Adds to the list, so a repeated option keeps the earlier files. The file is not
             // opened here.
             o.geoipFiles.push_back(v);
             return std::nullopt;
         }},
        {"--trusted-proxy", "ADDR", "believe X-Forwarded-For from this proxy address or ADDR/PREFIX; repeatable",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             const auto range = AddressRange::parse(v);
             if (!range) {
                 return "expected an address or an address/prefix";
             }
             // The parsed range is stored rather than the text, so a malformed one is refused
             // while the options are read.
             o.trustedProxies.push_back(*range);
             return std::nullopt;
         }},
        {"--stats-token-file", "FILE",
         "the password of /stats, read from FILE (at least 16 characters;\n"
         "or the environment variable TALVANI_STATS_TOKEN); without one /stats is shut",
         statsToken},
        {"--request-timeout", "S", "seconds a client may take to send one request (default 10)",
         [](ServerOptions& o, const std::string& v) { return seconds(o.requestTimeoutSeconds, v); }},
        {"--idle-timeout", "S", "seconds a kept-alive connection may stay idle (default 5)",
         [](ServerOptions& o, const std::string& v) { return seconds(o.idleTimeoutSeconds, v); }},
        {"--max-connections", "N", "open connections at most; more are refused with 503 (default 8192)",
         [](ServerOptions& o, const std::string& v) -> Refusal {
             const auto count = wholeNumber(v, 1, 1'000'000);
             if (!count) {
                 return "expected a number from 1 to 1000000";
             }
             o.maxConnections = *count;
             return std::nullopt;
         }},
    };
    return kOptions;
}

}  // namespace

std::variant<ServerOptions, OptionParser::Help, OptionParser::Error> OptionParser::parse(
    const std::vector<std::string>& arguments) {
    ServerOptions options;
    // The environment keeps the token out of the process list; the option file wins.
    if (const char* token = std::getenv("TALVANI_STATS_TOKEN"); token != nullptr && std::string(token).size() >= 16) {
        options.statsToken = token;
    }
    // Has to run after the environment was read, or the token from there would overwrite the one
    // from --stats-token-file.
    const auto outcome = table().parse(options, arguments);
    switch (outcome.kind) {
        case cli::Outcome::Kind::Help:
            return Help{};
        case cli::Outcome::Kind::Refused:
            // Values already set in options are dropped with it: the caller gets either the full
            // options or the error, never a half-filled set.
            return Error{outcome.error};
        case cli::Outcome::Kind::Parsed:
            break;
    }
    return options;
}

std::string OptionParser::usage() {
    return table().help("talvani-server", "The Talvani companion server: country lookup and reading statistics.");
}

}  // namespace talvani::server
