#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "geo/AddressRange.h"
#include "storage/Retention.h"

namespace talvani::server {

// The listening address and port default to the build's (the top CMakeLists.txt).
struct ServerOptions {
    std::string address = TALVANI_SERVER_ADDRESS;
    int port = TALVANI_SERVER_PORT;  // 0 takes any free port; the log says which.
    std::filesystem::path dataDir = "talvani-data";
    std::string database;  // A PostgreSQL connection string; empty means SQLite in dataDir.
    std::string defaultCountry;
    Retention retention = Retention::months(13);
    std::vector<std::string> geoipFiles;  // Empty means Debian's databases, when installed.
    std::vector<AddressRange> trustedProxies;
    // The password of the statistics page; empty keeps the page shut. Never logged.
    std::string statsToken;
    int requestTimeoutSeconds = 10;
    int idleTimeoutSeconds = 5;
    int maxConnections = 8192;
};

}  // namespace talvani::server
