#include "geo/CountryLocator.h"

#include <GeoIP.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace talvani::server {

namespace {

bool isPseudoCountry(const char* code) {
    static constexpr std::array<const char*, 6> kPseudo{"A1", "A2", "O1", "AP", "EU", "--"};
    for (const char* pseudo : kPseudo) {
        if (std::strcmp(code, pseudo) == 0) {
            return true;
        }
    }
    return false;
}

std::string normalise(const char* code) {
    if (code == nullptr || std::strlen(code) != 2 || isPseudoCountry(code)) {
        return {};
    }
    std::string lower;
    for (const char* c = code; *c != '\0'; ++c) {
        if (*c < 'A' || *c > 'Z') {
            return {};
        }
        lower.push_back(static_cast<char>(*c - 'A' + 'a'));
    }
    return lower;
}

}  // namespace

void CountryLocator::Closer::operator()(GeoIP* database) const { GeoIP_delete(database); }

CountryLocator::CountryLocator(const std::vector<std::string>& databaseFiles) {
    for (const auto& file : databaseFiles) {
        // Memory cache: lookups then only read shared memory, which is safe from many threads.
        GeoIP* database = GeoIP_open(file.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
        if (database == nullptr) {
            throw std::runtime_error("cannot open " + file + " as a GeoIP database");
        }
        std::unique_ptr<GeoIP, Closer> owned(database);
        switch (GeoIP_database_edition(database)) {
            case GEOIP_COUNTRY_EDITION:
                v4_ = std::move(owned);
                break;
            case GEOIP_COUNTRY_EDITION_V6:
                v6_ = std::move(owned);
                break;
            default:
                throw std::runtime_error(file + " is not a GeoIP country database");
        }
    }
}

CountryLocator::~CountryLocator() = default;

std::string CountryLocator::countryOf(const IpAddress& address) const {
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
    std::memcpy(&ipnum, address.bytes().data(), sizeof ipnum);
    return normalise(GeoIP_country_code_by_ipnum_v6_gl(v6_.get(), ipnum, &lookup));
}

std::vector<std::string> CountryLocator::defaultDatabaseFiles() {
    std::vector<std::string> files;
    for (const char* candidate : {"/usr/share/GeoIP/GeoIP.dat", "/usr/share/GeoIP/GeoIPv6.dat"}) {
        if (std::filesystem::exists(candidate)) {
            files.emplace_back(candidate);
        }
    }
    return files;
}

}  // namespace talvani::server
