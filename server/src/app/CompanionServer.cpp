#include "app/CompanionServer.h"

#include <chrono>
#include <iostream>

#include "stats/PageViewParser.h"
#include "stats/QueryString.h"
#include "storage/DatabaseOpener.h"
#include "storage/PageViewTable.h"
#include "web/PrivacyPage.h"
#include "web/StatsPage.h"

namespace talvani::server {

namespace {

// The server keeps a thread per open connection, and a statistics request waits for its
// commit, so a generous pool is what lets many requests share one commit.
constexpr std::size_t kWorkerThreads = 64;
constexpr std::int64_t kDayMs = 86'400'000;

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> geoipFiles(const ServerOptions& options) {
    return options.geoipFiles.empty() ? CountryLocator::defaultDatabaseFiles() : options.geoipFiles;
}

void plain(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body, "text/plain; charset=utf-8");
}

}  // namespace

CompanionServer::CompanionServer(const ServerOptions& options)
    : options_(options),
      locator_(geoipFiles(options)),
      resolver_(options.trustedProxies),
      writer_(DatabaseOpener::open(options), options.retention, nowMs),
      reader_(DatabaseOpener::open(options)) {
    http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    http_.set_keep_alive_max_count(1000);
    // Headers and body leave in separate writes; without this, Nagle holds the body back
    // for the client's delayed acknowledgement, some 40 ms per request.
    http_.set_tcp_nodelay(true);
    http_.set_payload_max_length(64 * 1024);
    routes();
}

void CompanionServer::routes() {
    http_.Get("/NewGeo/country.php",
              [this](const httplib::Request& request, httplib::Response& response) { country(request, response); });
    http_.Get("/apps/Books/stats.php", [this](const httplib::Request& request, httplib::Response& response) {
        // The library answers HEAD with the GET handler; a HEAD is no page view and stores nothing.
        if (request.method == "HEAD") {
            response.set_header("Allow", "GET");
            plain(response, 405, "use GET\n");
            return;
        }
        statistics(request, response);
    });
    http_.Get("/stats", [this](const httplib::Request&, httplib::Response& response) { statsPage(response); });
    http_.Get("/privacy", [this](const httplib::Request&, httplib::Response& response) {
        plain(response, 200, PrivacyPage::render(options_.retention));
    });
    http_.Get("/health", [this](const httplib::Request&, httplib::Response& response) { health(response); });
    http_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            plain(response, response.status, response.status == 404 ? "not found\n" : "error\n");
        }
    });
}

void CompanionServer::country(const httplib::Request& request, httplib::Response& response) {
    std::vector<std::string> forwardedFor;
    const auto [first, last] = request.headers.equal_range("X-Forwarded-For");
    for (auto it = first; it != last; ++it) {
        forwardedFor.push_back(it->second);
    }
    std::string answer;
    if (const auto client = resolver_.resolve(request.remote_addr, forwardedFor)) {
        answer = locator_.countryOf(*client);
    }
    // The app keeps the body as it comes apart from lower-casing, so no line end.
    plain(response, 200, answer.empty() ? options_.defaultCountry : answer);
}

void CompanionServer::statistics(const httplib::Request& request, httplib::Response& response) {
    // httplib's own parameter map folds identical pairs together, so the raw query is read here.
    const auto query = QueryString::parse(QueryString::ofTarget(request.target));
    if (!query) {
        plain(response, 400, "bad request: malformed escape\n");
        return;
    }
    const auto parsed = PageViewParser::parse(*query, nowMs());
    if (const auto* rejection = std::get_if<Rejection>(&parsed)) {
        plain(response, 400, "bad request: " + rejection->reason + "\n");
        return;
    }
    switch (writer_.write(std::get<PageView>(parsed))) {
        case WriteOutcome::Stored:
            plain(response, 200, "ok\n");
            return;
        case WriteOutcome::Failed:
            plain(response, 503, "not stored, try later\n");
            return;
        case WriteOutcome::ShuttingDown:
            plain(response, 503, "shutting down\n");
            return;
    }
}

void CompanionServer::statsPage(httplib::Response& response) {
    const auto now = nowMs();
    StatsSummary summary;
    try {
        std::lock_guard lock(readerMutex_);
        summary = PageViewTable(*reader_).summarise(now - StatsPage::kDaysShown * kDayMs);
    } catch (const DatabaseError& error) {
        std::clog << "talvani-server: reading statistics failed: " << error.what() << "\n";
        plain(response, 503, "statistics unavailable\n");
        return;
    }
    response.set_header("Cache-Control", "no-store");
    response.set_content(StatsPage::render(summary, options_.retention, now / kDayMs), "text/html; charset=utf-8");
}

void CompanionServer::health(httplib::Response& response) {
    try {
        std::lock_guard lock(readerMutex_);
        reader_->query("SELECT 1", {});
    } catch (const DatabaseError&) {
        plain(response, 503, "database unavailable\n");
        return;
    }
    plain(response, 200, "ok\n");
}

int CompanionServer::bind() {
    if (options_.port == 0) {
        return http_.bind_to_any_port(options_.address);
    }
    return http_.bind_to_port(options_.address, options_.port) ? options_.port : -1;
}

void CompanionServer::serve() {
    http_.listen_after_bind();
    writer_.stop();
}

void CompanionServer::stop() { http_.stop(); }

bool CompanionServer::isRunning() const { return http_.is_running(); }

}  // namespace talvani::server
