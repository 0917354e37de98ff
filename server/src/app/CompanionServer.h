#pragma once

#include <memory>
#include <string>

#include "geo/ClientAddressResolver.h"
#include "geo/CountryLocator.h"
#include "http/HttpServer.h"
#include "options/ServerOptions.h"
#include "storage/BatchWriter.h"
#include "web/StatsPageCache.h"

namespace talvani::server {

// The routes, and the pieces each route needs. Every handler answers without blocking its
// loop: a page view answers once the writer has committed it, the statistics page once the
// page cache has it.
class CompanionServer {
public:
    // Throws DatabaseError or std::runtime_error (GeoIP) when a resource cannot be opened.
    explicit CompanionServer(const ServerOptions& options);
    ~CompanionServer();

    // Binds; returns the port bound, or -1 when the address cannot be used.
    int bind();
    // Serves until stop(); then lets the writer store everything that was accepted.
    void serve();
    // Safe from any thread; ends serve() once running requests have been answered.
    void stop();

private:
    void handle(const HttpRequest& request, HttpServer::Reply reply);
    HttpResponse country(const HttpRequest& request) const;
    void statistics(const HttpRequest& request, HttpServer::Reply reply);
    void statsPage(const HttpRequest& request, HttpServer::Reply reply);
    HttpResponse health() const;

    ServerOptions options_;
    std::unique_ptr<CountryLocator> locator_;
    ClientAddressResolver resolver_;
    BatchWriter writer_;
    StatsPageCache statsPage_;
    std::string privacyPage_;
    HttpServer http_;
};

}  // namespace talvani::server
