// The command line of talvani-server: bad values end in one line naming the option.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/MmdbWriter.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace talvani::server::test {

// Runs the real program to its end once per case. A bad value must be caught while starting up: a
// server that accepted it would go on serving instead of exiting with a message.
TEST(ServerOptions, BadValuesGiveOneLineNamingTheOptionAndStatusTwo) {
    TempDir dir;
    const std::string data = dir.path().string();
    const auto asn = dir.path() / "asn.mmdb";
    // The database is complete and exists, so its refusal as a --geoip file below cannot be put
    // down to a missing path.
    MmdbWriter("Talvani-Test-ASN", 1'766'000'000).write(asn);
    const auto shortToken = dir.path() / "short-token";
    // The unnamed stream closes at the end of this statement, so the token is on disk before any
    // program reads it.
    std::ofstream(shortToken) << "secret\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string option;
    };
    const std::vector<Case> cases{
        {{"--port", "abc"}, "--port"},
        {{"--port", "65536"}, "--port"},
        {{"--port", "-1"}, "--port"},
        {{"--port=80x"}, "--port"},
        {{"--port"}, "--port"},
        {{"--address", "example.org"}, "--address"},
        {{"--address", "300.1.1.1"}, "--address"},
        {{"--default-country", "usa"}, "--default-country"},
        {{"--default-country", "u1"}, "--default-country"},
        {{"--retention-days", "0"}, "--retention-days"},
        {{"--retention-days", "13m"}, "--retention-days"},
        {{"--trusted-proxy", "10.0.0.0/33"}, "--trusted-proxy"},
        {{"--trusted-proxy", "proxy"}, "--trusted-proxy"},
        {{"--geoip", "/nonexistent/GeoIP.dat"}, "--geoip"},
        {{"--geoip", "/etc/hostname"}, "--geoip"},
        {{"--geoip", asn.string()}, "--geoip"},
        {{"--stats-token-file", shortToken.string()}, "--stats-token-file"},
        {{"--stats-token-file", "/nonexistent/token"}, "--stats-token-file"},
        {{"--request-timeout", "0"}, "--request-timeout"},
        {{"--idle-timeout=x"}, "--idle-timeout"},
        {{"--max-connections", "-5"}, "--max-connections"},
        {{"--database", "host=/nonexistent-socket-dir port=1 connect_timeout=2"}, "--database"},
        {{"--data-dir", "/proc/talvani"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--verbose"}, "--verbose"},
        {{"--verbose=1"}, "--verbose"},
        {{"--port="}, "--port"},
        {{"--address=example.org"}, "--address"},
        {{"--default-country=usa"}, "--default-country"},
        {{"--trusted-proxy=10.0.0.0/33"}, "--trusted-proxy"},
        {{"--max-connections=0"}, "--max-connections"},
        {{"--help=1"}, "--help"},
        {{"--address", "127.0.0.1\nforged line"}, "--address"},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        // The other cases get a usable data directory, which leaves the option under test as the
        // only thing to refuse. A bare --port thus becomes "--port --data-dir <dir>": the next
        // word is an option's name, and the message must still blame --port.
        if (c.option != "--data-dir") {
            arguments.insert(arguments.end(), {"--data-dir", data});
        }
        const auto finished = ServerProcess::run(arguments);
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(finished.exitStatus, 2);
        // Exactly one newline also covers the address with "\nforged line" in it: printed as
        // given, it would make a second line.
        EXPECT_EQ(std::count(finished.err.begin(), finished.err.end(), '\n'), 1) << finished.err;
        EXPECT_NE(finished.err.find(c.option), std::string::npos) << finished.err;
    }
}

TEST(ServerOptions, HelpListsEveryOption) {
    // Help is shown whatever follows it.
    const auto finished = ServerProcess::run({"--help", "--verbose"});
    // The test above expects --verbose to end in status 2, so 0 here shows that --help was acted
    // on first.
    EXPECT_EQ(finished.exitStatus, 0);
    for (const char* option : {"--address", "--port", "--data-dir", "--database", "--default-country",
                               "--retention-days", "--geoip", "--trusted-proxy", "--stats-token-file",
                               "--request-timeout", "--idle-timeout", "--max-connections"}) {
        // The spaces on both sides match the name only where it stands as an indented word of its
        // own, not inside a longer one.
        EXPECT_NE(finished.out.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
}

TEST(ServerOptions, RetentionDaysShowOnThePrivacyPageWrittenEitherWay) {
    // Each spelling gets a new directory and server, so the second cannot pass on anything the
    // first left behind.
    for (const auto& written : std::vector<std::vector<std::string>>{{"--retention-days", "30"}, {"--retention-days=30"}}) {
        TempDir dir;
        auto arguments = written;
        arguments.insert(arguments.end(), {"--data-dir=" + dir.path().string()});
        ServerProcess server(arguments);
        const auto privacy = server.client()->Get("/privacy");
        ASSERT_TRUE(privacy);
        EXPECT_NE(privacy->body.find("kept for 30 days"), std::string::npos) << privacy->body;
    }
}

}  // namespace talvani::server::test
