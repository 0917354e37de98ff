// The real main screen and a real book on virtual time: what is drawn, and what sleeps.
#include "platform/image/TurboJpegDecoder.h"
#include "reader/ClassBook.h"
#include "scenery/ClassSun.h"
#include "scenery/clouds_main.h"
#include "shell/main.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

class FramesOnDemand : public ::testing::Test {
protected:
    void SetUp() override
    {
        G::ResetForTests();
        Random::ResetForTests();
        platform::Device d;
        d.dpi = 160;
        d.screenWidth = 1280;
        d.screenHeight = 800;
        d.visibleBounds = { 0, 0, 1280, 800 };
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d,
            [](platform::Services& s) { s.jpeg = std::make_shared<platform::TurboJpegDecoder>(); });
        ASSERT_TRUE(t->loadArt());
        t->rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        t->rt().files().writeText(G::CountryFileName, "us|en,es");
        t->rt().stage().setFrameRate(main::FrameRate);
        t->resize(1280, 800);
        G::ApplyStageSizeRule();
        controller = main::Create();
        t->stage().addChild(controller);
        // The main screen is built and its music start-up is over.
        t->advance(3000);
        ASSERT_TRUE(controller->MainMenu);
        clouds = std::dynamic_pointer_cast<clouds_main>(controller->Sky);
        sun = std::dynamic_pointer_cast<ClassSun>(controller->Sun);
        ASSERT_TRUE(clouds && sun);
        ASSERT_FALSE(clouds->clouds().empty());
    }
    void TearDown() override
    {
        controller.reset();
        t.reset();
        G::ResetForTests();
    }
    long framesIn(double ms)
    {
        long before = t->rt().framesDrawn();
        t->advance(ms);
        return t->rt().framesDrawn() - before;
    }
    // Ticks of a 60 fps frame clock in `ms`, give or take the one at the edge.
    static void expectAboutTicks(double moved, double ms)
    {
        EXPECT_NEAR(moved, ms * 60 / 1000, 1.5);
    }

    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<main> controller;
    std::shared_ptr<clouds_main> clouds;
    std::shared_ptr<ClassSun> sun;
};

}

TEST_F(FramesOnDemand, TheSkyAloneIsDrawnOnEveryOtherTickAndMovesOnEveryTick)
{
    double vz = clouds->clouds()[0].vz;
    EXPECT_NEAR(static_cast<double>(framesIn(1000)), 30, 1);
    expectAboutTicks(vz - clouds->clouds()[0].vz, 1000);
    EXPECT_TRUE(t->stage().coverPath().size() > 0) << "the sky hides the stage colour";
    EXPECT_FALSE(clouds->covered());
}

TEST_F(FramesOnDemand, ADraggedRowIsDrawnOnEveryTick)
{
    double x = 640;
    t->rt().touchDown(x, 400);
    long before = t->rt().framesDrawn();
    for (int i = 0; i < 60; ++i) {
        x -= 3;
        t->rt().touchMove(x, 400);
        t->advance(1000.0 / 60);
    }
    EXPECT_NEAR(static_cast<double>(t->rt().framesDrawn() - before), 60, 1);
    t->rt().touchUp(x, 400);
}

TEST_F(FramesOnDemand, AStillPageDrawsNothingAndTheSkySleepsUnderItUntilItIsLeft)
{
    controller->LoadBook("ClassPreviewWhoIsBetter");
    ASSERT_TRUE(controller->CurrentBook);
    ASSERT_TRUE(t->rt().waitFor([&] { return controller->CurrentBook->LoadedImages.contains(1); }));
    // The page settles: picture shown, its stay timer run.
    t->advance(3000);
    // The next page's picture is decoded ahead on a worker, however long a busy machine takes;
    // its arrival may be drawn once before the page is still.
    ASSERT_TRUE(t->rt().waitFor([&] { return controller->CurrentBook->LoadedImages.contains(2); }));
    t->advance(100);
    ASSERT_TRUE(controller->CurrentBook->visible());
    EXPECT_TRUE(clouds->covered());
    EXPECT_TRUE(sun->covered());
    EXPECT_TRUE(controller->MainMenu->covered());
    // The page's picture fills the stage, so even the book's own sky below it is not drawn.
    EXPECT_TRUE(controller->CurrentBook->Sky->covered());
    double vz = clouds->clouds()[0].vz;
    double rotation = sun->rays()[0].clip->rotation();

    EXPECT_EQ(framesIn(1000), 0);
    EXPECT_EQ(clouds->clouds()[0].vz, vz);
    EXPECT_EQ(sun->rays()[0].clip->rotation(), rotation);

    // Back on the main screen the sky goes on from where it stopped, at its usual speed.
    controller->CurrentBook->ButBookBack_mouseDown();
    EXPECT_FALSE(clouds->covered());
    EXPECT_GT(framesIn(500), 12);
    expectAboutTicks(vz - clouds->clouds()[0].vz, 500);
    expectAboutTicks((sun->rays()[0].clip->rotation() - rotation) / ClassSun::sunRayRotateSpeed, 500);
}

TEST_F(FramesOnDemand, InTheBackgroundTheMainScreenDrawsNothing)
{
    t->rt().setForeground(false);
    EXPECT_EQ(framesIn(1000), 0);
    t->rt().setForeground(true);
    EXPECT_GT(framesIn(100), 0);
}
