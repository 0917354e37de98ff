/*
 * Runs the launcher on virtual time against a scripted HTTP client and a module source whose delay
 * each test chooses, and checks when the module takes over from the splash. LaunchRun builds the
 * whole scene in its constructor, runUntil steps the clock and notes what has appeared, and the
 * tests then compare those notes and the global state. Test times start 50 ms after set-up, so the
 * clock itself reads 50 ms more.
 */
#include "launcher/Preloader2.h"
#include "platform/Clip.h"
#include "state/GlobalVarContainer.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <set>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

// Answers requests when the test says so.
class ScriptedHttp final : public platform::HttpClient {
public:
    void get(std::string const& url, Completion done) override
    {
        urls.push_back(url);
        pending.push_back(std::move(done));
    }
    void answer(std::optional<std::string> body)
    {
        ASSERT_FALSE(pending.empty());
        // The completion leaves the queue before it runs, so a callback that sends a new request
        // can add to the queue without disturbing this one.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(std::move(body));
    }
    std::vector<std::string> urls;
    std::vector<Completion> pending;
};

// Stands for a module reported missing at once, an answer that is not sent, or a module not shown
// yet. It is matched exactly, so -30 is still a real time: that answer comes at 20 ms on the
// clock.
constexpr double Never = -1;

// The callbacks capture this, so a run must stay where it was constructed.
struct LaunchRun {
    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<ScriptedHttp> http;
    std::shared_ptr<Preloader2> launcher;
    std::vector<platform::Timer> timers;
    double shownAt = Never;
    bool animationSeen = false;

    // Times are from the start of the module load, as the launcher measures them.
    LaunchRun(bool countryFile, double moduleAt, std::optional<std::string> answer, double answerAt)
    {
        G::ResetForTests();
        http = std::make_shared<ScriptedHttp>();
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, platform::Device {},
            [this](platform::Services& s) { s.http = http; });
        t->loadArt();
        if (countryFile)
            t->rt().files().writeText(G::CountryFileName, "us|en,es");
        auto source = [this, moduleAt](Preloader2::ModuleDone done) {
            if (moduleAt == Never) {
                done(std::nullopt);
                return;
            }
            timers.push_back(t->rt().setTimeout(moduleAt, [done] {
                done(platform::ModuleContent { 60, std::make_shared<platform::Container>() });
            }));
        };
        launcher = Preloader2::Create(source);
        t->stage().addChild(launcher);
        t->resize(1280, 800);
        if (answerAt != Never)
            timers.push_back(t->rt().setTimeout(50 + answerAt, [this, answer] { http->answer(answer); }));
    }

    void runUntil(double ms)
    {
        // The target is absolute, so a second call goes on from where the first stopped. Steps of
        // 10 ms can make shownAt up to 10 ms late, which is the tolerance the tests allow.
        while (t->rt().now() < 50 + ms) {
            t->advance(10);
            auto animation = launcher->splashScreen ? launcher->splashScreen->timelineChild("Animation") : nullptr;
            if (animation && animation->visible())
                animationSeen = true;
            if (shownAt == Never && launcher->loader && launcher->loader->parent() == launcher.get())
                shownAt = t->rt().now() - 50;
        }
    }
};

}

TEST(LauncherTiming, ShowsTheModuleAfterItsMinimumAndCountryWaits)
{
    struct Case {
        char const* what;
        bool countryFile;
        double moduleAt;
        std::optional<std::string> answer;
        double answerAt;
        double shownAt;
        bool animation;
    };
    // The expected time is the latest of 3000 ms, the module and the country result, with the
    // country wait ending at 20000. A module at 1000 and an answer at 8000 give 8000. A failed
    // request ends the wait as an answer does. The animation is expected only where the module is
    // ready while the country is still open.
    std::vector<Case> cases = {
        { "file, module at 1 s", true, 1000, {}, Never, 3000, false },
        { "file, module at 5 s", true, 5000, {}, Never, 5000, false },
        { "answer 0.5 s, module 1 s", false, 1000, "us", 500, 3000, false },
        { "module 1 s, answer 2 s", false, 1000, "us", 2000, 3000, true },
        { "module 1 s, answer 8 s", false, 1000, "us", 8000, 8000, true },
        { "no answer", false, 1000, {}, Never, 20000, true },
        { "no network, fails at 0.3 s", false, 1000, std::nullopt, 300, 3000, false },
        { "attempt ends in the first 50 ms", false, 1000, "de", -30, 3000, false },
    };
    for (auto& c : cases) {
        LaunchRun run(c.countryFile, c.moduleAt, c.answer, c.answerAt);
        run.runUntil(25000);
        EXPECT_NEAR(run.shownAt, c.shownAt, 10) << c.what;
        EXPECT_EQ(run.animationSeen, c.animation) << c.what;
        EXPECT_EQ(run.http->urls.empty(), c.countryFile) << c.what;
        EXPECT_TRUE(run.launcher->Finished) << c.what;
        EXPECT_FALSE(run.launcher->splashScreen->parent()) << c.what;
    }
}

TEST(LauncherTiming, ALateAnswerStillStoresTheCountry)
{
    LaunchRun run(false, 1000, "fr", 25000);
    run.runUntil(26000);
    EXPECT_NEAR(run.shownAt, 20000, 10);
    EXPECT_EQ(G::Country, "fr");
    EXPECT_EQ(run.t->rt().files().readText(platform::Area::Storage, G::CountryFileName).value(), "fr|fr");
}

TEST(LauncherTiming, AFailedAttemptIsRetriedOnceAfterAMinute)
{
    LaunchRun run(false, 1000, std::nullopt, 300);
    // The failure at 300 ms puts the retry at 60300, so the checks stand 10 ms on each side of it.
    run.runUntil(60000 + 300 - 10);
    EXPECT_EQ(run.http->urls.size(), 1u);
    run.runUntil(60000 + 300 + 10);
    ASSERT_EQ(run.http->urls.size(), 2u);
    EXPECT_EQ(run.http->urls[1], G::MainDomain + "/NewGeo/country.php");
    run.http->answer(std::nullopt);
    run.runUntil(200000);
    EXPECT_EQ(run.http->urls.size(), 2u);
}

TEST(LauncherTiming, AMissingModuleLeavesTheSplash)
{
    // With a saved country only the module is missing, and 30 s is well past the 20 s limit of the
    // country wait.
    LaunchRun run(true, Never, {}, Never);
    run.runUntil(30000);
    EXPECT_EQ(run.shownAt, Never);
    EXPECT_FALSE(run.launcher->Finished);
    EXPECT_EQ(run.launcher->splashScreen->parent(), run.launcher.get());
}

TEST(LauncherTiming, TheWaitingDotsMoveWhileTheCountryIsAwaited)
{
    LaunchRun run(false, 1000, {}, Never);
    run.runUntil(1100);
    auto animation = std::dynamic_pointer_cast<platform::Clip>(run.launcher->splashScreen->timelineChild("Animation"));
    ASSERT_TRUE(animation && animation->visible());
    EXPECT_TRUE(animation->isPlaying());
    // Every frame tick shows the next frame, round the 60 frames again and again.
    std::set<int> frames;
    // 130 ticks are more than two rounds of 60, so the set reaches the full count only if no frame
    // is skipped.
    for (int i = 0; i < 130; ++i) {
        run.t->rt().frameTick();
        frames.insert(animation->currentFrame());
    }
    EXPECT_EQ(frames.size(), static_cast<size_t>(animation->totalFrames()));
    auto dot = animation->timelineChild("Dot1");
    ASSERT_TRUE(dot);
    double before = dot->scaleX();
    for (int i = 0; i < 10; ++i)
        run.t->rt().frameTick();
    EXPECT_NE(dot->scaleX(), before);
}

TEST(LauncherTiming, SplashCoversTheStageWithoutBarsOrStretching)
{
    LaunchRun run(true, 1000, {}, Never);
    // Scaled to a height of 800, a 16:9 picture is about 1422 wide, so about 71 hang over on each
    // side.
    auto const& s = *run.launcher->splashScreen;
    EXPECT_DOUBLE_EQ(s.scaleX(), s.scaleY());
    auto const b = s.boundsInParent();
    EXPECT_LE(b.x, 0.01);
    EXPECT_LE(b.y, 0.01);
    EXPECT_GE(b.right(), 1280 - 0.01);
    EXPECT_GE(b.bottom(), 800 - 0.01);
    // A 16:9 picture on a 16:10 stage loses a little at the sides and keeps its middle.
    EXPECT_NEAR(b.x + b.width / 2, 640, 0.01);
}
