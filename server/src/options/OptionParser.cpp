#include "options/OptionParser.h"

#include <charconv>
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
    };
    return kSetters;
}

std::string inQuotes(const std::string& value) { return "\"" + value + "\""; }

}  // namespace

std::variant<ServerOptions, OptionParser::Help, OptionParser::Error> OptionParser::parse(
    const std::vector<std::string>& arguments) {
    ServerOptions options;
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
           "  --help                show this text\n";
}

}  // namespace talvani::server
