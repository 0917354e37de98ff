/*
 * Tests how a Clip follows its timeline: which children each frame attaches, when frame scripts
 * run, and how playing wraps round. The clips are built from a definition made by hand, without a
 * library, and time passes only through the test runtime's advance.
 */
#include "platform/ArtLibrary.h"
#include "platform/Bitmap.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Three frames: a alone, b alone, then both, with b moved to x = 5. The order a, b in children is
// the layer order.
SymbolDef twoFrames()
{
    SymbolDef def;
    def.name = "Sample";
    def.frames = 3;
    ChildDef a;
    a.kind = ChildDef::Kind::Picture;
    a.name = "a";
    a.src = "a.png";
    a.width = 10;
    a.height = 10;
    a.frames = { { .present = true }, { .present = false }, { .present = true } };
    ChildDef b = a;
    b.name = "b";
    b.frames = { { .present = false }, { .present = true }, { .present = true, .x = 5, .animated = true } };
    def.children = { a, b };
    return def;
}

}

TEST(Clip, FramesAttachTheirChildrenInLayerOrder)
{
    testing_support::TestRuntime t;
    auto clip = std::make_shared<Clip>(twoFrames());
    EXPECT_EQ(clip->className(), "Sample");
    EXPECT_EQ(clip->totalFrames(), 3);
    ASSERT_EQ(clip->numChildren(), 1u);
    EXPECT_EQ(clip->childAt(0)->name(), "a");
    clip->gotoAndStop(2);
    ASSERT_EQ(clip->numChildren(), 1u);
    EXPECT_EQ(clip->childAt(0)->name(), "b");
    clip->gotoAndStop(3);
    ASSERT_EQ(clip->numChildren(), 2u);
    EXPECT_EQ(clip->childAt(0)->name(), "a");
    EXPECT_EQ(clip->childAt(1)->name(), "b");
    EXPECT_DOUBLE_EQ(clip->childAt(1)->x(), 5);
    EXPECT_TRUE(clip->timelineChild("b"));
    // A frame past the end stops at the last one.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST(Clip, FirstFrameStepWaitsForTheFirstTickOnStageAndGotoRunsAtOnce)
{
    testing_support::TestRuntime t;
    auto clip = std::make_shared<Clip>(twoFrames());
    std::vector<int> ran;
    // Scripts run only once the clip is on stage and a tick has passed, so neither the first
    // advance nor addChild may run them.
    clip->addFrameScript(1, [&] { ran.push_back(1); });
    clip->addFrameScript(2, [&] { ran.push_back(2); });
    t.advance(100);
    EXPECT_TRUE(ran.empty());
    t.stage().addChild(clip);
    EXPECT_TRUE(ran.empty());
    t.advance(50);
    EXPECT_EQ(ran, (std::vector<int> { 1 }));
    clip->gotoAndStop(2);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
    // Going to the frame already shown must not run its script again.
    clip->gotoAndStop(2);
    EXPECT_EQ(ran.size(), 2u);
}

TEST(Clip, PlayingClipsLoopOneFramePerTick)
{
    testing_support::TestRuntime t;
    t.stage().setFrameRate(10);
    auto clip = std::make_shared<Clip>(twoFrames());
    t.stage().addChild(clip);
    // Lets the first tick on stage pass, so that it is not counted among the steps below.
    t.advance(1);
    clip->gotoAndPlay(1);
    std::vector<int> frames;
    // At 10 frames a second, 100 ms are one tick: from frame 1 the clip shows 2 and 3, wraps to 1,
    // then shows 2.
    for (int i = 0; i < 4; ++i) {
        t.advance(100);
        frames.push_back(clip->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int> { 2, 3, 1, 2 }));
    clip->stop();
    t.advance(300);
    EXPECT_EQ(clip->currentFrame(), 2);
}
