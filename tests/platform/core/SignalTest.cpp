/*
 * Checks that signal and stage event handlers run synchronously, in the order they subscribed, by
 * logging calls into local variables and reading them straight after emit or dispatch. A handler
 * stays attached through the handle that subscribe returns, so the tests keep it in a variable for
 * as long as the handler should hear events.
 */
#include "platform/Signal.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using platform::Signal;
using platform::Subscription;

TEST(Signals, DeliverInSubscriptionOrderAndStopWhenTheHandleDies)
{
    Signal<int> s;
    std::vector<int> seen;
    auto a = s.subscribe([&](int v) { seen.push_back(v); });
    auto b = std::make_unique<Subscription>(s.subscribe([&](int v) { seen.push_back(v * 10); }));
    s.emit(1);
    b.reset();
    s.emit(2);
    EXPECT_EQ(seen, (std::vector<int> { 1, 10, 2 }));
}

TEST(Signals, HandlerMayUnsubscribeItselfAndNewSubscribersHearTheNextDispatch)
{
    Signal<> s;
    int selfCalls = 0, lateCalls = 0;
    Subscription self, late;
    self = s.subscribe([&] {
        ++selfCalls;
        // Drops the handle while its own handler is still running, so the dispatch in progress has
        // to tolerate its subscribers changing.
        self.reset();
        late = s.subscribe([&] { ++lateCalls; });
    });
    s.emit();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 0);
    s.emit();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST(Signals, SubscriptionOutlivingItsSignalIsHarmless)
{
    Subscription keep;
    {
        Signal<> s;
        keep = s.subscribe([] { });
    }
    keep.reset();
    SUCCEED();
}

TEST(StageEvents, DeliveredAtOnceInOrderAndLostWithoutListeners)
{
    testing_support::TestRuntime t;
    std::vector<std::string> seen;
    // Sent before anyone subscribes; an event held back for later listeners would add extra
    // entries to seen.
    t.stage().dispatch("CLOSE_RATING");
    auto a = t.stage().subscribe("CLOSE_RATING", [&] { seen.push_back("first"); });
    auto b = t.stage().subscribe("CLOSE_RATING", [&] { seen.push_back("second"); });
    auto c = t.stage().subscribe("OPEN_RATING", [&] { seen.push_back("other"); });
    t.stage().dispatch("CLOSE_RATING");
    EXPECT_EQ(seen, (std::vector<std::string> { "first", "second" }));
}
