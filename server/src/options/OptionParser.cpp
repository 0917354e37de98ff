#include "options/OptionParser.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <functional>
#include <map>
#include <optional>

#include "geo/IpAddress.h"

namespace talvani::server {

namespace {

std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

using Setter = std::function<std::optional<std::string>(ServerOptions&, const std::string&)>;

const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> kSetters{
        {"--address",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             if (!IpAddress::parse(v)) {
                 return "expected an IPv4 or IPv6 address";
             }
             o.address = v;
             return std::nullopt;
         }},
        {"--port",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             const auto port = wholeNumber(v, 0, 65535);
             if (!port) {
                 return "expected a port number from 0 to 65535";
             }
             o.port = *port;
             return std::nullopt;
         }},
        {"--data-dir",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) {
                 return "expected a directory";
             }
             o.dataDir = v;
             return std::nullopt;
         }},
        {"--database",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) {
                 return "expected a PostgreSQL connection string";
             }
             o.database = v;
             return std::nullopt;
         }},
        {"--default-country",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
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
             if (!lower.empty() && lower.size() != 2) {
                 return "expected a two-letter country code";
             }
             o.defaultCountry = lower;
             return std::nullopt;
         }},
        {"--retention-days",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             const auto days = wholeNumber(v, 1, 36500);
             if (!days) {
                 return "expected a number of days from 1 to 36500";
             }
             o.retention = Retention::days(*days);
             return std::nullopt;
         }},
        {"--geoip",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) {
                 return "expected a GeoIP database file";
             }
             o.geoipFiles.push_back(v);
             return std::nullopt;
         }},
        {"--trusted-proxy",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             const auto range = AddressRange::parse(v);
             if (!range) {
                 return "expected an address or an address/prefix";
             }
             o.trustedProxies.push_back(*range);
             return std::nullopt;
         }},
        {"--stats-token-file",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             std::ifstream file(v);
             std::stringstream text;
             if (!file || !(text << file.rdbuf())) {
                 return "cannot read the file";
             }
             std::string token = text.str();
             while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) {
                 token.pop_back();
             }
             // A short password is guessed by anyone who can reach the server.
             if (token.size() < 16) {
                 return "the token must be at least 16 characters";
             }
             o.statsToken = token;
             return std::nullopt;
         }},
        {"--request-timeout",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             const auto seconds = wholeNumber(v, 1, 3600);
             if (!seconds) {
                 return "expected a number of seconds from 1 to 3600";
             }
             o.requestTimeoutSeconds = *seconds;
             return std::nullopt;
         }},
        {"--idle-timeout",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             const auto seconds = wholeNumber(v, 1, 3600);
             if (!seconds) {
                 return "expected a number of seconds from 1 to 3600";
             }
             o.idleTimeoutSeconds = *seconds;
             return std::nullopt;
         }},
        {"--max-connections",
         [](ServerOptions& o, const std::string& v) -> std::optional<std::string> {
             const auto count = wholeNumber(v, 1, 1'000'000);
             if (!count) {
                 return "expected a number from 1 to 1000000";
             }
             o.maxConnections = *count;
             return std::nullopt;
         }},
    };
    return kSetters;
}

std::string inQuotes(const std::string& value) { return "\"" + value + "\""; }

}  // namespace

std::variant<ServerOptions, OptionParser::Help, OptionParser::Error> OptionParser::parse(
    const std::vector<std::string>& arguments) {
    ServerOptions options;
    // The environment keeps the token out of the process list; the option file wins.
    if (const char* token = std::getenv("TALVANI_STATS_TOKEN"); token != nullptr && std::string(token).size() >= 16) {
        options.statsToken = token;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        if (name == "--help" || name == "-h") {
            return Help{};
        }
        std::optional<std::string> value;
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto setter = setters().find(name);
        if (setter == setters().end()) {
            return Error{"unknown option " + inQuotes(name) + " (see --help)"};
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                return Error{name + ": missing value"};
            }
            value = arguments[++i];
        }
        if (const auto problem = setter->second(options, *value)) {
            return Error{name + ": " + *problem + ", got " + inQuotes(*value)};
        }
    }
    return options;
}

std::string OptionParser::usage() {
    return "Usage: talvani-server [options]\n"
           "The Talvani companion server: country lookup and reading statistics.\n"
           "\n"
           "  --address ADDR        address to listen on (default 127.0.0.1; 0.0.0.0 or :: for all)\n"
           "  --port N              port to listen on (default " +
           std::to_string(TALVANI_SERVER_PORT) +
           "; 0 picks a free one and logs it)\n"
           "  --data-dir DIR        directory of the SQLite database (default ./talvani-data)\n"
           "  --database CONN       store in PostgreSQL instead, e.g. \"host=/run/postgresql dbname=talvani\"\n"
           "  --default-country CC  answer for addresses that lie in no country (default: empty)\n"
           "  --retention-days N    delete rows older than N days (default: 13 months)\n"
           "  --geoip FILE          GeoIP country database, IPv4 or IPv6 edition; repeat for both\n"
           "                        (default /usr/share/GeoIP/GeoIP.dat and GeoIPv6.dat)\n"
           "  --trusted-proxy ADDR  believe X-Forwarded-For from this proxy address or ADDR/PREFIX;\n"
           "                        repeatable\n"
           "  --stats-token-file FILE  the password of /stats, read from FILE (at least 16 characters;\n"
           "                        or the environment variable TALVANI_STATS_TOKEN); without one /stats is shut\n"
           "  --request-timeout S   seconds a client may take to send one request (default 10)\n"
           "  --idle-timeout S      seconds a kept-alive connection may stay idle (default 5)\n"
           "  --max-connections N   open connections at most; more are refused with 503 (default 8192)\n"
           "  --help                show this text\n";
}

}  // namespace talvani::server
