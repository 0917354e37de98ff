/*
 * Runs the server from the command line: parses the options, opens the resources, binds the port
 * and serves until a signal or the server itself ends it. A failure before serving returns 2 with
 * a message on standard error.
 */
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CompanionServer.h"
#include "app/ShutdownSignal.h"
#include "options/OptionParser.h"
#include "storage/Database.h"

using namespace talvani::server;

namespace {

constexpr int kBadOption = 2;

int fail(const std::string& message) {
    std::cerr << "talvani-server: " << message << "\n";
    return kBadOption;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the server is built, because a thread started earlier would not inherit the
    // mask.
    ShutdownSignal::block();

    const auto parsed = OptionParser::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<OptionParser::Help>(parsed)) {
        std::cout << OptionParser::usage();
        return 0;
    }
    if (const auto* error = std::get_if<OptionParser::Error>(&parsed)) {
        return fail(error->message);
    }
    const auto& options = std::get<ServerOptions>(parsed);

    std::unique_ptr<CompanionServer> server;
    try {
        server = std::make_unique<CompanionServer>(options);
    } catch (const DatabaseError& error) {
        // Names the option that chose the database: the connection string if one was given, else
        // the data directory.
        return fail((options.database.empty() ? "--data-dir: " : "--database: ") + std::string(error.what()));
    } catch (const std::runtime_error& error) {
        return fail("--geoip: " + std::string(error.what()));
    }

    const int port = server->bind();
    if (port < 0) {
        return fail("--port: cannot listen on " + options.address + " port " + std::to_string(options.port));
    }
    // The log names no address at all, not even our own: it is the one rule that needs no judging.
    std::clog << "talvani-server: listening on port " << port << std::endl;

    {
        // The callback uses server, so this scope ends, and joins the signal thread, before server
        // is destroyed.
        ShutdownSignal signal([&server] { server->stop(); });
        server->serve();
    }
    std::clog << "talvani-server: stopped; every accepted request is stored" << std::endl;
    return 0;
}
