#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>

#include "geo/ClientAddressResolver.h"
#include "geo/CountryLocator.h"
#include "options/ServerOptions.h"
#include "storage/BatchWriter.h"
#include "storage/Database.h"

namespace talvani::server {

// The HTTP side: routes, and the pieces each route needs.
class CompanionServer {
public:
    // Throws DatabaseError or std::runtime_error (GeoIP) when a resource cannot be opened.
    explicit CompanionServer(const ServerOptions& options);

    // Binds; returns the port bound, or -1 when the address cannot be used.
    int bind();
    // Serves until stop(); then lets the writer store everything that was accepted.
    void serve();
    // Safe from any thread; ends serve() once running requests have been answered.
    void stop();
    bool isRunning() const;

private:
    void routes();
    void country(const httplib::Request& request, httplib::Response& response);
    void statistics(const httplib::Request& request, httplib::Response& response);
    void statsPage(httplib::Response& response);
    void health(httplib::Response& response);

    ServerOptions options_;
    CountryLocator locator_;
    ClientAddressResolver resolver_;
    BatchWriter writer_;
    std::mutex readerMutex_;
    std::unique_ptr<Database> reader_;
    httplib::Server http_;
};

}  // namespace talvani::server
