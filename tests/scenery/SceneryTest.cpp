#include "platform/Runtime.h"
#include "scenery/ClassSun.h"
#include "scenery/clouds_main.h"
#include "shell/main.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

using namespace talvani;

namespace {

// A runtime whose plain random function gives scripted draws first, then a fixed value.
class Scenery : public ::testing::Test {
protected:
    void start(double w, double h)
    {
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, platform::Device {},
            [this](platform::Services& s) {
                s.random = [this] {
                    if (draws.empty())
                        return fallback;
                    double d = draws.front();
                    draws.pop_front();
                    return d;
                };
            });
        ASSERT_TRUE(t->loadArt());
        RegisterArtClasses();
        t->resize(w, h);
    }
    template<typename T>
    std::shared_ptr<T> place(char const* symbol)
    {
        auto object = t->rt().art().create<T>(symbol);
        EXPECT_TRUE(object) << symbol;
        t->stage().addChild(object);
        return object;
    }
    void TearDown() override { t.reset(); }

    std::deque<double> draws;
    double fallback = 0.5;
    std::unique_ptr<testing_support::TestRuntime> t;
};

}

TEST_F(Scenery, CloudFieldBuildsOnItsFirstFrameAroundTheVanishingPoint)
{
    start(1280, 720);
    auto field = place<clouds_main>("clouds_main");
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->cloudHolder());
    // Picture, horizontal offset and depth of the first cloud; the rest take the fallback.
    draws = { 0.99, 0.25, 0.75 };
    t->rt().frameTick();
    ASSERT_TRUE(field->cloudHolder());
    EXPECT_EQ(field->vanishingPoint().x, 640);
    EXPECT_EQ(field->vanishingPoint().y, 490);
    ASSERT_EQ(field->clouds().size(), 50u);
    EXPECT_EQ(field->cloudHolder()->numChildren(), 50u);
    auto& first = field->clouds()[0];
    EXPECT_EQ(first.clip->currentFrame(), first.clip->totalFrames());
    EXPECT_EQ(first.vx, -500);
    EXPECT_EQ(first.vy, -300);
    // Built and then moved once on the same tick.
    EXPECT_EQ(first.vz, 499);
    EXPECT_EQ(first.clip->alpha(), 1);
    // The holder sits above the sky and is masked to the sky rectangle.
    auto sky = field->timelineChild("skyColorsMC");
    ASSERT_TRUE(sky);
    EXPECT_LT(field->childIndex(sky.get()), field->childIndex(field->cloudHolder().get()));
    ASSERT_TRUE(field->cloudHolder()->mask());
    auto maskRect = field->cloudHolder()->mask()->boundsOnStage();
    EXPECT_EQ(maskRect.width, 1280);
    EXPECT_EQ(maskRect.height, 720);
    EXPECT_FALSE(field->cloudHolder()->mask()->visible());
}

TEST_F(Scenery, ACloudAtDepthZeroIsAtItsDrawnSizeThreeHundredAboveTheVanishingPoint)
{
    start(1280, 720);
    auto field = place<clouds_main>("clouds_main");
    t->rt().frameTick();
    auto& cloud = field->clouds()[7];
    cloud.vx = 123;
    cloud.vz = 1;
    field->moveClouds();
    EXPECT_EQ(cloud.vz, 0);
    EXPECT_EQ(cloud.clip->scaleX(), 1);
    EXPECT_EQ(cloud.clip->scaleY(), 1);
    EXPECT_EQ(cloud.clip->x(), 640 + 123);
    EXPECT_EQ(cloud.clip->y(), 490 - 300);
    // Farther away it shrinks towards the vanishing point.
    cloud.vz = 751;
    field->moveClouds();
    EXPECT_DOUBLE_EQ(cloud.clip->scaleX(), 250.0 / 1000);
    EXPECT_DOUBLE_EQ(cloud.clip->x(), 640 + 123 * 0.25);
}

TEST_F(Scenery, ARespawnedCloudStartsFarAndInvisibleAndFadesInOverTwentyTicks)
{
    start(1280, 720);
    auto field = place<clouds_main>("clouds_main");
    t->rt().frameTick();
    auto& cloud = field->clouds()[3];
    cloud.vz = -250;
    // New picture, depth, horizontal offset.
    draws = { 0.1, 0.0, 0.999 };
    field->moveClouds();
    EXPECT_EQ(cloud.clip->currentFrame(), 1);
    EXPECT_EQ(cloud.vz, 950);
    EXPECT_NEAR(cloud.vx, 998, 1e-9);
    EXPECT_EQ(cloud.vy, -300);
    EXPECT_EQ(cloud.clip->alpha(), 0);
    EXPECT_DOUBLE_EQ(cloud.clip->scaleX(), 250.0 / 1200);
    for (int i = 1; i <= 20; ++i) {
        field->moveClouds();
        if (i == 19) {
            EXPECT_LT(cloud.clip->alpha(), 0.99);
        }
    }
    EXPECT_NEAR(cloud.clip->alpha(), 1, 1e-9);
    field->moveClouds();
    EXPECT_LE(cloud.clip->alpha(), 1);
    EXPECT_EQ(cloud.vz, 950 - 21);
}

TEST_F(Scenery, ACloudPastTheNearLimitIsHiddenForItsLastTick)
{
    start(1280, 720);
    auto field = place<clouds_main>("clouds_main");
    t->rt().frameTick();
    auto& cloud = field->clouds()[0];
    cloud.vz = -249.5;
    field->moveClouds();
    EXPECT_EQ(cloud.vz, -250.5);
    EXPECT_FALSE(cloud.clip->visible());
    field->moveClouds();
    EXPECT_TRUE(cloud.clip->visible());
    EXPECT_GT(cloud.vz, 900);
}

TEST_F(Scenery, NearerCloudsAreDrawnOverFartherOnesAndSettledCloudsStayPut)
{
    start(1280, 720);
    // Spread the first depths so every cloud has its own scale.
    for (int i = 0; i < 50; ++i)
        draws.insert(draws.end(), { 0.5, 0.5, 0.4 + 0.012 * i });
    auto field = place<clouds_main>("clouds_main");
    t->rt().frameTick();
    auto const& holder = *field->cloudHolder();
    auto scales = [&] {
        std::vector<double> s;
        for (auto const& child : holder.children())
            s.push_back(child->scaleY());
        return s;
    };
    auto s = scales();
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    EXPECT_GT(field->lastSortMoves(), 0);
    // All move alike: no place changes, nothing is moved.
    field->moveClouds();
    EXPECT_EQ(field->lastSortMoves(), 0);
    // One cloud jumps to the front: only that one moves.
    auto farthest = holder.childAt(0);
    auto it = std::find_if(field->clouds().begin(), field->clouds().end(),
        [&](auto const& c) { return c.clip == farthest; });
    ASSERT_NE(it, field->clouds().end());
    it->vz = -240;
    field->moveClouds();
    EXPECT_EQ(field->lastSortMoves(), 1);
    EXPECT_EQ(holder.childAt(holder.numChildren() - 1), farthest);
    s = scales();
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
}

TEST_F(Scenery, TheFieldCoversTheWholeStageWhateverStretchItWasGiven)
{
    struct Case {
        double w, h;
    };
    for (auto k : std::vector<Case> { { 1080, 2340 }, { 2340, 1080 }, { 1280, 800 } }) {
        SCOPED_TRACE(k.w);
        start(k.w, k.h);
        auto field = place<clouds_main>("clouds_main");
        // As the main screen does it: one factor per side, from the drawn sky.
        field->setHeight(k.h);
        field->setWidth(k.w + 4);
        t->rt().frameTick();
        auto sky = field->timelineChild("skyColorsMC")->boundsOnStage();
        EXPECT_NEAR(sky.x, 0, 1e-9);
        EXPECT_NEAR(sky.y, 0, 1e-9);
        EXPECT_NEAR(sky.width, k.w, 1e-6);
        EXPECT_NEAR(sky.height, k.h, 1e-6);
        auto& cloud = field->clouds()[0];
        cloud.vz = 1;
        field->moveClouds();
        // Clouds keep their drawn proportions.
        auto b = cloud.clip->boundsOnStage();
        auto natural = cloud.clip->contentBounds();
        EXPECT_NEAR(b.width / b.height, natural.width / natural.height, 1e-9);
        TearDown();
    }
}

TEST_F(Scenery, SunRaysStartEvenlySpreadWithDrawnRanges)
{
    start(1280, 720);
    auto sun = place<ClassSun>("ClassSun");
    ASSERT_TRUE(sun);
    // Each ray: opacity, width, tallness, own turn speed, pulse speed; lowest draws first.
    for (int i = 0; i < 8; ++i)
        draws.insert(draws.end(), { 0, 0, 0, 0, 0 });
    size_t drawn = sun->numChildren();
    t->rt().frameTick();
    ASSERT_EQ(sun->rays().size(), 8u);
    EXPECT_EQ(sun->numChildren(), drawn + 8);
    for (int i = 0; i < 8; ++i) {
        auto const& ray = sun->rays()[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        // Each above the previous one and above the glow, under the face: a ray starts at the
        // face's edge instead of being painted over it.
        EXPECT_EQ(sun->childIndex(ray.clip.get()), static_cast<int>(drawn) - 1 + i);
        EXPECT_LT(sun->childIndex(ray.clip.get()), sun->childIndex(sun->timelineChild("SunDrawing").get()));
        EXPECT_GT(sun->childIndex(ray.clip.get()), sun->childIndex(sun->timelineChild("SunHalo").get()));
        // Built, then turned once on the same tick.
        EXPECT_NEAR(ray.clip->rotation(), 45.0 * i + 0.3, 1e-9);
        EXPECT_NEAR(ray.clip->alpha(), 0.3, 1e-12);
        EXPECT_NEAR(ray.clip->scaleY(), 0.8, 1e-12);
        EXPECT_NEAR(ray.rotateSpeed, -0.3, 1e-12);
        EXPECT_EQ(ray.minScale, 0.4);
        EXPECT_EQ(ray.maxScale, 2.2);
        // Tallness 0.4 is not below the lowest, so the first pulse of -0.01 is not turned.
        EXPECT_NEAR(ray.sunRayWaveSpeed, -0.01, 1e-12);
        EXPECT_NEAR(ray.clip->scaleX(), 0.39, 1e-12);
    }
    sun->moveRays();
    EXPECT_NEAR(sun->rays()[0].sunRayWaveSpeed, 0.01, 1e-12);
    EXPECT_NEAR(sun->rays()[0].clip->scaleX(), 0.40, 1e-12);
}

TEST_F(Scenery, TheHighestDrawsGiveTheTopsOfTheRanges)
{
    start(1280, 720);
    fallback = 0.999999;
    auto sun = place<ClassSun>("ClassSun");
    t->rt().frameTick();
    auto const& ray = sun->rays().at(5);
    EXPECT_NEAR(ray.clip->alpha(), 1, 1e-5);
    EXPECT_NEAR(ray.clip->scaleY(), 2.0, 1e-5);
    EXPECT_NEAR(ray.rotateSpeed, 0.3, 1e-5);
    EXPECT_NEAR(ray.sunRayWaveSpeed, 0.03, 1e-5);
    EXPECT_NEAR(ray.clip->scaleX(), 2.2 + 0.03, 1e-5);
}

TEST_F(Scenery, ARayBouncesAtItsLongestAndAllTurnTogether)
{
    start(1280, 720);
    auto sun = place<ClassSun>("ClassSun");
    t->rt().frameTick();
    auto& ray = sun->rays()[2];
    ray.clip->setScaleX(2.19);
    ray.sunRayWaveSpeed = 0.02;
    double r0 = sun->rays()[0].clip->rotation();
    double r2 = ray.clip->rotation();
    sun->moveRays();
    EXPECT_NEAR(ray.clip->scaleX(), 2.21, 1e-12);
    EXPECT_EQ(ray.sunRayWaveSpeed, 0.02);
    sun->moveRays();
    EXPECT_NEAR(ray.clip->scaleX(), 2.19, 1e-12);
    EXPECT_EQ(ray.sunRayWaveSpeed, -0.02);
    EXPECT_NEAR(sun->rays()[0].clip->rotation() - r0, 0.6, 1e-12);
    EXPECT_NEAR(ray.clip->rotation() - r2, 0.6, 1e-12);
    // Left alone, the frame tick drives it too.
    t->rt().frameTick();
    EXPECT_NEAR(ray.clip->scaleX(), 2.17, 1e-12);
}
