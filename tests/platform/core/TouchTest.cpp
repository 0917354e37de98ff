/*
 * Checks which display object a touch lands on and which objects then hear about it. Shapes and
 * containers are added to the stage of a test runtime, after which hitTest is asked directly or
 * touches are sent through the runtime. Handlers log into a vector, so both the choice of receiver
 * and the order of events are compared.
 */
#include "platform/Bitmap.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::shared_ptr<Shape> box(double x, double y, double w, double h)
{
    auto s = std::make_shared<Shape>();
    // Drawn from the local origin; setPosition alone places the box, so its offset is not counted
    // twice.
    s->graphics().fillRect({ 0, 0, w, h }, 0xFF0000);
    s->setPosition(x, y);
    return s;
}

}

TEST(Touch, TopmostVisibleTouchableObjectIsTheTarget)
{
    testing_support::TestRuntime t;
    auto low = box(0, 0, 100, 100), high = box(50, 50, 100, 100);
    t.stage().addChild(low);
    t.stage().addChild(high);
    struct Case {
        char const* what;
        std::function<void()> setup;
        Point at;
        Shape* expected;
    };
    // Setups change the same two shapes and their effects carry over, so the order matters: the
    // last case must show the top box again before making it untouchable.
    std::vector<Case> cases = {
        { "overlap goes to the top", [] { }, { 75, 75 }, high.get() },
        { "only the lower one there", [] { }, { 10, 10 }, low.get() },
        { "nothing there", [] { }, { 300, 300 }, nullptr },
        { "hidden top lets it through", [&] { high->setVisible(false); }, { 75, 75 }, low.get() },
        { "untouchable top lets it through", [&] {
             high->setVisible(true);
             high->setTouchEnabled(false);
         },
            { 75, 75 }, low.get() },
    };
    for (auto& c : cases) {
        c.setup();
        EXPECT_EQ(t.stage().hitTest(c.at), c.expected) << c.what;
    }
}

TEST(Touch, ContainerWithoutTouchChildrenIsTheTargetItself)
{
    testing_support::TestRuntime t;
    auto group = std::make_shared<Container>();
    group->addChild(box(0, 0, 10, 10));
    group->setTouchChildren(false);
    t.stage().addChild(group);
    EXPECT_EQ(t.stage().hitTest({ 5, 5 }), group.get());
}

TEST(Touch, PressBubblesAndReleaseOutsideGoesToThePressedObject)
{
    testing_support::TestRuntime t;
    auto parent = std::make_shared<Container>();
    auto button = box(0, 0, 50, 50);
    parent->addChild(button);
    t.stage().addChild(parent);
    std::vector<std::string> seen;
    // The handler sits on the parent, but the event's target must still be the button that was
    // pressed.
    auto s1 = parent->onPress.subscribe([&](TouchEvent const& e) { seen.push_back(e.target == button.get() ? "parent press" : "?"); });
    auto s2 = button->onRelease.subscribe([&](TouchEvent const&) { seen.push_back("release"); });
    auto s3 = button->onReleaseOutside.subscribe([&](TouchEvent const&) { seen.push_back("outside"); });
    t.tap(10, 10);
    t.rt().touchDown(10, 10);
    // Leaves the 50 by 50 button while pressed, so letting go must log "outside" and not a second
    // "release".
    t.rt().touchMove(400, 400);
    t.rt().touchUp(400, 400);
    EXPECT_EQ(seen, (std::vector<std::string> { "parent press", "release", "parent press", "outside" }));
    EXPECT_EQ(t.stage().mouseX(), 400);
}
