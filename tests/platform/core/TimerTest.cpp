/*
 * Drives timers, frame ticks and posted work through a test runtime whose time moves only when a
 * test calls advance. Callbacks append to local variables, and the assertions compare these after
 * each step. Timer handles are held in variables because destroying one cancels its timer.
 */
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using testing_support::TestRuntime;

TEST(Timers, RunInDueOrderAndEqualTimesInTheOrderSet)
{
    TestRuntime t;
    std::vector<std::string> ran;
    auto a = t.rt().setTimeout(20, [&] { ran.push_back("a20"); });
    auto b = t.rt().setTimeout(10, [&] { ran.push_back("b10"); });
    auto c = t.rt().setTimeout(10, [&] { ran.push_back("c10"); });
    auto d = t.rt().setTimeout(0, [&] { ran.push_back("d0"); });
    t.advance(9);
    EXPECT_EQ(ran, (std::vector<std::string> { "d0" }));
    // Brings the total to 20, so the timer due exactly now runs too.
    t.advance(11);
    EXPECT_EQ(ran, (std::vector<std::string> { "d0", "b10", "c10", "a20" }));
}

TEST(Timers, CancelAndDestroyedHandlesNeverRun)
{
    TestRuntime t;
    int ran = 0;
    auto a = t.rt().setTimeout(10, [&] { ++ran; });
    a.cancel();
    {
        auto b = t.rt().setTimeout(10, [&] { ++ran; });
    }
    platform::Timer c = t.rt().setTimeout(10, [&] { ran += 10; });
    // Reassigning replaces the pending timer.
    c = t.rt().setTimeout(15, [&] { ran += 100; });
    t.advance(100);
    EXPECT_EQ(ran, 100);
    EXPECT_FALSE(c.pending());
}

TEST(Timers, TimerSetFromATimerRunsAtItsOwnTime)
{
    TestRuntime t;
    std::vector<double> at;
    platform::Timer inner;
    auto outer = t.rt().setTimeout(100, [&] {
        at.push_back(t.rt().now());
        inner = t.rt().setTimeout(50, [&] { at.push_back(t.rt().now()); });
    });
    // The outer timer fires at 100 and sets the inner one for 150, past this stop at 120. The next
    // advance ends at 220, yet the inner callback must read 150.
    t.advance(120);
    ASSERT_EQ(at.size(), 1u);
    t.advance(100);
    EXPECT_EQ(at, (std::vector<double> { 100, 150 }));
}

TEST(Timers, FramesTickAtTheStageRate)
{
    TestRuntime t;
    t.stage().setFrameRate(50);
    int ticks = 0;
    auto sub = t.rt().onEnterFrame().subscribe([&] { ++ticks; });
    t.advance(1000);
    EXPECT_NEAR(ticks, 50, 1);
}

TEST(Timers, PostedWorkRunsOnTheLoop)
{
    TestRuntime t;
    bool ran = false;
    std::thread worker([&] { t.rt().post([&] { ran = true; }); });
    worker.join();
    // Posting from the worker only queues the work; nothing has run the loop yet.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(t.rt().waitFor([&] { return ran; }, 1000));
}
