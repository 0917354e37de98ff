// The country answer for the requesting address, through the real server and Debian's GeoIP data.
#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>

#include "support/MmdbWriter.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace talvani::server::test {

namespace {

// One server start and one request. The options go on the command line, and an empty answer means
// the reply must have an empty body.
struct Case {
    std::string name;
    std::vector<std::string> options;
    std::vector<std::string> forwardedFor;  // One entry per header.
    std::string answer;
};

// Answers that differ from Debian's legacy data where both know the address, so a test can
// tell which file answered.
std::filesystem::path writeTestDatabase(const TempDir& dir, const std::string& type,
                                        std::uint64_t builtAt = static_cast<std::uint64_t>(std::time(nullptr))) {
    MmdbWriter writer(type, builtAt);
    writer.add({"8.8.8.0", 24, "FR", "US"});
    writer.add({"2a00:1450::", 32, "SE", ""});
    writer.add({"1.1.1.0", 24, "", "AU"});
    writer.add({"192.0.2.0", 24, "EU", ""});
    // The build time is part of the name because one test writes two GeoLite2-Country files into
    // the same directory; with the type alone the second would overwrite the first.
    const auto file = dir.path() / (type + "-" + std::to_string(builtAt) + ".mmdb");
    writer.write(file);
    return file;
}

}  // namespace

TEST(CountryLookup, AnswersTheCountryOfTheRequestingAddress) {
    const std::vector<std::string> trustLoopback{"--trusted-proxy", "127.0.0.1"};
    // The first list is taken by value and extended, so trustLoopback stays unchanged for the next
    // case.
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    TempDir data;
    const std::string mmdb = writeTestDatabase(data, "Talvani-Test-Country").string();
    const std::vector<Case> cases{
        {"loopback without a default", {}, {}, ""},
        {"loopback gives the default", {"--default-country", "de"}, {}, "de"},
        {"the default is lower-cased", {"--default-country", "FR"}, {}, "fr"},
        {"a public IPv4 address", trustLoopback, {"8.8.8.8"}, "us"},
        {"a public IPv6 address", trustLoopback, {"2a00:1450:4001::1"}, "de"},
        {"an address with a port", trustLoopback, {"81.2.69.160:5678"}, "gb"},
        {"a bracketed IPv6 address with a port", trustLoopback, {"[2001:4860:4860::8888]:443"}, "us"},
        {"forwarded-for from an untrusted peer is ignored", {"--default-country", "fr"}, {"8.8.8.8"}, "fr"},
        {"trusting another proxy is not trusting loopback",
         {"--trusted-proxy", "10.0.0.1", "--default-country", "fr"}, {"8.8.8.8"}, "fr"},
        {"the nearest untrusted hop wins, not the first one written", trustLoopback, {"8.8.8.8, 81.2.69.160"}, "gb"},
        {"a client-written entry before our proxies counts only when all later hops are ours",
         with(trustLoopback, {"--trusted-proxy", "10.0.0.0/8"}), {"81.2.69.160, 10.1.2.3"}, "gb"},
        {"a private hop that is not ours cannot be placed", with(trustLoopback, {"--default-country", "fr"}),
         {"81.2.69.160, 10.1.2.3"}, "fr"},
        {"several headers read as one list", trustLoopback, {"81.2.69.160", "8.8.8.8"}, "us"},
        {"an unreadable entry cannot be placed", with(trustLoopback, {"--default-country", "fr"}),
         {"8.8.8.8, unknown"}, "fr"},
        {"a loopback client behind our proxy gets the default", with(trustLoopback, {"--default-country", "it"}),
         {"127.0.0.1"}, "it"},
        {"a MaxMind DB file answers before the legacy data", with(trustLoopback, {"--geoip", mmdb}), {"8.8.8.8"}, "fr"},
        {"a MaxMind DB file answers IPv6", with(trustLoopback, {"--geoip", mmdb}), {"2a00:1450:4001::1"}, "se"},
        {"the registered country stands in for a missing one", with(trustLoopback, {"--geoip", mmdb}),
         {"1.1.1.1"}, "au"},
        {"a continent is no country", with(trustLoopback, {"--geoip", mmdb, "--default-country", "it"}),
         {"192.0.2.1"}, "it"},
        {"an address missing from the MaxMind file falls back to a legacy file",
         with(trustLoopback, {"--geoip", mmdb, "--geoip", "/usr/share/GeoIP/GeoIP.dat"}), {"81.2.69.160"}, "gb"},
        {"an address in no database gets the default",
         with(trustLoopback, {"--geoip", mmdb, "--default-country", "it"}), {"81.2.69.160"}, "it"},
        {"only the IPv4 database given", with(trustLoopback, {"--geoip", "/usr/share/GeoIP/GeoIP.dat"}),
         {"2a00:1450:4001::1"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the server so that the directory outlives the process using it. Each
        // case gets its own, so nothing stored by one server reaches the next.
        TempDir dir;
        ServerProcess server(with(c.options, {"--data-dir", dir.path().string()}));
        httplib::Headers headers;
        for (const auto& value : c.forwardedFor) {
            // Headers is a multimap, so a second X-Forwarded-For is added beside the first instead
            // of replacing it.
            headers.emplace("X-Forwarded-For", value);
        }
        const auto result = server.client()->Get("/NewGeo/country.php", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // Exactly the code: the app keeps any line end and would then match no country.
        EXPECT_EQ(result->body, c.answer);
        // The server is stopped before its log is searched, so lines written during shutdown are
        // covered too.
        EXPECT_EQ(server.terminate(), 0);
        // The log never carries an address, neither the peer's nor a forwarded one.
        for (const auto& value : c.forwardedFor) {
            EXPECT_EQ(server.log().find(value), std::string::npos);
        }
    }
}

TEST(CountryLookup, TheLogAndThePrivacyPageNameTheCountryData) {
    TempDir data;
    struct Case {
        std::string name;
        std::vector<std::string> geoip;
        std::string credit;   // On the privacy page.
        std::string logLine;  // At start.
    };
    // The credit follows the type recorded in the file, not its contents: the three written files
    // hold the same networks. The build time 1'577'000'000 is in Unix seconds and falls on
    // 2019-12-22, the date expected in the log.
    const std::vector<Case> cases{
        {"Debian's legacy files", {}, "This product includes GeoLite data created by MaxMind",
         "country data: legacy GeoIP Country (IPv4) from /usr/share/GeoIP/GeoIP.dat"},
        {"a current GeoLite2 file", {"--geoip", writeTestDatabase(data, "GeoLite2-Country").string()},
         "This product includes GeoLite2 data created by MaxMind, available from https://www.maxmind.com.",
         "country data: GeoLite2-Country from"},
        {"an old file is called out", {"--geoip", writeTestDatabase(data, "GeoLite2-Country", 1'577'000'000).string()},
         "GeoLite2 data created by MaxMind", "built 2019-12-22 ("},
        {"data from elsewhere", {"--geoip", writeTestDatabase(data, "Talvani-Test-Country").string()},
         "The country lookup uses Talvani-Test-Country data.", "country data: Talvani-Test-Country"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto arguments = c.geoip;
        arguments.insert(arguments.end(), {"--data-dir", dir.path().string()});
        ServerProcess server(arguments);
        const auto privacy = server.client()->Get("/privacy");
        ASSERT_TRUE(privacy);
        EXPECT_NE(privacy->body.find(c.credit), std::string::npos) << privacy->body;
        EXPECT_EQ(server.terminate(), 0);
        EXPECT_NE(server.log().find(c.logLine), std::string::npos) << server.log();
        EXPECT_EQ(server.log().find("no country database"), std::string::npos);
        // A logLine ending in an opening bracket marks the case that expects an age after the
        // build date. Only the old file has one, so "days old" must appear there and be absent
        // from the other logs; a new case ending that way would also require it.
        EXPECT_EQ(server.log().find("days old") != std::string::npos, c.logLine.ends_with("("));
    }
}

}  // namespace talvani::server::test
