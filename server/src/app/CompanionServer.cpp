/*
 * Answers country lookups and page views over HTTP, along with a statistics page, a privacy page
 * and a health check. handle() picks the route; the simple routes reply on the spot, while page
 * views and the statistics page hand their reply to the writer or the page cache, which calls it
 * with the outcome. The page cache in turn reads the writer's commit count. Call bind() before
 * serve(), which blocks until stop() and then stops the writer.
 */
#include "app/CompanionServer.h"

#include <chrono>
#include <iostream>

#include "app/DatabaseOpener.h"
#include "app/StatsAccess.h"
#include "log/RateLimitedLog.h"
#include "stats/PageViewParser.h"
#include "stats/QueryString.h"
#include "web/PrivacyPage.h"

namespace talvani::server {

namespace {

// Wall-clock milliseconds since the Unix epoch. The writer, the page cache and the page view
// parser all take their time from here, so their values can be compared.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Files the operator named must open; Debian's, when missing or broken, leave the server
// running with the default country, and the log says so once.
std::unique_ptr<CountryLocator> openLocator(const ServerOptions& options) {
    if (!options.geoipFiles.empty()) {
        return std::make_unique<CountryLocator>(options.geoipFiles);
    }
    const auto files = CountryLocator::defaultDatabaseFiles();
    try {
        auto locator = std::make_unique<CountryLocator>(files);
        // An empty default list is no error to the constructor, so it has to be noticed here.
        if (!locator->hasData()) {
            std::clog << "talvani-server: no country database found (Debian's geoip-database, or a MaxMind DB file "
                         "given with --geoip): every device gets the default country"
                      << std::endl;
        }
        return locator;
    } catch (const std::runtime_error& error) {
        std::clog << "talvani-server: " << error.what() << ": every device gets the default country" << std::endl;
        // A locator over no files has nothing to open and cannot fail that way again; its empty
        // answers make country() use the default.
        return std::make_unique<CountryLocator>(std::vector<std::string>{});
    }
}

HttpLimits limitsOf(const ServerOptions& options) {
    HttpLimits limits;
    limits.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
    limits.idleTimeout = std::chrono::seconds(options.idleTimeoutSeconds);
    // The cast needs a count that is not negative, since a negative one would become a huge limit.
    limits.maxConnections = static_cast<std::size_t>(options.maxConnections);
    return limits;
}

HttpResponse methodNotAllowed(const char* allowed) {
    // HTTP requires a 405 to list the accepted methods in Allow, so each caller passes those of
    // its route.
    auto response = HttpResponse::plain(405, "use GET\n");
    response.headers.emplace_back("Allow", allowed);
    return response;
}

}  // namespace

// The members are built in the order the class declares them, and this relies on it: the locator
// exists before the privacy page asks for its acknowledgement, the writer before the page cache
// that reads its commits, and the HTTP server comes last because its handler uses the others.
// Destruction runs the other way, so the HTTP server goes first. The writer and the page cache
// each open a Database of their own.
CompanionServer::CompanionServer(const ServerOptions& options)
    : options_(options),
      locator_(openLocator(options)),
      resolver_(options.trustedProxies),
      writer_(DatabaseOpener::open(options, Writers::One), options.retention, nowMs,
              [](const std::function<void()>& answerAll) {
                  // Must stay in scope until answerAll() returns, so that the answers are given
                  // while the batch exists.
                  const AnswerBatch batch;
                  answerAll();
              }),
      statsPage_(
          DatabaseOpener::open(options), options.retention, [this] { return writer_.commits(); }, nowMs),
      privacyPage_(PrivacyPage::render(options.retention, locator_->acknowledgement())),
      http_(limitsOf(options),
            [this](const HttpRequest& request, HttpServer::Reply reply) { handle(request, std::move(reply)); }) {
    for (const auto& line : locator_->describe()) {
        std::clog << "talvani-server: " << line << std::endl;
    }
    if (options_.statsToken.empty()) {
        std::clog << "talvani-server: /stats is shut: no token given (--stats-token-file or TALVANI_STATS_TOKEN)"
                  << std::endl;
    }
}

CompanionServer::~CompanionServer() = default;

// Each branch replies once or moves the reply to a method that takes over that duty. An unknown
// path gets its 404 before the method is checked, so a POST to one is a 404 and not a 405.
void CompanionServer::handle(const HttpRequest& request, HttpServer::Reply reply) {
    const auto path = request.path();
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (path == "/apps/Books/stats.php") {
        // A HEAD is no page view and stores nothing.
        if (request.method != "GET") {
            reply(methodNotAllowed("GET"));
            return;
        }
        statistics(request, std::move(reply));
        return;
    }
    // Past this test only four paths remain, which lets the last else below stand for /health. A
    // new route must be added in both places.
    if (path != "/NewGeo/country.php" && path != "/stats" && path != "/privacy" && path != "/health") {
        reply(HttpResponse::plain(404, "not found\n"));
        return;
    }
    if (!get) {
        reply(methodNotAllowed("GET, HEAD"));
        return;
    }
    if (path == "/NewGeo/country.php") {
        reply(country(request));
    } else if (path == "/stats") {
        statsPage(request, std::move(reply));
    } else if (path == "/privacy") {
        reply(HttpResponse::plain(200, privacyPage_));
    } else {
        reply(health());
    }
}

HttpResponse CompanionServer::country(const HttpRequest& request) const {
    std::vector<std::string> forwardedFor;
    for (const auto& [name, value] : request.headers) {
        // The match is exact and so counts on header names arriving in lower case.
        if (name == "x-forwarded-for") {
            forwardedFor.push_back(value);
        }
    }
    std::string answer;
    // An address that cannot be resolved and one without a known country both leave the answer
    // empty.
    if (const auto client = resolver_.resolve(request.peer, forwardedFor)) {
        answer = locator_->countryOf(*client);
    }
    // The app keeps the body as it comes apart from lower-casing, so no line end.
    return HttpResponse::plain(200, answer.empty() ? options_.defaultCountry : answer);
}

void CompanionServer::statistics(const HttpRequest& request, HttpServer::Reply reply) {
    // Every pair as written: a repeated key must stay visible to be refused.
    const auto query = QueryString::parse(QueryString::ofTarget(request.target));
    if (!query) {
        reply(HttpResponse::plain(400, "bad request: malformed escape\n"));
        return;
    }
    auto parsed = PageViewParser::parse(*query, nowMs());
    if (const auto* rejection = std::get_if<Rejection>(&parsed)) {
        reply(HttpResponse::plain(400, "bad request: " + rejection->reason + "\n"));
        return;
    }
    // The reply moves into the callback and is called once the outcome is known, so "ok" is said
    // only of a page view that was stored.
    writer_.submit(std::get<PageView>(std::move(parsed)), [reply = std::move(reply)](WriteOutcome outcome) {
        switch (outcome) {
            case WriteOutcome::Stored:
                reply(HttpResponse::plain(200, "ok\n"));
                return;
            // A 503 tells the client that its request was sound and the trouble is on the server's
            // side, unlike the 400 answers above.
            case WriteOutcome::Failed:
                reply(HttpResponse::plain(503, "not stored, try later\n"));
                return;
            case WriteOutcome::ShuttingDown:
                reply(HttpResponse::plain(503, "shutting down\n"));
                return;
        }
    });
}

void CompanionServer::statsPage(const HttpRequest& request, HttpServer::Reply reply) {
    // Checked before the cache is asked, so a refused request never causes a page to be built.
    switch (StatsAccess::check(options_.statsToken, request.header("authorization"))) {
        case StatsAccess::Verdict::Shut:
            reply(HttpResponse::plain(403, "the statistics page is shut: the operator has set no token\n"));
            return;
        case StatsAccess::Verdict::Refused: {
            auto response = HttpResponse::plain(401, "the statistics page needs its token\n");
            // The Basic challenge makes a browser ask for a user name and password; the token goes
            // in as the password.
            response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"Talvani statistics\", charset=\"UTF-8\"");
            reply(std::move(response));
            return;
        }
        case StatsAccess::Verdict::Allowed:
            break;
    }
    statsPage_.get([reply = std::move(reply)](std::shared_ptr<const std::string> html) {
        if (!html) {
            reply(HttpResponse::plain(503, "statistics unavailable\n"));
            return;
        }
        HttpResponse response;
        response.contentType = "text/html; charset=utf-8";
        // The cached text is shared and const, so the response takes a copy.
        response.body = *html;
        reply(std::move(response));
    });
}

HttpResponse CompanionServer::health() const {
    // Health follows the writer alone: missing country data or a shut statistics page does not
    // make it fail.
    if (!writer_.writesSucceed()) {
        // The reason goes to the log only: it may name files and hosts.
        return HttpResponse::plain(503, "writes fail\n");
    }
    return HttpResponse::plain(200, "ok\n");
}

int CompanionServer::bind() { return http_.bind(options_.address, options_.port); }

void CompanionServer::serve() {
    http_.serve();
    // Stopped only after the HTTP server has returned, when no handler can submit any more; the
    // other way round, requests still running would be told that the server is shutting down.
    writer_.stop();
}

// Only ends the HTTP loop; the thread inside serve() then stops the writer.
void CompanionServer::stop() { http_.stop(); }

}  // namespace talvani::server
