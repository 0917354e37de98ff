// The country lookup against servers that hang, drip or reset, through the real curl client while
// the launcher runs on virtual time: the main module still shows, by 20 s at the latest.
#include "RawServer.h"

#include "launcher/Preloader2.h"
#include "platform/net/CurlHttpClient.h"
#include "state/GlobalVarContainer.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace talvani;
using hardening::RawServer;
using hardening::ServerFault;
using G = GlobalVarContainer;

namespace {

constexpr double Never = -1;

struct Launch {
    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<Preloader2> launcher;
    std::vector<platform::Timer> timers;
    double shownAt = Never;

    explicit Launch(std::string const& server)
    {
        G::ResetForTests();
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, platform::Device {},
            [](platform::Services& s) { s.http = std::make_shared<platform::CurlHttpClient>(); });
        t->loadArt();
        G::MainDomain = server;
        // The module arrives 100 ms into its load; the country file is absent, so the lookup runs.
        launcher = Preloader2::Create([this](Preloader2::ModuleDone done) {
            timers.push_back(t->rt().setTimeout(100, [done] {
                done(platform::ModuleContent { 60, std::make_shared<platform::Container>() });
            }));
        });
        t->stage().addChild(launcher);
        t->resize(1280, 800);
    }
    ~Launch()
    {
        launcher.reset();
        t.reset();
        G::ResetForTests();
    }
    bool shown() const { return launcher->loader && launcher->loader->parent() == launcher.get(); }
    // Virtual time in frame-sized steps, measured from the start of the module load.
    void runUntil(double ms)
    {
        while (t->rt().now() < 50 + ms) {
            t->advance(10);
            if (shownAt == Never && shown())
                shownAt = t->rt().now() - 50;
        }
    }
};

}

TEST(NetworkFault, ServerThatNeverAnswersDelaysTheMainModuleTo20Seconds)
{
    RawServer server(ServerFault::Silent, "");
    Launch l(server.url());
    l.runUntil(200);
    ASSERT_TRUE(l.t->rt().waitFor([&] { return server.connections() > 0; }, 30000));
    l.runUntil(19900);
    EXPECT_FALSE(l.shown());
    l.runUntil(20100);
    EXPECT_GE(l.shownAt, 20000);
    EXPECT_LE(l.shownAt, 20010);
    EXPECT_FALSE(l.t->rt().files().exists(platform::Area::Storage, G::CountryFileName));
}

TEST(NetworkFault, AnswersThatFailOrCrawlSettleTheQuestionAndShowTheModuleAtThreeSeconds)
{
    struct Case {
        char const* name;
        ServerFault fault;
        std::optional<std::string> stored;
    };
    std::vector<Case> cases = {
        { "reset", ServerFault::Reset, std::nullopt },
        { "byte by byte", ServerFault::Drip, "de|" + Preloader2::CountryToLang("de") },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        RawServer server(c.fault, "DE\n", 15);
        Launch l(server.url());
        l.runUntil(200);
        // Real time for the answer to come through the worker while the virtual clock waits.
        ASSERT_TRUE(l.t->rt().waitFor([&] { return l.launcher->GotCountry; }, 15000));
        l.runUntil(3100);
        EXPECT_GE(l.shownAt, 3000);
        EXPECT_LE(l.shownAt, 3010);
        EXPECT_EQ(l.t->rt().files().readText(platform::Area::Storage, G::CountryFileName), c.stored);
    }
}

TEST(NetworkFault, ResetLookupIsRepeatedOnceAfterAMinute)
{
    RawServer server(ServerFault::Reset, "");
    Launch l(server.url());
    l.runUntil(200);
    ASSERT_TRUE(l.t->rt().waitFor([&] { return l.launcher->GotCountry; }, 30000));
    l.runUntil(60300);
    ASSERT_TRUE(l.t->rt().waitFor([&] { return server.connections() >= 2; }, 30000));
    l.t->rt().waitFor([] { return false; }, 300);
    l.runUntil(200000);
    l.t->rt().waitFor([] { return false; }, 300);
    EXPECT_EQ(server.connections(), 2);
    EXPECT_TRUE(l.shown());
}
