/*
 * Checks sound groups against a manager that only keeps time, on a virtual clock, so loads, plays
 * and ends fall on exact milliseconds. Tests script a file's load delay with its length or its
 * failure, request it through a group, and step the runtime with advance(). Results are then read
 * from the group's flags and completions and from the manager's record of requests, plays and
 * heard time. The manager is shared between the test and the runtime's services, so what a group
 * was asked to do moves on only as that runtime advances.
 */
#include "platform/Runtime.h"
#include "platform/sound/SilentSoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::SilentSoundManager;
using platform::SoundGroup;

class SilentSoundManagerTest : public testing::Test {
protected:
    SilentSoundManagerTest()
        : m_sound(std::make_shared<SilentSoundManager>())
        , m_runtime(services(m_sound))
    {
    }

    // Static, so it can run while the fixture's members are still being built, and so a test can
    // make a second runtime around its own manager.
    static platform::Services services(std::shared_ptr<SilentSoundManager> sound)
    {
        platform::Services s;
        s.clock = std::make_shared<platform::VirtualClock>();
        s.files = std::make_shared<platform::Files>(testing::TempDir(), testing::TempDir());
        s.sound = std::move(sound);
        return s;
    }

    SoundGroup& music() { return m_sound->group("music"); }
    void advance(double ms) { m_runtime.advance(ms); }

    // Loads a file under a name and waits until it is ready.
    void loadNow(std::string const& path, std::string const& name, double lengthMs)
    {
        // With a load delay of 0 a single advance(0) below finishes the load. That step is still
        // needed: a load never answers inside load() itself.
        m_sound->addSound(path, 0, lengthMs);
        music().load(path, name);
        advance(0);
        ASSERT_TRUE(music().latestSoundLoaded());
    }

    // Must stay declared above m_runtime. Members are built in declaration order, and the
    // runtime's services are made from a copy of this pointer.
    std::shared_ptr<SilentSoundManager> m_sound;
    platform::Runtime m_runtime;
};

// finishesAt counts milliseconds from the request; loaded and error are the flags expected from
// that moment on, both being false before it.
struct LoadCase {
    char const* what;
    std::function<void(SilentSoundManager&)> setup;
    double finishesAt;
    bool loaded;
    bool error;
};

TEST_F(SilentSoundManagerTest, LoadFlagsChangeExactlyWhenTheLoadFinishes)
{
    std::vector<LoadCase> const cases {
        { "a known file", [](SilentSoundManager& s) { s.addSound("assets/a.ogg", 300, 1000); }, 300, true, false },
        { "a failing file", [](SilentSoundManager& s) { s.addFailure("assets/a.ogg", 300); }, 300, false, true },
        { "an unknown file", [](SilentSoundManager& s) { s.setUnknownFileDelay(50); }, 50, false, true },
        { "an unknown file, at once", [](SilentSoundManager&) { }, 0, false, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own manager and runtime, so no scripted file, flag or elapsed time
        // carries over from the case before.
        auto sound = std::make_shared<SilentSoundManager>();
        platform::Runtime rt(services(sound));
        c.setup(*sound);
        auto& group = sound->group("music");
        group.load("assets/a.ogg", "Music0");
        EXPECT_FALSE(group.latestSoundLoaded());
        EXPECT_FALSE(group.latestSoundError());
        if (c.finishesAt > 0) {
            // Stops one millisecond short, then takes the last one: a load of 300 ms is still open
            // at 299 and answered at 300.
            rt.advance(c.finishesAt - 1);
            EXPECT_FALSE(group.latestSoundLoaded());
            EXPECT_FALSE(group.latestSoundError());
            rt.advance(1);
        } else {
            // With no delay there is no earlier moment to look at, but the flags above were still
            // false until this step.
            rt.advance(0);
        }
        EXPECT_EQ(group.latestSoundLoaded(), c.loaded);
        EXPECT_EQ(group.latestSoundError(), c.error);
    }
}

TEST_F(SilentSoundManagerTest, FlagsFollowOnlyTheNewestRequest)
{
    m_sound->addSound("assets/slow.ogg", 800, 1000);
    m_sound->addFailure("assets/broken.ogg", 100);
    m_sound->addSound("assets/fast.ogg", 100, 1000);
    m_sound->addFailure("assets/slowbroken.ogg", 800);

    // A slow success after a newer failure.
    music().load("assets/slow.ogg", "Music0");
    music().load("assets/broken.ogg", "Music1");
    // The newer request fails at 100 ms. The next step reaches 800 ms, where the older load
    // succeeds and must leave both flags alone.
    advance(100);
    EXPECT_TRUE(music().latestSoundError());
    advance(700);
    EXPECT_TRUE(music().latestSoundError());
    EXPECT_FALSE(music().latestSoundLoaded());

    // A slow failure after a newer success; the new request clears the old error at once.
    music().load("assets/slowbroken.ogg", "Music2");
    EXPECT_FALSE(music().latestSoundError());
    music().load("assets/fast.ogg", "Music3");
    advance(100);
    EXPECT_TRUE(music().latestSoundLoaded());
    // Both were requested at 800 ms, so the fast one finished at 900 and the slow failure arrives
    // now, at 1600.
    advance(700);
    EXPECT_TRUE(music().latestSoundLoaded());
    EXPECT_FALSE(music().latestSoundError());

    // The list keeps the order of asking, not of finishing, and includes the requests that failed.
    EXPECT_EQ(m_sound->loadRequests(),
        (std::vector<std::string> { "assets/slow.ogg", "assets/broken.ogg", "assets/slowbroken.ogg", "assets/fast.ogg" }));
}

TEST_F(SilentSoundManagerTest, ANameHoldsTheSoundOfItsNewestRequest)
{
    m_sound->addSound("assets/slow.ogg", 1000, 5000);
    m_sound->addSound("assets/fast.ogg", 100, 3000);
    m_sound->addFailure("assets/broken.ogg", 0);
    music().load("assets/slow.ogg", "Music0");
    music().load("assets/fast.ogg", "Music0");
    // The newer load finishes at 100 ms and the older one at 1000. The late arrival must not
    // replace the sound the name already holds.
    advance(1000);
    music().play("Music0");
    ASSERT_EQ(m_sound->plays().size(), 1u);
    EXPECT_EQ(m_sound->plays()[0].path, "assets/fast.ogg");

    // A failed reload leaves the name with the sound it had.
    music().load("assets/broken.ogg", "Music0");
    advance(0);
    ASSERT_TRUE(music().latestSoundError());
    music().play("Music0");
    ASSERT_EQ(m_sound->plays().size(), 2u);
    EXPECT_EQ(m_sound->plays()[1].path, "assets/fast.ogg");
}

TEST_F(SilentSoundManagerTest, CompletionsRunOnEveryPlayToTheEnd)
{
    loadNow("assets/a.ogg", "Music0", 1000);
    int ends = 0;
    // Plays the sound again from inside its own completion. The count stops the chain after three
    // plays.
    music().addCompletion("Music0", [&] {
        ++ends;
        if (ends < 3)
            music().play("Music0");
    });
    music().play("Music0");
    advance(999);
    EXPECT_EQ(ends, 0);
    advance(1);
    EXPECT_EQ(ends, 1);
    // One step covers two whole plays: each must start at the moment the last one ended, not at
    // the end of the step, or the third would not finish by 3000 ms.
    advance(2000);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(m_sound->playedNames(), (std::vector<std::string> { "Music0", "Music0", "Music0" }));
    EXPECT_DOUBLE_EQ(m_sound->heardMs(), 3000);
    EXPECT_EQ(m_sound->playing(), "");
}

TEST_F(SilentSoundManagerTest, EveryCallbackOfASoundRunsAndOthersDoNot)
{
    loadNow("assets/a.ogg", "Music0", 500);
    loadNow("assets/b.ogg", "Music1", 500);
    std::vector<std::string> calls;
    music().addCompletion("Music0", [&] { calls.push_back("first"); });
    music().addCompletion("Music0", [&] { calls.push_back("second"); });
    music().addCompletion("Music1", [&] { calls.push_back("other"); });
    music().play("Music0");
    advance(500);
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "second" }));
}

TEST_F(SilentSoundManagerTest, PauseKeepsThePositionAndResumeContinues)
{
    loadNow("assets/a.ogg", "Music0", 1000);
    int ends = 0;
    music().addCompletion("Music0", [&] { ++ends; });
    music().play("Music0");
    advance(400);
    music().pauseAll();
    EXPECT_TRUE(m_sound->paused());
    // Far longer than the 600 ms left of the sound, so a pause that let time run would show as an
    // end.
    advance(5000);
    EXPECT_EQ(ends, 0);
    EXPECT_DOUBLE_EQ(m_sound->heardMs(), 400);

    // Another group's resume does not touch this group's sound; a second pause changes nothing.
    m_sound->group("effects").resumeAll();
    music().pauseAll();
    advance(1000);
    EXPECT_DOUBLE_EQ(m_sound->heardMs(), 400);

    music().resumeAll();
    // 400 ms were heard before the pause, so this reaches 999 of 1000 and the next millisecond
    // ends the sound.
    advance(599);
    EXPECT_EQ(ends, 0);
    advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(m_sound->heardMs(), 1000);

    // With nothing sounding, pause and resume do nothing.
    music().pauseAll();
    music().resumeAll();
    // Long enough for a whole play, so a resume that restarted the finished sound would be
    // counted.
    advance(2000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m_sound->playedNames().size(), 1u);
}

TEST_F(SilentSoundManagerTest, APlayReplacesTheSoundingOneWithoutItsCompletion)
{
    loadNow("assets/a.ogg", "Music0", 1000);
    loadNow("assets/b.ogg", "Music1", 1000);
    std::vector<std::string> ends;
    music().addCompletion("Music0", [&] { ends.push_back("Music0"); });
    music().addCompletion("Music1", [&] { ends.push_back("Music1"); });
    music().play("Music0");
    advance(400);
    music().play("Music1");
    // Also passes the 1000 ms mark at which the replaced sound would have ended, so a leftover end
    // of it would be listed.
    advance(1000);
    EXPECT_EQ(ends, (std::vector<std::string> { "Music1" }));
    // The 400 ms heard of the replaced sound count too: 400 + 1000.
    EXPECT_DOUBLE_EQ(m_sound->heardMs(), 1400);
}

TEST_F(SilentSoundManagerTest, NamesWithoutALoadedSoundDoNotPlay)
{
    m_sound->addSound("assets/slow.ogg", 1000, 500);
    music().load("assets/slow.ogg", "Music0");
    // The load is still pending, so this play is dropped, not kept for later: nothing has played
    // once the load finishes at 1000 ms.
    music().play("Music0");
    music().play("Nothing");
    advance(1000);
    EXPECT_TRUE(m_sound->plays().empty());
    music().play("Music0");
    EXPECT_EQ(m_sound->playing(), "Music0");
}

TEST_F(SilentSoundManagerTest, AGroupNameAlwaysYieldsTheSameGroup)
{
    // Compares addresses. The fixture's music() looks the group up on each call, so its flags and
    // completions would be lost between calls if a lookup made a new group.
    EXPECT_EQ(&m_sound->group("music"), &m_sound->group("music"));
    EXPECT_NE(&m_sound->group("music"), &m_sound->group("effects"));
}

}
