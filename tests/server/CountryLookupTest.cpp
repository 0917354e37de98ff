// The country answer for the requesting address, through the real server and Debian's GeoIP data.
#include <gtest/gtest.h>
#include <httplib.h>

#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace talvani::server::test {

namespace {

struct Case {
    std::string name;
    std::vector<std::string> options;
    std::vector<std::string> forwardedFor;  // One entry per header.
    std::string answer;
};

}  // namespace

TEST(CountryLookup, AnswersTheCountryOfTheRequestingAddress) {
    const std::vector<std::string> trustLoopback{"--trusted-proxy", "127.0.0.1"};
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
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
        {"only the IPv4 database given", with(trustLoopback, {"--geoip", "/usr/share/GeoIP/GeoIP.dat"}),
         {"2a00:1450:4001::1"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ServerProcess server(with(c.options, {"--data-dir", dir.path().string()}));
        httplib::Headers headers;
        for (const auto& value : c.forwardedFor) {
            headers.emplace("X-Forwarded-For", value);
        }
        const auto result = server.client()->Get("/NewGeo/country.php", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // Exactly the code: the app keeps any line end and would then match no country.
        EXPECT_EQ(result->body, c.answer);
        EXPECT_EQ(server.terminate(), 0);
        // The log never carries an address, neither the peer's nor a forwarded one.
        for (const auto& value : c.forwardedFor) {
            EXPECT_EQ(server.log().find(value), std::string::npos);
        }
    }
}

}  // namespace talvani::server::test
