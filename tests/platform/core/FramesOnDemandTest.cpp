/*
 * Counts drawn frames over stretches of test time, to pin down which changes on the stage cost a
 * frame and which cost none. The fixture holds the runtime, a picture and the last seen frame
 * count; a test changes the stage, lets time pass and asks how many frames were added since it
 * last asked. Asking also resets the count, so frames left over from a preparation have to be read
 * off before a measurement. The later tests cover what an opaque sheet hides, how covered clips
 * behave, what a single turn reports, and how ambient motion is thinned out.
 */
#include "platform/Bitmap.h"
#include "platform/Clip.h"
#include "platform/TextBox.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// A 200 × 100 stage with one transparent picture on it, drawn once.
class FramesOnDemand : public ::testing::Test {
protected:
    // The baseline is read after the advance, so frames drawn for the setup itself are not charged
    // to the first measurement of a test.
    void SetUp() override
    {
        t.resize(200, 100);
        picture = std::make_shared<Bitmap>("art/x.png", 50, 50);
        t.stage().addChild(picture);
        t.advance(20);
        drawn = t.rt().framesDrawn();
    }
    // Reads and resets: the baseline moves up to the current total, so a second call straight
    // after gives 0. Some tests call it just for that reset and drop the result.
    long framesSince()
    {
        long n = t.rt().framesDrawn() - drawn;
        drawn = t.rt().framesDrawn();
        return n;
    }
    static std::shared_ptr<Bitmap> opaqueSheet(double w, double h)
    {
        return std::make_shared<Bitmap>("art/sheet.png", w, h, Opacity::Opaque);
    }

    // Declared before the picture, so the runtime is destroyed after the fixture's own reference
    // to the picture is gone.
    testing_support::TestRuntime t;
    std::shared_ptr<Bitmap> picture;
    long drawn = 0;
};

}

TEST_F(FramesOnDemand, OnlyARealChangeDrawsAFrame)
{
    // A full second without a change proves that the stage is still before the cases begin.
    t.advance(1000);
    EXPECT_EQ(framesSince(), 0);

    struct Case {
        char const* what;
        std::function<void()> change;
        long frames;
    };
    auto text = std::make_shared<TextBox>(50, 20);
    auto holder = std::make_shared<Container>();
    // The cases share one stage and depend on their order: "a move of a hidden picture" costs
    // nothing because "hiding" ran before it, and "a new text" costs a frame because the text was
    // added just before. Put a new case where the state it needs holds, and check the counts of
    // those after it.
    Case cases[] = {
        { "the same position again", [&] { picture->setPosition(0, 0); }, 0 },
        { "the same scale, alpha and visibility again", [&] { picture->setScale(1); picture->setAlpha(1); picture->setVisible(true); }, 0 },
        { "a move", [&] { picture->setX(3); }, 1 },
        { "two changes in one frame", [&] { picture->setRotation(10); picture->setAlpha(0.5); }, 1 },
        { "hiding", [&] { picture->setVisible(false); }, 1 },
        { "a change off the stage", [&] { text->setText("away"); }, 0 },
        { "a move of a hidden picture", [&] { picture->setY(5); }, 0 },
        { "showing it again", [&] { picture->setVisible(true); }, 1 },
        { "hiding its parent", [&] { t.stage().addChild(holder); holder->addChild(picture); holder->setVisible(false); }, 1 },
        { "a move inside a hidden parent", [&] { picture->setY(9); }, 0 },
        { "back on the stage", [&] { t.stage().addChild(picture); t.stage().removeChild(holder.get()); }, 1 },
        { "adding a child", [&] { t.stage().addChild(text); }, 1 },
        { "a new text", [&] { text->setText("here"); }, 1 },
        { "the same text again", [&] { text->setText("here"); }, 0 },
        { "a new drawing", [&] { t.stage().graphics().fillRect({ 0, 0, 5, 5 }, 0xFF0000); }, 1 },
        { "a new stage colour", [&] { t.stage().setColor(0x123456); }, 1 },
        { "removing a child", [&] { t.stage().removeChild(text.get()); }, 1 },
    };
    // 500 ms hold about 12 ticks at 24 frames a second, so a count of 1 also shows that the change
    // is not drawn again on the later ticks.
    for (auto const& c : cases) {
        c.change();
        t.advance(500);
        EXPECT_EQ(framesSince(), c.frames) << c.what;
    }
}

TEST_F(FramesOnDemand, ARunningClipDrawsEveryFrameAndAStoppedOneNone)
{
    SymbolDef def;
    def.name = "blink";
    def.frames = 2;
    auto clip = std::make_shared<Clip>(def);
    t.stage().addChild(clip);
    clip->gotoAndPlay(1);
    t.rt().advance(1000);
    // 24 ticks fit into 1000 ms; asking for 23 leaves room for one that falls on the edge of the
    // span.
    EXPECT_GE(framesSince(), 23);
    clip->stop();
    t.advance(20);
    // Called for its reset: frames drawn up to the stop must not count in the still second that
    // follows.
    framesSince();
    t.advance(1000);
    EXPECT_EQ(framesSince(), 0);
}

TEST_F(FramesOnDemand, InTheBackgroundNothingIsDrawnAndTheFirstFrameBackIs)
{
    t.rt().setForeground(false);
    int ticks = 0;
    // Moving the picture on every tick gives each tick something to draw, so the zero below comes
    // from being in the background and not from a still stage.
    auto tick = t.rt().onEnterFrame().subscribe([&] {
        ++ticks;
        picture->setX(picture->x() + 1);
    });
    t.advance(1000);
    EXPECT_EQ(framesSince(), 0);
    // Timers and ticks go on: only the drawing stops.
    EXPECT_GE(ticks, 23);
    // With the subscription gone nothing moves any more. The one frame expected below therefore
    // shows what changed in the background, and 100 ms, more than two frame intervals, show that
    // no further frame follows it.
    tick.reset();
    t.rt().setForeground(true);
    t.advance(100);
    EXPECT_EQ(framesSince(), 1);
}

TEST_F(FramesOnDemand, AnOpaqueSheetOverTheWholeStageCoversWhatLiesBelow)
{
    auto below = std::make_shared<Container>();
    auto inBelow = std::make_shared<Bitmap>("art/y.png", 10, 10);
    below->addChild(inBelow);
    t.stage().addChildAt(below, 0);
    auto holder = std::make_shared<Container>();
    auto sheet = opaqueSheet(200, 100);
    auto onSheet = std::make_shared<Bitmap>("art/z.png", 10, 10);
    holder->addChild(sheet);
    holder->addChild(onSheet);
    t.stage().addChild(holder);

    // Stage: below (inBelow), picture, holder (sheet, onSheet).
    EXPECT_EQ(t.stage().coverPath(), (std::vector<size_t> { 2, 0 }));
    // The cover path gives child indices from the stage down: 2 is the holder, 0 the sheet inside
    // it. What is drawn before the sheet is covered; the sheet, its later sibling and the holder
    // that contains them are not.
    EXPECT_TRUE(inBelow->covered());
    EXPECT_TRUE(below->covered());
    EXPECT_TRUE(picture->covered());
    EXPECT_FALSE(sheet->covered());
    EXPECT_FALSE(onSheet->covered());
    EXPECT_FALSE(holder->covered());

    struct Case {
        char const* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // Each change breaks one condition for covering, and some by the smallest step: at x = 1 a
    // column one unit wide stays open at the left, and a height scale of 0.9 leaves 10 of the 100
    // units bare. Each undo must restore the full cover, since the next case starts from it.
    Case cases[] = {
        { "translucent", [&] { sheet->setAlpha(0.99); }, [&] { sheet->setAlpha(1); } },
        { "a translucent holder", [&] { holder->setAlpha(0.5); }, [&] { holder->setAlpha(1); } },
        { "hidden", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); } },
        { "turned", [&] { sheet->setRotation(1); }, [&] { sheet->setRotation(0); } },
        { "moved off an edge", [&] { sheet->setX(1); }, [&] { sheet->setX(0); } },
        { "too small", [&] { sheet->setScaleY(0.9); }, [&] { sheet->setScaleY(1); } },
        { "masked", [&] { holder->setMask(onSheet); }, [&] { holder->setMask(nullptr); } },
    };
    for (auto const& c : cases) {
        c.change();
        EXPECT_TRUE(t.stage().coverPath().empty()) << c.what;
        EXPECT_FALSE(picture->covered()) << c.what;
        c.undo();
        EXPECT_EQ(t.stage().coverPath(), (std::vector<size_t> { 2, 0 })) << c.what;
    }

    // A larger sheet covers too, and an opaque filled rectangle does as well.
    sheet->setScale(2);
    // At scale 2 the sheet measures 400 × 200 from the origin, more than the stage needs.
    EXPECT_TRUE(picture->covered());
    holder->removeChild(sheet.get());
    EXPECT_FALSE(picture->covered());
    auto block = std::make_shared<Shape>();
    // The fill runs from -10 to 290 both ways, past every edge of the 200 × 100 stage. No opacity
    // is declared for the shape, unlike the sheet.
    block->graphics().fillRect({ -10, -10, 300, 300 }, 0x000000);
    t.stage().addChild(block);
    // The holder was not covered while the sheet inside it did the covering; now the cover lies
    // above it as a whole.
    EXPECT_TRUE(holder->covered());
    EXPECT_FALSE(block->covered());
}

TEST_F(FramesOnDemand, CoveredClipsKeepTheirFrameButRunTheirFirstStep)
{
    SymbolDef def;
    def.name = "counter";
    def.frames = 10;
    auto running = std::make_shared<Clip>(def);
    running->gotoAndPlay(1);
    auto fresh = std::make_shared<Clip>(def);
    bool firstStepRan = false;
    fresh->addFrameScript(1, [&] { firstStepRan = true; });
    // Both clips go in at index 0 and the sheet is added last, so both lie under it.
    t.stage().addChildAt(running, 0);
    t.stage().addChildAt(fresh, 0);
    t.stage().addChild(opaqueSheet(200, 100));
    int frame = running->currentFrame();
    t.advance(500);
    // About 12 ticks have passed, which is no multiple of the clip's 10 frames, so a clip that had
    // kept looping would not be back on the same frame by chance.
    EXPECT_EQ(running->currentFrame(), frame);
    EXPECT_TRUE(firstStepRan);
    t.stage().removeChildAt(t.stage().numChildren() - 1);
    // One tick is run directly, without the clock, so the uncovered clip moves on by exactly one
    // frame.
    t.rt().frameTick();
    EXPECT_EQ(running->currentFrame(), frame + 1);
}

TEST_F(FramesOnDemand, ATurnSaysWhetherItsFrameWasDrawn)
{
    // Frames fall due every 1000 / 24 ms; between them a turn runs no frame at all.
    double const interval = 1000.0 / t.stage().frameRate();
    // The setup left the clock at a point that need not be a frame's due time. If this turn comes
    // too early, the clock is set to the time it reports and the turn is repeated, so the checks
    // below start from a frame that ran.
    TurnResult first = t.rt().turn();
    if (first.frame == FrameRun::NotDue) {
        t.clock().set(first.nextFrameDue);
        first = t.rt().turn();
    }
    EXPECT_EQ(first.frame, FrameRun::Unchanged);
    EXPECT_DOUBLE_EQ(first.nextFrameDue - t.rt().now(), interval);

    // The clock has not moved since the last turn, so no frame is due and the due time stays as it
    // was.
    TurnResult const early = t.rt().turn();
    EXPECT_EQ(early.frame, FrameRun::NotDue);
    EXPECT_DOUBLE_EQ(early.nextFrameDue, first.nextFrameDue);

    picture->setX(7);
    t.clock().set(first.nextFrameDue);
    TurnResult const moved = t.rt().turn();
    EXPECT_EQ(moved.frame, FrameRun::Drawn);
    EXPECT_EQ(framesSince(), 1);
    // Due times follow each other by one interval, about 41.67 ms, counted from the previous due
    // time.
    EXPECT_DOUBLE_EQ(moved.nextFrameDue, first.nextFrameDue + interval);

    // In the background a changed stage is ticked but not drawn.
    t.rt().setForeground(false);
    picture->setX(9);
    t.clock().set(moved.nextFrameDue);
    EXPECT_EQ(t.rt().turn().frame, FrameRun::Unchanged);
    EXPECT_EQ(framesSince(), 0);
}

TEST_F(FramesOnDemand, AmbientSceneryAloneIsDrawnOnEveryOtherTick)
{
    auto sky = std::make_shared<Container>();
    sky->setMotion(Motion::Ambient);
    auto cloud = std::make_shared<Bitmap>("art/y.png", 10, 10);
    sky->addChild(cloud);
    t.stage().addChildAt(sky, 0);
    t.advance(1000);
    // Drops the frames that adding the sky cost, and the still second before it makes sure that no
    // drawn frame of the sky lies just behind the first drift.
    framesSince();

    // After a still while, the first drift is drawn on the tick it happens.
    cloud->setX(1);
    t.advance(1000 / t.stage().frameRate());
    EXPECT_EQ(framesSince(), 1);

    int ticks = 0;
    std::function<void()> also;
    auto tick = t.rt().onEnterFrame().subscribe([&] {
        ++ticks;
        cloud->setX(cloud->x() + 1);
        // The first case leaves this empty, and calling an empty std::function throws.
        if (also)
            also();
    });
    struct Case {
        char const* what;
        std::function<void()> also;
        double framesPerTick;
    };
    // A prompt change is drawn on its own tick, even right after a drawn frame of the sky.
    Case const cases[] = {
        { "a cloud in the sky drifts", nullptr, 0.5 },
        { "the sky itself moves too", [&] { sky->setY(sky->y() + 1); }, 0.5 },
        { "a picture outside the sky moves too", [&] { picture->setX(picture->x() + 1); }, 1 },
        { "a picture moves on every third tick", [&] { picture->setX(picture->x() + (ticks % 3 == 0 ? 1 : 0)); }, 2.0 / 3 },
    };
    // Of 24 ticks about 12, 12, 24 and 16 are drawn. In the last case tick 3 is drawn for the
    // picture, tick 4 is left out, tick 5 is drawn for the sky and tick 6 for the picture again:
    // two out of three. On the other ticks the picture is set to the position it already has,
    // which is no change.
    for (auto const& c : cases) {
        also = c.also;
        ticks = 0;
        framesSince();
        t.advance(1000);
        // The tolerance of one frame allows for where the drawn and skipped ticks fall at the ends
        // of the span.
        EXPECT_NEAR(static_cast<double>(framesSince()), ticks * c.framesPerTick, 1) << c.what;
    }
}
