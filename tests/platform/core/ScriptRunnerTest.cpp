#include "platform/Bitmap.h"
#include "platform/host/ScriptRunner.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

ScriptAction touch(double at, ScriptAction::Kind kind, double x)
{
    ScriptAction a;
    a.at = at;
    a.kind = kind;
    a.x = x;
    a.y = 50;
    return a;
}

ScriptAction shot(double at)
{
    ScriptAction a;
    a.at = at;
    a.kind = ScriptAction::Kind::Screenshot;
    a.file = "x.png";
    return a;
}

// The program's loop on virtual time: each turn costs `turnMs`; a screenshot stalls the loop
// for `stallMs`. Records what reached the app, with the clock time it happened at.
class ScriptLoop {
public:
    ScriptLoop(std::vector<ScriptAction> script, double stallMs)
    {
        auto pad = std::make_shared<Shape>();
        pad->graphics().fillRect({ 0, 0, 1000, 100 }, 0xFF0000);
        t.stage().addChild(pad);
        subs.push_back(pad->onPress.subscribe([this](TouchEvent const& e) { touched("press", e.stageX); }));
        subs.push_back(pad->onRelease.subscribe([this](TouchEvent const& e) { touched("release", e.stageX); }));
        subs.push_back(t.rt().onEnterFrame().subscribe([this] { note("frame"); }));
        runner = std::make_unique<ScriptRunner>(std::move(script), [this, stallMs](std::string const&) {
            note("screenshot");
            t.clock().set(t.clock().now() + stallMs);
        });
        runner->start(t.rt());
    }

    // Runs turns until the script ends or `untilMs` passes.
    void run(double turnMs, double untilMs = 60000)
    {
        while (!runner->finished() && t.clock().now() < untilMs) {
            t.rt().turn();
            bool quit = runner->step() == ScriptRunner::Step::Quit;
            // A move only sets the pointer.
            if (t.stage().mouseX() != lastX)
                touched("move", t.stage().mouseX());
            if (quit) {
                note("quit");
                return;
            }
            t.clock().set(t.clock().now() + turnMs);
        }
    }

    void touched(std::string what, double x)
    {
        lastX = x;
        note(std::move(what));
    }
    void note(std::string what) { events.push_back({ std::move(what), t.clock().now() }); }

    std::vector<double> timesOf(std::string const& what) const
    {
        std::vector<double> out;
        for (auto const& e : events) {
            if (e.what == what)
                out.push_back(e.at);
        }
        return out;
    }

    struct Event {
        std::string what;
        double at;
    };
    testing_support::TestRuntime t;
    std::vector<Subscription> subs;
    std::vector<Event> events;
    double lastX = 0;
    std::unique_ptr<ScriptRunner> runner;
};

bool isTouch(std::string const& what)
{
    return what == "press" || what == "release" || what == "move";
}

}

// A screenshot stalled the loop past a whole drag: every step of it must still reach the app
// with a frame in between, as a finger's would.
TEST(ScriptRunner, AFrameRunsBetweenTheTouchActionsOfADragThatFellDueAtOnce)
{
    using K = ScriptAction::Kind;
    ScriptLoop loop({ shot(0), touch(10, K::Press, 100), touch(11, K::Move, 200), touch(12, K::Move, 300),
                        touch(13, K::Move, 400), touch(14, K::Release, 400) },
        3000);
    loop.run(1);

    std::vector<std::string> touches;
    std::string previous;
    for (auto const& e : loop.events) {
        if (isTouch(e.what)) {
            touches.push_back(e.what);
            EXPECT_FALSE(isTouch(previous)) << e.what << " at " << e.at << " came right after " << previous;
        }
        previous = e.what;
    }
    EXPECT_EQ(touches, (std::vector<std::string> { "press", "move", "move", "move", "release" }));
}

// The timer fell due while the screenshot stalled the loop; it runs before the next action, as
// it would have if the stall had not happened.
TEST(ScriptRunner, TimersThatFellDueDuringAStallRunBeforeTheNextAction)
{
    using K = ScriptAction::Kind;
    ScriptLoop loop({ shot(100), touch(200, K::Press, 100), touch(300, K::Release, 100) }, 3000);
    Timer timer = loop.t.rt().setTimeout(500, [&] { loop.note("timer"); });
    loop.run(1);

    std::vector<std::string> seen;
    for (auto const& e : loop.events) {
        if (e.what != "frame" && e.what != "move")
            seen.push_back(e.what);
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "screenshot", "timer", "press", "release" }));
}

// Gaps between actions are what the script wrote, however long a screenshot or a busy loop
// delays them: a drag that holds still before its release keeps its hold and does not coast.
TEST(ScriptRunner, AStallOrABusyLoopNeverShortensTheGapsBetweenActions)
{
    using K = ScriptAction::Kind;
    std::vector<ScriptAction> script = { shot(0), touch(100, K::Press, 100), touch(150, K::Move, 300),
        touch(450, K::Move, 310), touch(460, K::Release, 310), shot(500), touch(520, K::Press, 500),
        touch(600, K::Release, 500) };
    std::vector<double> written;
    for (auto const& a : script) {
        if (a.kind != K::Screenshot)
            written.push_back(a.at);
    }
    struct Case {
        char const* what;
        double turnMs;
        double stallMs;
        bool exact;
    };
    for (auto c : { Case { "quiet loop", 1, 0, true }, Case { "long screenshots", 1, 2500, true },
             Case { "busy loop", 45, 900, false } }) {
        ScriptLoop loop(script, c.stallMs);
        loop.run(c.turnMs);
        auto presses = loop.timesOf("press"), releases = loop.timesOf("release"), moves = loop.timesOf("move");
        ASSERT_EQ(presses.size(), 2u) << c.what;
        ASSERT_EQ(releases.size(), 2u) << c.what;
        ASSERT_EQ(moves.size(), 2u) << c.what;
        std::vector<double> ran = { presses[0], moves[0], moves[1], releases[0], presses[1], releases[1] };
        for (size_t i = 1; i < ran.size(); ++i) {
            double gap = ran[i] - ran[i - 1], wrote = written[i] - written[i - 1];
            EXPECT_GE(gap, wrote) << c.what << ", action " << i;
            // On a quick loop a gap grows only by the wait for a frame, and by the screenshot between.
            double stall = i == 4 ? c.stallMs : 0;
            if (c.exact) {
                EXPECT_LE(gap, wrote + stall + 1000.0 / 60 + 1) << c.what << ", action " << i;
            }
        }
        EXPECT_GE(presses[0], 100 + c.stallMs) << c.what;
    }
}

TEST(ScriptRunner, QuitEndsTheScriptAtItsTime)
{
    ScriptAction quit;
    quit.at = 250;
    quit.kind = ScriptAction::Kind::Quit;
    ScriptLoop loop({ quit, touch(300, ScriptAction::Kind::Press, 100) }, 0);
    loop.run(1, 1000);
    ASSERT_EQ(loop.timesOf("quit").size(), 1u);
    EXPECT_EQ(loop.timesOf("quit")[0], 250);
    EXPECT_TRUE(loop.timesOf("press").empty());
}

// A wait holds the script until its line is logged; the actions after it keep their distance
// to it. A line logged before the wait's time lets it pass at its time; each line serves one wait.
TEST(ScriptRunner, AWaitHoldsTheScriptUntilItsLineIsLogged)
{
    using K = ScriptAction::Kind;
    auto wait = [](double at) {
        ScriptAction a;
        a.at = at;
        a.kind = K::Wait;
        a.text = "Ready";
        return a;
    };
    struct Case {
        char const* what;
        std::vector<ScriptAction> script;
        std::vector<std::pair<double, std::string>> lines;
        double pressAt;
    };
    std::vector<Case> cases = {
        { "line comes late", { wait(100), touch(150, K::Press, 100) }, { { 50, "Not yet" }, { 1000, "Ready, 5 loaded" } }, 1050 },
        { "line came early", { wait(100), touch(150, K::Press, 100) }, { { 20, "Ready" } }, 150 },
        { "second wait needs a second line", { wait(100), wait(110), touch(150, K::Press, 100) },
            { { 50, "Ready" }, { 2000, "Ready" } }, 2040 },
        { "the line must start with the text", { wait(100), touch(150, K::Press, 100) },
            { { 50, "Not Ready" }, { 3000, "Ready" } }, 3050 },
    };
    for (auto& c : cases) {
        ScriptLoop loop(c.script, 0);
        std::vector<Timer> timers;
        for (auto const& [at, line] : c.lines)
            timers.push_back(loop.t.rt().setTimeout(at, [&loop, line] { loop.runner->logged(line); }));
        loop.run(1, 10000);
        ASSERT_EQ(loop.timesOf("press").size(), 1u) << c.what;
        EXPECT_EQ(loop.timesOf("press")[0], c.pressAt) << c.what;
    }
}

// Named actions go to the middle of the shown object, found when they run: a press on the pad,
// which hides itself as the reader's last arrow does, and a release that lifts where the press
// went; a screenshot of a named object waits until it is shown.
TEST(ScriptRunner, NamedActionsFindTheShownObjectWhenTheyRun)
{
    using K = ScriptAction::Kind;
    auto named = [](ScriptAction a, char const* target) {
        a.target = target;
        return a;
    };
    ScriptLoop loop({ named(touch(10, K::Press, 0), "Pad"), named(touch(20, K::Release, 0), "Pad"), named(shot(30), "Later") }, 0);
    DisplayObject* pad = loop.t.stage().childAt(0).get();
    pad->setName("Pad");
    pad->setPosition(200, 0);
    loop.subs.push_back(pad->onPress.subscribe([pad](TouchEvent const&) { pad->setVisible(false); }));
    auto later = std::make_shared<Shape>();
    later->setName("Later");
    later->setVisible(false);
    loop.t.stage().addChild(later);
    Timer show = loop.t.rt().setTimeout(500, [&] { later->setVisible(true); });
    loop.run(1);

    ASSERT_EQ(loop.timesOf("press").size(), 1u);
    EXPECT_DOUBLE_EQ(loop.t.stage().mouseX(), 700) << "the release lifts where the press went down";
    EXPECT_DOUBLE_EQ(loop.t.stage().mouseY(), 50);
    ASSERT_EQ(loop.timesOf("screenshot").size(), 1u);
    EXPECT_GE(loop.timesOf("screenshot")[0], 500);
}
