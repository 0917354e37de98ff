#include "music/ClassMusic.h"
#include "rating/ClassRatingForm.h"
#include "reader/ClassBook.h"
#include "shell/CustomEvent.h"
#include "shell/GlobalVarContainer.h"
#include "shell/Random.h"
#include "shell/main.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

class Controller : public ::testing::Test {
protected:
    void start(double w, double h, double dpi, bool underLauncher)
    {
        G::ResetForTests();
        Random::ResetForTests();
        platform::Device d;
        d.dpi = dpi;
        d.screenWidth = w;
        d.screenHeight = h;
        d.visibleBounds = { 0, 0, w, h };
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d);
        ASSERT_TRUE(t->loadArt());
        // A saved language lets the chooser close by itself.
        t->rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        t->rt().files().writeText(G::CountryFileName, "us|en,es");
        if (underLauncher) {
            t->resize(w, h);
            G::ApplyStageSizeRule();
        }
        controller = main::Create();
        t->stage().addChild(controller);
    }
    void TearDown() override
    {
        controller.reset();
        t.reset();
        G::ResetForTests();
    }

    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<main> controller;
};

}

TEST_F(Controller, AloneItWaitsForTheFirstResize)
{
    start(1080, 2340, 420, false);
    EXPECT_FALSE(controller->LanguageForm);
    EXPECT_GE(G::SessionNum, 0);
    EXPECT_LT(G::SessionNum, 1000000);
    t->resize(1080, 2340);
    EXPECT_TRUE(controller->LanguageForm);
    EXPECT_TRUE(G::_resizeEventFiredOnceAlready);
    t->advance(20);
    EXPECT_FALSE(controller->LanguageForm);
    ASSERT_TRUE(controller->MainMenu);
    // A tenth of the width (108) would be 6.5 mm: the button grows to a fingertip, 9 mm.
    EXPECT_NEAR(G::ButtonSize, 9 / 25.4 * 420, 1e-9);
    EXPECT_NEAR(G::ButtonGap, G::ButtonSize / 5, 1e-9);
}

TEST_F(Controller, UnderTheLauncherItStartsAtOnceAndCapsButtonsAtTheDpi)
{
    start(2560, 1600, 160, true);
    EXPECT_TRUE(controller->LanguageForm);
    t->advance(20);
    EXPECT_EQ(G::ButtonSize, 160);
    EXPECT_EQ(G::ButtonGap, 32);
}

TEST_F(Controller, MainScreenIsBuiltOnceHoweverOftenTheChooserCloses)
{
    start(1280, 800, 160, true);
    t->advance(20);
    auto menu = controller->MainMenu;
    ASSERT_TRUE(menu);
    auto stageChildren = t->stage().numChildren();
    controller->butLang_MouseDown();
    ASSERT_TRUE(controller->LanguageForm);
    // Whatever the forced chooser shows, a close takes it away and only refreshes the titles.
    CustomEvent::Broadcast(CustomEvent::CLOSE_LANGUAGE);
    EXPECT_FALSE(controller->LanguageForm);
    EXPECT_EQ(controller->MainMenu, menu);
    EXPECT_EQ(t->stage().numChildren(), stageChildren);
    // A close with no chooser open changes nothing.
    CustomEvent::Broadcast(CustomEvent::CLOSE_LANGUAGE);
    EXPECT_EQ(controller->MainMenu, menu);
}

TEST_F(Controller, SecondCloseOfTheMusicOverlayDoesNotReadTheMuteFileAgain)
{
    start(1280, 800, 160, true);
    t->advance(20);
    t->rt().files().writeText(G::MusicMuteFileName, "1");
    CustomEvent::Broadcast(CustomEvent::OPEN_MUSIC_LOAD);
    ASSERT_TRUE(controller->MusicLoadForm);
    CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
    EXPECT_FALSE(controller->MusicLoadForm);
    EXPECT_TRUE(G::MuteMusicForce);
    EXPECT_EQ(controller->butMusic->currentFrame(), 2);
    G::MuteMusicForce = false;
    controller->butMusic->gotoAndStop(1);
    CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
    EXPECT_FALSE(G::MuteMusicForce);
    EXPECT_EQ(controller->butMusic->currentFrame(), 1);
}

TEST_F(Controller, RatingPromptOpensOnTopAndClosesOnItsEvent)
{
    start(1280, 800, 160, true);
    t->advance(20);
    CustomEvent::Broadcast(CustomEvent::OPEN_RATING);
    ASSERT_TRUE(controller->RatingForm);
    EXPECT_EQ(t->stage().childAt(t->stage().numChildren() - 1), controller->RatingForm);
    CustomEvent::Broadcast(CustomEvent::CLOSE_RATING);
    EXPECT_FALSE(controller->RatingForm);
    CustomEvent::Broadcast(CustomEvent::CLOSE_RATING);
}

TEST_F(Controller, BookFoldersAndReopening)
{
    struct Case {
        char const* preview;
        char const* folder;
    };
    std::vector<Case> cases = {
        { "ClassPreviewTheBoredDog", "Mini Wants To Play" },
        { "ClassPreviewTheMagicBox", "Magic Box" },
        { "ClassPreviewPopoAndTheRabbit", "Popo and the rabbit" },
        { "ClassPreviewTediAndTheBallon", "Tedi and the Ballon" },
        { "ClassPreviewNoSuchBook", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ(main::BookFolderFor(c.preview), c.folder);

    start(1280, 800, 160, true);
    t->advance(20);
    controller->LoadBook("ClassPreviewTheBoredDog");
    auto first = controller->CurrentBook;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->BookName, "Mini Wants To Play");
    EXPECT_EQ(controller->CurrentBookName, "ClassPreviewTheBoredDog");
    first->setVisible(false);
    controller->LoadBook("ClassPreviewTheBoredDog");
    EXPECT_EQ(controller->CurrentBook, first);
    EXPECT_TRUE(first->visible());
    controller->LoadBook("ClassPreviewTheMagicBox");
    EXPECT_NE(controller->CurrentBook, first);
    EXPECT_EQ(controller->BookContainer->numChildren(), 1u);
    EXPECT_FALSE(first->parent());
    controller->LoadBook("ClassPreviewNoSuchBook");
    EXPECT_FALSE(controller->CurrentBook);
}
