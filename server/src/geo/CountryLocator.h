#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geo/IpAddress.h"

typedef struct GeoIPTag GeoIP;
struct MMDB_s;

namespace talvani::server {

// Places an address in a country with a MaxMind DB file (GeoLite2 or GeoIP2 Country, which
// operators keep current) or with legacy GeoIP country databases (Debian's geoip-database);
// a legacy file's edition says whether it holds IPv4 or IPv6 ranges.
class CountryLocator {
public:
    // Throws std::runtime_error naming the file when it cannot be opened as a country database.
    explicit CountryLocator(const std::vector<std::string>& databaseFiles);
    ~CountryLocator();
    CountryLocator(const CountryLocator&) = delete;
    CountryLocator& operator=(const CountryLocator&) = delete;

    // The lower-case two-letter country, or "" when the address lies in no country: private and
    // loopback ranges, and the databases' pseudo-codes for proxies, satellites and continents.
    std::string countryOf(const IpAddress& address) const;

    bool hasData() const;
    // One line per database: what it is and how old, for the log at start.
    std::vector<std::string> describe() const;
    // The credit the data's licence asks for, for the privacy page; "" without data.
    std::string acknowledgement() const;

    // A MaxMind DB file where Debian's geoipupdate puts it, else Debian's legacy files.
    static std::vector<std::string> defaultDatabaseFiles();

private:
    struct Closer {
        void operator()(GeoIP* database) const;
        void operator()(MMDB_s* database) const;
    };
    struct Source {
        std::string file;
        std::string kind;   // "GeoLite2-Country", "legacy GeoIP (IPv4)", ...
        std::string built;  // YYYY-MM-DD, or "" when the file does not say.
        bool fromMaxMind = false;
    };
    std::string lookUpMaxMind(const IpAddress& address) const;

    std::unique_ptr<MMDB_s, Closer> mmdb_;
    std::unique_ptr<GeoIP, Closer> v4_;
    std::unique_ptr<GeoIP, Closer> v6_;
    std::vector<Source> sources_;
};

}  // namespace talvani::server
