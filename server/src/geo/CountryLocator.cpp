/*
 * Finds the country of an address in MaxMind DB or legacy GeoIP files, and describes those files
 * for the log and the privacy page. The constructor opens each file in whichever format fits and
 * records it in sources_; countryOf() asks the MaxMind DB first, then the legacy database for the
 * address's family. Codes pass through normalise(), so callers get two lower-case letters, or an
 * empty string for an unknown country.
 */
#include "geo/CountryLocator.h"

#include <GeoIP.h>
#include <arpa/inet.h>
#include <maxminddb.h>
#include <netinet/in.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>

namespace talvani::server {

namespace {

// "AP" and "EU" would pass the letter test in normalise() and look like countries, so they need
// this list; the others hold a digit or a dash.
bool isPseudoCountry(std::string_view code) {
    static constexpr std::array<std::string_view, 6> kPseudo{"A1", "A2", "O1", "AP", "EU", "--"};
    for (const auto pseudo : kPseudo) {
        if (code == pseudo) {
            return true;
        }
    }
    return false;
}

// "DE" gives "de", while "de", "DEU" and "EU" give an empty string.
std::string normalise(std::string_view code) {
    if (code.size() != 2 || isPseudoCountry(code)) {
        return {};
    }
    std::string lower;
    for (const char c : code) {
        if (c < 'A' || c > 'Z') {
            return {};
        }
        lower.push_back(static_cast<char>(c - 'A' + 'a'));
    }
    return lower;
}

// A string_view must not be made from a null pointer, so null is turned into an empty string
// first.
std::string normalise(const char* code) { return code == nullptr ? std::string{} : normalise(std::string_view(code)); }

// ageInDays() reads this format back, so the two must change together.
std::string isoDate(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Legacy files carry their build date in a free-text line: "GEO-106FREE 20191224 Build 1 ...".
std::string legacyBuildDate(GeoIP* database) {
    char* info = GeoIP_database_info(database);
    if (info == nullptr) {
        return {};
    }
    // Copied before the free, since the library leaves the buffer to its caller.
    const std::string text = info;
    std::free(info);
    std::smatch match;
    // The word boundaries demand eight digits standing alone: "20191224" becomes "2019-12-24", and
    // the 106 in the edition name is passed over.
    if (!std::regex_search(text, match, std::regex("\\b(20[0-9]{2})([01][0-9])([0-3][0-9])\\b"))) {
        return {};
    }
    return match[1].str() + "-" + match[2].str() + "-" + match[3].str();
}

// A missing entry and a value that is not a string both come back empty. The null pointer in the
// call ends the library's variable-length path.
std::string valueAt(MMDB_entry_s& entry, const char* map, const char* key) {
    MMDB_entry_data_s data{};
    if (MMDB_get_value(&entry, &data, map, key, nullptr) != MMDB_SUCCESS || !data.has_data ||
        data.type != MMDB_DATA_TYPE_UTF8_STRING) {
        return {};
    }
    // The text in the database has no closing NUL, so the length must come from data_size.
    return std::string(data.utf8_string, data.data_size);
}

int ageInDays(const std::string& built) {
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    if (std::sscanf(built.c_str(), "%d-%u-%u", &y, &m, &d) != 3) {
        // A date that cannot be read counts as zero days old, so describe() adds no warning.
        return 0;
    }
    using namespace std::chrono;
    const auto then = sys_days{year{y} / month{m} / day{d}};
    return static_cast<int>((floor<days>(system_clock::now()) - then).count());
}

// Country data goes out of date as address blocks move; a year is long past due.
constexpr int kStaleDays = 365;

}  // namespace

void CountryLocator::Closer::operator()(GeoIP* database) const { GeoIP_delete(database); }

void CountryLocator::Closer::operator()(MMDB_s* database) const {
    MMDB_close(database);
    // MMDB_close() releases what the struct holds, but not the struct itself, which came from new.
    delete database;
}

// A file that cannot be used throws, and the handles opened so far are closed by their owners. One
// handle of each kind is kept, so a later file of the same kind takes the place of an earlier one.
CountryLocator::CountryLocator(const std::vector<std::string>& databaseFiles) {
    for (const auto& file : databaseFiles) {
        auto mmdb = std::make_unique<MMDB_s>();
        if (MMDB_open(file.c_str(), MMDB_MODE_MMAP, mmdb.get()) == MMDB_SUCCESS) {
            // Ownership passes to Closer only after a successful open, because MMDB_close() must
            // not run on a struct that was never opened.
            std::unique_ptr<MMDB_s, Closer> owned(mmdb.release());
            const std::string type = owned->metadata.database_type != nullptr ? owned->metadata.database_type : "";
            // City files carry the country fields too, so both types will do; a file of another
            // type would open well but answer no lookup.
            if (type.find("Country") == std::string::npos && type.find("City") == std::string::npos) {
                throw std::runtime_error(file + " is a MaxMind DB file of type \"" + type +
                                         "\", not a country database");
            }
            // The build time is in seconds since the Unix epoch and is cut down to its UTC day.
            const auto built = std::chrono::floor<std::chrono::days>(
                std::chrono::sys_seconds{std::chrono::seconds{owned->metadata.build_epoch}});
            sources_.push_back({file, type, isoDate(built), type.starts_with("GeoLite") || type.starts_with("GeoIP")});
            mmdb_ = std::move(owned);
            continue;
        }
        // Memory cache: lookups then only read shared memory, which is safe from many threads.
        GeoIP* database = GeoIP_open(file.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
        if (database == nullptr) {
            throw std::runtime_error("cannot open " + file + " as a MaxMind DB or legacy GeoIP database");
        }
        std::unique_ptr<GeoIP, Closer> owned(database);
        switch (GeoIP_database_edition(database)) {
            case GEOIP_COUNTRY_EDITION:
                sources_.push_back({file, "legacy GeoIP Country (IPv4)", legacyBuildDate(database), true});
                v4_ = std::move(owned);
                break;
            case GEOIP_COUNTRY_EDITION_V6:
                sources_.push_back({file, "legacy GeoIP Country (IPv6)", legacyBuildDate(database), true});
                v6_ = std::move(owned);
                break;
            default:
                throw std::runtime_error(file + " is not a GeoIP country database");
        }
    }
}

CountryLocator::~CountryLocator() = default;

bool CountryLocator::hasData() const { return !sources_.empty(); }

std::string CountryLocator::lookUpMaxMind(const IpAddress& address) const {
    int error = MMDB_SUCCESS;
    MMDB_lookup_result_s result{};
    if (address.isV4()) {
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        // v4Number() is in host order, while a socket address holds network order.
        v4.sin_addr.s_addr = htonl(address.v4Number());
        result = MMDB_lookup_sockaddr(mmdb_.get(), reinterpret_cast<const sockaddr*>(&v4), &error);
    } else {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        std::memcpy(v6.sin6_addr.s6_addr, address.bytes().data(), 16);
        result = MMDB_lookup_sockaddr(mmdb_.get(), reinterpret_cast<const sockaddr*>(&v6), &error);
    }
    // An address that is not in the file is no error to the library, so both results have to be
    // checked.
    if (error != MMDB_SUCCESS || !result.found_entry) {
        return {};
    }
    // The country where the address is used; else the one where its block is registered.
    std::string code = valueAt(result.entry, "country", "iso_code");
    if (code.empty()) {
        code = valueAt(result.entry, "registered_country", "iso_code");
    }
    return normalise(std::string_view(code));
}

// An empty MaxMind answer is not final: the legacy database, if there is one for the family, is
// asked next.
std::string CountryLocator::countryOf(const IpAddress& address) const {
    if (mmdb_) {
        if (auto country = lookUpMaxMind(address); !country.empty()) {
            return country;
        }
    }
    // The _gl calls write the details of a lookup into this local struct, so lookups on several
    // threads do not share it.
    GeoIPLookup lookup{};
    if (address.isV4()) {
        if (!v4_) {
            return {};
        }
        return normalise(GeoIP_country_code_by_ipnum_gl(v4_.get(), address.v4Number(), &lookup));
    }
    if (!v6_) {
        return {};
    }
    geoipv6_t ipnum;
    // The bytes are already in the network order that the library expects.
    std::memcpy(&ipnum, address.bytes().data(), sizeof ipnum);
    return normalise(GeoIP_country_code_by_ipnum_v6_gl(v6_.get(), ipnum, &lookup));
}

std::vector<std::string> CountryLocator::describe() const {
    std::vector<std::string> lines;
    for (const auto& source : sources_) {
        std::string line = "country data: " + source.kind + " from " + source.file;
        if (!source.built.empty()) {
            line += ", built " + source.built;
            // The limit itself still passes: 365 days gives no warning, 366 does.
            if (const int age = ageInDays(source.built); age > kStaleDays) {
                line += " (" + std::to_string(age) +
                        " days old: many countries will be wrong; give a current MaxMind DB file with --geoip)";
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::string CountryLocator::acknowledgement() const {
    std::string text;
    for (const auto& source : sources_) {
        std::string line;
        if (!source.fromMaxMind) {
            line = "The country lookup uses " + source.kind + " data.";
        } else if (source.kind.starts_with("GeoLite2")) {
            line = "This product includes GeoLite2 data created by MaxMind, available from https://www.maxmind.com.";
        } else if (source.kind.starts_with("GeoIP2")) {
            line = "This product includes GeoIP2 data created by MaxMind, available from https://www.maxmind.com.";
        } else {
            // Legacy files end up here, as their kind starts with "legacy" and matches neither
            // prefix above.
            line = "This product includes GeoLite data created by MaxMind, available from https://www.maxmind.com.";
        }
        // The IPv4 and IPv6 legacy files give the same sentence, which should appear once.
        if (text.find(line) == std::string::npos) {
            text += line + "\n";
        }
    }
    return text;
}

// The first MaxMind DB found is enough, as it is returned alone. The legacy files cover one
// address family each, so both are returned if present; the list is empty when nothing is
// installed.
std::vector<std::string> CountryLocator::defaultDatabaseFiles() {
    for (const char* current : {"/var/lib/GeoIP/GeoLite2-Country.mmdb", "/usr/share/GeoIP/GeoLite2-Country.mmdb"}) {
        if (std::filesystem::exists(current)) {
            return {current};
        }
    }
    std::vector<std::string> files;
    for (const char* candidate : {"/usr/share/GeoIP/GeoIP.dat", "/usr/share/GeoIP/GeoIPv6.dat"}) {
        if (std::filesystem::exists(candidate)) {
            files.emplace_back(candidate);
        }
    }
    return files;
}

}  // namespace talvani::server
