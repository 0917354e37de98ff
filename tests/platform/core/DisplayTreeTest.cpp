/*
 * Tests the geometry and ownership rules of the display tree: sizes derived from nested content,
 * rotation, moving a child between parents, stage events and the count of live objects. Only the
 * tests of stage events need a runtime with a stage.
 */
#include "platform/Bitmap.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DisplayTree, WidthAndHeightScaleNestedObjects)
{
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    auto pic = std::make_shared<Bitmap>("art/x.png", 200, 100);
    inner->addChild(pic);
    pic->setPosition(50, 0);
    outer->addChild(inner);
    // The size is that of the drawn content, wherever it stands.
    EXPECT_DOUBLE_EQ(outer->width(), 200);
    inner->setScale(2);
    EXPECT_DOUBLE_EQ(outer->width(), 400);
    // Setting a width changes only the scale on that axis: 400 units of content become 100 at
    // 0.25, and the height stays 100 * 2 = 200.
    outer->setWidth(100);
    EXPECT_DOUBLE_EQ(outer->scaleX(), 0.25);
    EXPECT_DOUBLE_EQ(outer->scaleY(), 1);
    EXPECT_DOUBLE_EQ(outer->width(), 100);
    EXPECT_DOUBLE_EQ(outer->height(), 200);
    // A point of the picture seen from the stage goes through every level.
    Point p = pic->localToGlobal({ 0, 0 });
    // The picture's x = 50 is doubled by inner and quartered by outer: 50 * 2 * 0.25 = 25.
    EXPECT_DOUBLE_EQ(p.x, 25);
}

TEST(DisplayTree, RotationTurnsClockwiseOnScreen)
{
    auto pic = std::make_shared<Bitmap>("art/x.png", 100, 10);
    pic->setRotation(90);
    Point end = pic->localMatrix().apply({ 100, 0 });
    EXPECT_NEAR(end.x, 0, 1e-9);
    EXPECT_NEAR(end.y, 100, 1e-9);
}

TEST(DisplayTree, AddingMovesAndReordersAndNotifiesTheStage)
{
    testing_support::TestRuntime t;
    auto a = std::make_shared<Container>();
    auto b = std::make_shared<Container>();
    auto child = std::make_shared<Container>();
    int added = 0, removed = 0;
    // The subscriptions are held in s1 and s2 until the test ends, so both counters stay
    // connected.
    auto s1 = child->addedToStage.subscribe([&] { ++added; });
    auto s2 = child->removedFromStage.subscribe([&] { ++removed; });
    a->addChild(child);
    EXPECT_EQ(added, 0);
    t.stage().addChild(a);
    EXPECT_EQ(added, 1);
    // Adding to b takes the child out of a without an explicit removal. As b is not on stage, the
    // child leaves the stage.
    b->addChild(child);
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_EQ(removed, 1);
    auto x = std::make_shared<Container>(), y = std::make_shared<Container>();
    a->addChild(x);
    a->addChild(y);
    a->addChild(x);
    EXPECT_EQ(a->childAt(1), x);
    // An index past the end puts the child last, here behind x.
    a->addChildAt(y, 5);
    EXPECT_EQ(a->childAt(1), y);
}

TEST(DisplayTree, LiveObjectsAreCounted)
{
    // Compared with the count at the start, because other objects may already be alive.
    long before = Runtime::liveObjects();
    {
        auto c = std::make_shared<Container>();
        c->addChild(std::make_shared<Shape>());
        EXPECT_EQ(Runtime::liveObjects(), before + 2);
    }
    EXPECT_EQ(Runtime::liveObjects(), before);
}
