#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geo/IpAddress.h"

typedef struct GeoIPTag GeoIP;

namespace talvani::server {

// Places an address in a country with legacy GeoIP country databases (Debian's
// geoip-database); each file's edition says whether it holds IPv4 or IPv6 ranges.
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

    static std::vector<std::string> defaultDatabaseFiles();

private:
    struct Closer {
        void operator()(GeoIP* database) const;
    };
    std::unique_ptr<GeoIP, Closer> v4_;
    std::unique_ptr<GeoIP, Closer> v6_;
};

}  // namespace talvani::server
