/*
 * Drives ClassMusic without the main screen, on virtual time and with a silent sound manager whose
 * files load, fail or hang as declared. A test calls prepare, declares its tracks on install, then
 * calls begin; after that it moves the clock and compares the open and close events, the load
 * requests and the playback with exact times. Most expectations follow from a poll every 200 ms
 * that fills one slot at a time. The globals and the random generator are shared state, so they
 * are reset round each case.
 */
#include "MusicInstall.h"

#include "music/ClassMusic.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace talvani;
using music_tests::MusicInstall;
using music_tests::TrackNames;
using G = GlobalVarContainer;

namespace {

// Longer in ms than any run here, so such a file does not finish loading within a test.
constexpr double Never = 1e9;

class MusicAlone : public ::testing::Test {
protected:
    // Builds the install dir; tracks are declared on `install` before `begin`.
    void prepare(std::vector<std::string> const& files, MusicInstall::Assets assets = MusicInstall::Assets::Present)
    {
        G::ResetForTests();
        Random::RandomByNow(seed);
        // Keeps the generator from re-seeding itself from the clock on its first number.
        Random::DidSeed = true;
        opens.clear();
        closes.clear();
        install = std::make_unique<MusicInstall>(files, assets);
        auto& stage = install->t->stage();
        m_events.push_back(stage.subscribe(CustomEvent::OPEN_MUSIC_LOAD, [this] { opens.push_back(elapsed()); }));
        m_events.push_back(stage.subscribe(CustomEvent::CLOSE_MUSIC_LOAD, [this] { closes.push_back(elapsed()); }));
    }
    void begin(int tracks = 5)
    {
        music = std::make_shared<ClassMusic>(tracks);
        // It is on the stage before InitSounds, so the first check finds it there and the attempt
        // opens at 0 ms instead of at a later 100 ms step. Setting t0 here makes the tests' times
        // count from that call.
        install->t->stage().addChild(music);
        t0 = install->t->rt().now();
        music->InitSounds();
    }
    void TearDown() override
    {
        // Looped cases call this themselves and the framework calls it once more, so each step
        // must bear repeating. Subscriptions and music go before the runtime whose stage they use.
        m_events.clear();
        music.reset();
        install.reset();
        G::ResetForTests();
        Random::ResetForTests();
    }
    double elapsed() const { return install->t->rt().now() - t0; }
    // Takes an absolute time since t0, so calls must come in rising order.
    void advanceTo(double sinceStart) { install->t->advance(t0 + sinceStart - install->t->rt().now()); }
    platform::SilentSoundManager& sound() { return *install->sound; }
    std::vector<std::string> requests() const { return install->sound->loadRequests(); }

    int seed = 7;
    std::unique_ptr<MusicInstall> install;
    std::shared_ptr<ClassMusic> music;
    double t0 = 0;
    std::vector<double> opens;
    std::vector<double> closes;

private:
    std::vector<platform::Subscription> m_events;
};

}

TEST_F(MusicAlone, StartUpWaitsForTheStageInStepsOf100Ms)
{
    prepare(TrackNames(5));
    for (auto const& name : TrackNames(5))
        install->track(name, 50, 60000);
    music = std::make_shared<ClassMusic>(5);
    t0 = install->t->rt().now();
    music->InitSounds();
    advanceTo(250);
    EXPECT_FALSE(music->HasGroup());
    EXPECT_TRUE(opens.empty());
    EXPECT_FALSE(G::LoadedSounds);
    // Joining at 250 ms falls between two checks; the one at 300 is the first to find the stage.
    install->t->stage().addChild(music);
    advanceTo(299);
    EXPECT_TRUE(opens.empty());
    advanceTo(300);
    ASSERT_EQ(opens, std::vector<double>({ 300 }));
    EXPECT_TRUE(music->HasGroup());
    EXPECT_TRUE(G::LoadedSounds);
    EXPECT_DOUBLE_EQ(sound().masterVolume(), 0.1);
    EXPECT_EQ(music->MusicFilesInit, TrackNames(5));
}

TEST_F(MusicAlone, QuickFilesFillOneSlotPerPollThenPlayAndCloseAfter100Ms)
{
    prepare(TrackNames(10));
    for (auto const& name : TrackNames(10))
        install->track(name, 100, 60000);
    begin();
    ASSERT_EQ(opens, std::vector<double>({ 0 }));
    // Slot 0 is asked for at 200 ms, done at 300 and counted by the poll at 400, which also asks
    // for slot 1. The fifth slot fills at 1200, where playback starts, and the close event follows
    // at 1300.
    std::vector<std::pair<double, double>> counts;
    double last = -1;
    for (double at = 0; at <= 1400; at += 50) {
        advanceTo(at);
        if (G::MusicNumberOfLoaded != last) {
            last = G::MusicNumberOfLoaded;
            counts.emplace_back(at, last);
        }
        if (at < 1200) {
            EXPECT_TRUE(sound().playing().empty()) << at;
        }
    }
    std::vector<std::pair<double, double>> expected = { { 0, 0 }, { 400, 1 }, { 600, 2 }, { 800, 3 }, { 1000, 4 }, { 1200, 5 } };
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(closes, std::vector<double>({ 1300 }));
    EXPECT_EQ(sound().playing(), "Music0");
    EXPECT_EQ(G::MusicMaxNumOfTracks, 5);
    EXPECT_FALSE(G::MusicReloadFew);
    // Five slots, five different files of the ten.
    auto asked = requests();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), 5u);
}

TEST_F(MusicAlone, TheDrawChangesWithTheSeed)
{
    std::set<std::vector<std::string>> draws;
    for (int s : { 1, 2, 3 }) {
        seed = s;
        prepare(TrackNames(10));
        for (auto const& name : TrackNames(10))
            install->track(name, 0, 60000);
        begin();
        advanceTo(1300);
        // The order of the requests counts too, so the same five files in another order are a
        // different draw.
        draws.insert(requests());
        TearDown();
    }
    EXPECT_EQ(draws.size(), 3u);
}

TEST_F(MusicAlone, ThreeFilesFillThreeSlotsThenTwoDifferentOnesFromTheRefilledPool)
{
    for (int s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        seed = s;
        prepare(TrackNames(3));
        for (auto const& name : TrackNames(3))
            install->track(name, 0, 60000);
        begin();
        advanceTo(1300);
        auto asked = requests();
        ASSERT_EQ(asked.size(), 5u);
        // The pool of three is used up after slot 2 and filled again, so slots 3 and 4 may repeat
        // earlier files but not each other.
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.begin() + 3).size(), 3u);
        EXPECT_NE(asked[3], asked[4]);
        EXPECT_EQ(closes, std::vector<double>({ 1300 }));
        TearDown();
    }
}

TEST_F(MusicAlone, LoadTimeAroundTheSixthPoll)
{
    struct Case {
        double loadMs;
        double countAt1200;
        double countAt1400;
        size_t requestsAt1400;
    };
    // Slot 0 is asked for at 200 ms and looked at by the polls at 400 to 1200 ms; the poll at
    // 1400 ms drops it even though a 1.1 s file has finished by then.
    for (Case c : { Case { 900, 1, 1, 2 }, Case { 1100, 0, 0, 2 }, Case { 1000, 1, 1, 2 } }) {
        SCOPED_TRACE(c.loadMs);
        prepare(TrackNames(10));
        for (auto const& name : TrackNames(10))
            install->track(name, c.loadMs, 60000);
        begin();
        advanceTo(1200);
        EXPECT_EQ(G::MusicNumberOfLoaded, c.countAt1200);
        advanceTo(1400);
        EXPECT_EQ(G::MusicNumberOfLoaded, c.countAt1400);
        auto asked = requests();
        // There are two requests in each case, for different reasons: with 900 and 1000 ms slot 0
        // was filled at 1200 and slot 1 was asked for; with 1100 ms slot 0 was dropped and asked
        // for again.
        EXPECT_EQ(asked.size(), c.requestsAt1400);
        if (asked.size() == 2) {
            EXPECT_NE(asked[0], asked[1]);
        }
        TearDown();
    }
}

TEST_F(MusicAlone, FilesThatNeverFinishEndTheAttemptAtThe63rdPoll)
{
    prepare(TrackNames(12));
    for (auto const& name : TrackNames(12))
        install->track(name, Never, 60000);
    begin();
    advanceTo(12400);
    EXPECT_TRUE(closes.empty());
    advanceTo(12600);
    EXPECT_EQ(closes, std::vector<double>({ 12600 }));
    // A file is asked for, waited on for five polls and dropped on the sixth, so requests fall on
    // polls 1, 7, 13 and so on up to 61. Ten files give 50 waiting polls and the eleventh adds one
    // at poll 62, which makes 51; the next poll closes.
    EXPECT_EQ(requests().size(), 11u);
    EXPECT_EQ(music->MusicLoadingGlobalRetry, 51);
    advanceTo(30000);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(requests().size(), 11u);
    EXPECT_TRUE(sound().plays().empty());
    EXPECT_EQ(G::MusicNumberOfLoaded, 0);
    // Unlike a successful load, a failed attempt leaves the reload flag set.
    EXPECT_TRUE(G::MusicReloadFew);
}

TEST_F(MusicAlone, SlotsFilledBeforeTheGiveUpStaySilent)
{
    // One good file among ten that never finish: whatever the order, the ten waits and the one
    // fill pass the limit within the first cycle of the pool, with one slot filled.
    auto names = TrackNames(11);
    prepare(names);
    install->track(names[0], 0, 60000);
    for (size_t i = 1; i < names.size(); ++i)
        install->track(names[i], Never, 60000);
    // No count can be -1, so a handler that did not run would show.
    double countAtClose = -1;
    auto onClose = install->t->stage().subscribe(CustomEvent::CLOSE_MUSIC_LOAD, [&] { countAtClose = G::MusicNumberOfLoaded; });
    begin();
    advanceTo(60000);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(countAtClose, 1);
    EXPECT_EQ(G::MusicNumberOfLoaded, 1);
    EXPECT_TRUE(sound().plays().empty());
}

TEST_F(MusicAlone, ImmediateFailuresEndOnceEveryFileOfTheFolderHasFailed)
{
    struct Case {
        char const* what;
        int failing;
        double failMs;
        double closeAt;
        size_t requests;
        double waitingPolls;
    };
    // A failed file is passed over at the next poll. With failures after 300 ms, requests go out
    // at 200, 600 and 1000, the polls at 400, 800 and 1200 wait, and the one at 1400 finds all
    // three failed.
    Case cases[] = {
        { "empty folder", 0, 0, 200, 0, 0 },
        { "three files failing at once", 3, 0, 800, 3, 0 },
        { "three files failing after 300 ms", 3, 300, 1400, 3, 3 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(TrackNames(c.failing));
        for (auto const& name : TrackNames(c.failing))
            install->failing(name, c.failMs);
        begin();
        advanceTo(30000);
        EXPECT_EQ(opens, std::vector<double>({ 0 }));
        EXPECT_EQ(closes, std::vector<double>({ c.closeAt }));
        EXPECT_EQ(requests().size(), c.requests);
        EXPECT_TRUE(sound().plays().empty());
        EXPECT_EQ(music->MusicLoadingGlobalRetry, c.waitingPolls);
        TearDown();
    }
}

TEST_F(MusicAlone, OneGoodFileAmongFailuresFillsEverySlot)
{
    prepare({ "bad1.ogg", "bad2.ogg", "bad3.ogg", "good.ogg" });
    for (auto const* bad : { "bad1.ogg", "bad2.ogg", "bad3.ogg" })
        install->failing(bad, 0);
    install->track("good.ogg", 0, 60000);
    begin();
    advanceTo(30000);
    // A failure does not use up a slot, and one file may fill several, so all five hold good.ogg.
    EXPECT_EQ(G::MusicNumberOfLoaded, 5);
    EXPECT_EQ(closes.size(), 1u);
    ASSERT_FALSE(sound().plays().empty());
    EXPECT_EQ(sound().plays()[0].path, "assets/good.ogg");
}

TEST_F(MusicAlone, WithoutAnAssetsFolderNothingStarts)
{
    prepare({}, MusicInstall::Assets::Missing);
    begin();
    advanceTo(5000);
    EXPECT_TRUE(opens.empty());
    EXPECT_FALSE(G::LoadedSounds);
    // The group exists, yet no open event comes. A folder that is present but empty does open, and
    // closes at 200 ms.
    EXPECT_TRUE(music->HasGroup());
    EXPECT_TRUE(requests().empty());
}

TEST_F(MusicAlone, NothingLoadsWhileMutedOrWhenTheTracksAreFresh)
{
    struct Case {
        bool mute;
        bool reloadFew;
    };
    // Each case has just one reason not to load: the first is muted with stale tracks, the second
    // unmuted with fresh ones. The flags are set after prepare, which resets the globals, and
    // before InitSounds.
    for (Case c : { Case { true, true }, Case { false, false } }) {
        prepare(TrackNames(5));
        G::MuteMusicForce = c.mute;
        G::MusicReloadFew = c.reloadFew;
        begin();
        advanceTo(5000);
        EXPECT_TRUE(opens.empty());
        EXPECT_TRUE(requests().empty());
        // The volume is set whether or not the attempt starts.
        EXPECT_DOUBLE_EQ(sound().masterVolume(), 0.1);
        TearDown();
    }
}

TEST_F(MusicAlone, MuteDuringLoadingStartsPlaybackPausedAndResumeStartsTrackZero)
{
    prepare(TrackNames(5));
    for (auto const& name : TrackNames(5))
        install->track(name, 100, 10000);
    begin();
    advanceTo(700);
    // Two slots are filled by now. Muting does not stop the loading: playback still starts at
    // 1200, but paused.
    G::MuteMusicForce = true;
    advanceTo(1200);
    EXPECT_EQ(sound().playing(), "Music0");
    EXPECT_TRUE(sound().paused());
    EXPECT_FALSE(G::MusicReloadFew);
    advanceTo(5000);
    EXPECT_EQ(sound().heardMs(), 0);
    // The mute flag is still set here and ResumeAll plays all the same, so a caller has to look at
    // the flag itself.
    music->ResumeAll();
    advanceTo(7000);
    EXPECT_EQ(sound().heardMs(), 2000);
    EXPECT_EQ(sound().playedNames(), std::vector<std::string>({ "Music0" }));
}

TEST_F(MusicAlone, PlaylistLoopsInSlotOrderAndTheWrapAsksForNewTracksWithoutLoading)
{
    struct Case {
        int tracks;
        std::vector<std::string> order;
        bool reloadFewAfterWrap;
    };
    // A single track repeats without asking for new ones; with two or more the flag goes up on the
    // return to Music0.
    Case cases[] = {
        { 1, { "Music0", "Music0", "Music0" }, false },
        { 2, { "Music0", "Music1", "Music0", "Music1", "Music0" }, true },
        { 5, { "Music0", "Music1", "Music2", "Music3", "Music4", "Music0", "Music1", "Music2", "Music3", "Music4", "Music0" }, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tracks);
        prepare(TrackNames(5));
        for (auto const& name : TrackNames(5))
            install->track(name, 0, 1000);
        begin(c.tracks);
        // The first request is at 200 ms and each slot takes one more poll, so one track plays
        // from 400 and five from 1200.
        double playStart = 200.0 * (c.tracks + 1);
        advanceTo(playStart);
        ASSERT_EQ(sound().playing(), "Music0");
        // Just before the first wrap.
        advanceTo(playStart + 1000.0 * c.tracks - 1);
        EXPECT_FALSE(G::MusicReloadFew);
        // One ms after the last listed entry begins: with five tracks, ten have played to the end
        // and the eleventh entry has just started.
        advanceTo(playStart + 1000.0 * static_cast<double>(c.order.size() - 1) + 1);
        EXPECT_EQ(sound().playedNames(), c.order);
        EXPECT_EQ(G::MusicReloadFew, c.reloadFewAfterWrap);
        EXPECT_EQ(requests().size(), static_cast<size_t>(c.tracks));
        EXPECT_EQ(opens.size(), 1u);
        EXPECT_EQ(closes.size(), 1u);
        TearDown();
    }
}
