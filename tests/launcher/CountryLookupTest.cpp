/*
 * Runs the launcher's country lookup over real HTTP against a server on loopback and checks what
 * ends up in the country and language files. An accepted answer is trimmed, put in lower case and
 * stored with its languages as country|languages, after the saved language has been deleted; a
 * rejected one leaves the files alone and is asked again about a minute later. Each test sets the
 * server's answer and any existing files first, then starts the launcher, then lets the loop run
 * until the attempt has ended. Retry delays are passed with advance, while waitFor gives the
 * network real time to answer.
 */
#include "launcher/Preloader2.h"
#include "platform/net/CurlHttpClient.h"
#include "state/GlobalVarContainer.h"
#include "support/TestRuntime.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

// A country server on loopback that answers what the test sets.
class CountryServer {
public:
    CountryServer()
    {
        m_server.Get("/NewGeo/country.php", [this](httplib::Request const&, httplib::Response& res) {
            // Counted before the answer is sent, so a higher count does not yet mean that the
            // launcher has received anything.
            ++requests;
            // The handler runs on the server's own thread while the test may be changing the
            // answer.
            std::lock_guard lock(m_mutex);
            if (m_status != 200) {
                res.status = m_status;
                return;
            }
            res.set_content(m_body, "text/plain");
        });
        // Binding before the thread starts makes the port known at once, and letting the system
        // choose it avoids clashes between parallel runs.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the server is really listening, so that neither a request nor the stop in
        // the destructor can come too early.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CountryServer()
    {
        // The thread sits in listen_after_bind until the server is stopped, so joining first would
        // hang.
        m_server.stop();
        m_thread.join();
    }
    void answer(std::string body, int status = 200)
    {
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
        m_status = status;
    }
    std::string domain() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::atomic<int> requests { 0 };

private:
    httplib::Server m_server;
    std::mutex m_mutex;
    std::string m_body;
    int m_status = 200;
    int m_port = 0;
    std::thread m_thread;
};

struct Lookup {
    std::unique_ptr<testing_support::TestRuntime> t;
    // Declared after the runtime, so this reference is released before the runtime is destroyed.
    std::shared_ptr<Preloader2> launcher;

    explicit Lookup(CountryServer& server)
    {
        // The reset comes first because the domain set further down is part of the same shared
        // state.
        G::ResetForTests();
        // The runtime gets the real curl client, since the answers have to come over the loopback
        // connection.
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, platform::Device {},
            [](platform::Services& s) { s.http = std::make_shared<platform::CurlHttpClient>(); });
        t->loadArt();
        G::MainDomain = server.domain();
        launcher = Preloader2::Create([](Preloader2::ModuleDone) { });
    }
    // Kept apart from the constructor so that a test can write its files before the launcher looks
    // for them.
    void start()
    {
        t->stage().addChild(launcher);
        t->resize(1280, 800);
    }
    std::optional<std::string> file(std::string const& name) { return t->rt().files().readText(platform::Area::Storage, name); }
    // Runs the loop until the current attempt has ended.
    bool settle(int requestsBefore, CountryServer& server)
    {
        // The second wait has a condition that is never true. It runs the loop for another 50 ms
        // so that work following the answer can finish, and its expected result is false.
        return t->rt().waitFor([&] { return server.requests > requestsBefore && launcher->GotCountry; }, 30000)
            && t->rt().waitFor([] { return false; }, 50) == false;
    }
};

}

TEST(CountryLookup, AcceptedAnswersAreStoredWithTheirLanguages)
{
    CountryServer server;
    struct Case {
        std::string answer;
        std::string country;
        std::string file;
    };
    std::vector<Case> cases = {
        { "US", "us", "us|en,es" },
        { "de", "de", "de|de" },
        { "in", "in", "in|hi,en,bn,gu,ks,ml,mr,or,pa,ta,te,ur,kn,as,sa,sd" },
        { "XX", "xx", "xx|" },
        { "", "", "|" },
        // A server's trailing line end is not part of the country.
        { "il\n", "il", "il|iw,en,ar,ru" },
        { "  fr \r\n", "fr", "fr|fr" },
    };
    for (auto& c : cases) {
        server.answer(c.answer);
        Lookup l(server);
        // A language is saved beforehand so that its removal can be seen.
        l.t->rt().files().writeText(G::LanguageFileName, "fr,Droid Sans Fallback,true");
        // The server is shared by all cases and its count goes on rising, so requests are measured
        // from here.
        int before = server.requests;
        l.start();
        l.settle(before, server);
        EXPECT_EQ(G::Country, c.country) << "answer \"" << c.answer << "\"";
        EXPECT_EQ(l.file(G::CountryFileName).value_or("<none>"), c.file) << "answer \"" << c.answer << "\"";
        EXPECT_FALSE(l.file(G::LanguageFileName)) << "the saved language goes with a new country";
        // An accepted answer is never retried.
        l.t->advance(70000);
        // Gives an unwanted retry real time to reach the server before the count is checked.
        l.t->rt().waitFor([] { return false; }, 100);
        EXPECT_EQ(server.requests, before + 1);
    }
    EXPECT_EQ(Preloader2::CountryToLang("in").size(), std::string("hi,en,bn,gu,ks,ml,mr,or,pa,ta,te,ur,kn,as,sa,sd").size());
}

TEST(CountryLookup, TheSavedLanguageIsGoneBeforeTheCountryIsStored)
{
    // A country file that cannot be written stands for a run killed between the two steps.
    CountryServer server;
    server.answer("de");
    Lookup l(server);
    l.t->rt().files().writeText(G::LanguageFileName, "fr,Droid Sans Fallback,true");
    int before = server.requests;
    l.start();
    // The question is asked at start; the answer is taken in by the loop, after this.
    std::filesystem::create_directories(l.t->storageDir() + G::CountryFileName + "/blocked");
    l.settle(before, server);
    EXPECT_FALSE(l.file(G::CountryFileName));
    EXPECT_FALSE(l.file(G::LanguageFileName)) << "a language chosen before the new country was found";
}

TEST(CountryLookup, RejectedAnswersStoreNothingAndAreRetriedOnce)
{
    CountryServer server;
    struct Case {
        std::string answer;
        int status;
    };
    // The rejected answers are too long, contain the separator of the file or a line break inside,
    // or come with an error status even though the body is a valid code.
    std::vector<Case> cases = {
        { "error", 200 }, // five characters: an error page
        { "<html>Not found</html>", 200 },
        { "u|s", 200 }, // would corrupt the one-line file
        { "u\ns", 200 },
        { "us", 500 },
    };
    for (auto& c : cases) {
        server.answer(c.answer, c.status);
        Lookup l(server);
        l.t->rt().files().writeText(G::LanguageFileName, "fr,Droid Sans Fallback,true");
        int before = server.requests;
        l.start();
        l.settle(before, server);
        EXPECT_FALSE(l.file(G::CountryFileName)) << c.answer;
        // Without a new country there is no reason to drop the saved language.
        EXPECT_TRUE(l.file(G::LanguageFileName)) << c.answer;
        EXPECT_EQ(G::Country, "") << c.answer;
        // 59 seconds pass without a second request, and the 2 seconds added below bring the total
        // to 61, so the retry must fall between the two.
        l.t->advance(59000);
        l.t->rt().waitFor([] { return false; }, 100);
        EXPECT_EQ(server.requests, before + 1) << c.answer;
        // The server now gives a good answer, so the retry also shows that a rejected attempt does
        // not block a later one.
        server.answer("us");
        l.t->advance(2000);
        EXPECT_TRUE(l.t->rt().waitFor([&] { return l.file(G::CountryFileName).has_value(); }, 30000)) << c.answer;
        EXPECT_EQ(server.requests, before + 2) << c.answer;
        EXPECT_EQ(l.file(G::CountryFileName).value_or(""), "us|en,es");
        server.answer(c.answer, c.status);
    }
}

TEST(CountryLookup, AnExistingCountryFileMeansNoRequest)
{
    CountryServer server;
    server.answer("us");
    Lookup l(server);
    l.t->rt().files().writeText(G::CountryFileName, "de|de");
    l.t->rt().files().writeText(G::LanguageFileName, "de");
    l.start();
    l.t->advance(100);
    // Allows real time for a request that should not come, so that the zero below means something.
    l.t->rt().waitFor([] { return false; }, 200);
    EXPECT_EQ(server.requests, 0);
    // The flag is also set when the country comes from the file, without a request.
    EXPECT_TRUE(l.launcher->GotCountry);
    // The saved language survives here, unlike after a newly found country.
    EXPECT_EQ(l.file(G::LanguageFileName).value(), "de");
}
