/*
 * Runs the main controller in a test runtime on virtual time and checks its screens, overlays,
 * books and music start. Each test calls start() itself, because screen size, dpi and launcher
 * mode differ between tests; start() resets the global state, prepares the runtime and its files,
 * and only then creates the controller. Most tests then advance the clock by 20 ms, enough for the
 * language chooser to close and the main screen to appear. After that they broadcast events or
 * call the press handlers directly and look at the controller's public members and the stage's
 * children.
 */
#include "l10n/ClassLanguageChoose.h"
#include "music/ClassMusic.h"
#include "music/ClassMusicLoad.h"
#include "rating/ClassRatingForm.h"
#include "reader/ClassBook.h"
#include "shell/main.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

class Controller : public ::testing::Test {
protected:
    // A failed ASSERT in here only leaves this helper, not the calling test. The language and
    // country files have to be written before main::Create(), as the chooser depends on them right
    // away.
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
        // Here the stage has its size before the controller exists. Without the launcher the test
        // sends the first resize itself, after creation.
        if (underLauncher) {
            t->resize(w, h);
            G::ApplyStageSizeRule();
        }
        controller = main::Create();
        t->stage().addChild(controller);
    }
    // The controller goes before the runtime it was created on. A second call finds both pointers
    // empty and does no harm, which the test that calls this by hand relies on, since the
    // framework calls it once more.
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
    // The first draw of the generator seeded from the clock at the start: the test clock's
    // 1700000000000 ms is seed -807049216 (its low 32 bits), whose first draw is 0.961136...
    EXPECT_EQ(Random::seed(), -807049216);
    // The session number is the first six decimals of that first draw.
    EXPECT_EQ(G::SessionNum, 961136);
    t->resize(1080, 2340);
    EXPECT_TRUE(controller->LanguageForm);
    EXPECT_TRUE(G::_resizeEventFiredOnceAlready);
    t->advance(20);
    EXPECT_FALSE(controller->LanguageForm);
    // ASSERT rather than EXPECT: without the main screen the sizes below would mean nothing.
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
    // A tenth of the width would be 256 pixels, so the cap at the dpi value, 160, applies; the gap
    // is a fifth of that, 32.
    EXPECT_EQ(G::ButtonSize, 160);
    EXPECT_EQ(G::ButtonGap, 32);
}

TEST_F(Controller, MainScreenIsBuiltOnceHoweverOftenTheChooserCloses)
{
    start(1280, 800, 160, true);
    t->advance(20);
    // Holding the pointer keeps the first menu alive, so a rebuilt one could not appear at the
    // same address and pass as equal.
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
    // Written after the start, so the mute state can only turn on through a later read of the
    // file, here at the first close.
    t->rt().files().writeText(G::MusicMuteFileName, "1");
    CustomEvent::Broadcast(CustomEvent::OPEN_MUSIC_LOAD);
    ASSERT_TRUE(controller->MusicLoadForm);
    CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
    EXPECT_FALSE(controller->MusicLoadForm);
    EXPECT_TRUE(G::MuteMusicForce);
    EXPECT_EQ(controller->butMusic->currentFrame(), 2);
    // The file still says "1". Setting flag and button back by hand makes a second read visible:
    // it would turn both on again.
    G::MuteMusicForce = false;
    controller->butMusic->gotoAndStop(1);
    CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
    EXPECT_FALSE(G::MuteMusicForce);
    EXPECT_EQ(controller->butMusic->currentFrame(), 1);
}

TEST_F(Controller, TheMusicOverlayNeverCoversAnOpenBookNorTakesItsPresses)
{
    // Both orders matter: the overlay must come up hidden over an open book, and must hide when a
    // book opens under it.
    for (bool bookFirst : { true, false }) {
        SCOPED_TRACE(bookFirst ? "book opened before the overlay" : "book opened under the overlay");
        start(1280, 800, 160, true);
        t->advance(20);
        if (bookFirst)
            controller->LoadBook("ClassPreviewTheMagicBox");
        CustomEvent::Broadcast(CustomEvent::OPEN_MUSIC_LOAD);
        ASSERT_TRUE(controller->MusicLoadForm);
        if (!bookFirst) {
            EXPECT_TRUE(controller->MusicLoadForm->visible());
            controller->LoadBook("ClassPreviewTheMagicBox");
        }
        ASSERT_TRUE(controller->CurrentBook && controller->CurrentBook->visible());
        EXPECT_FALSE(controller->MusicLoadForm->visible());
        // The middle of the screen, where the overlay's panel stands, belongs to the reader.
        auto* hit = t->stage().hitTest({ 640, 400 });
        // The hit object may lie deep inside the overlay, so its whole chain of parents is
        // checked.
        for (auto* o = hit; o; o = o->parent())
            EXPECT_NE(o, controller->MusicLoadForm.get());
        CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
        EXPECT_FALSE(controller->MusicLoadForm);
        // start() runs again in the next round, so the controller and runtime of this round are
        // released first.
        TearDown();
    }
}

TEST_F(Controller, APressOnTheMusicOverlayReachesTheScreenBelow)
{
    start(1280, 800, 160, true);
    t->advance(20);
    // Taken before the overlay opens. The same object must be hit afterwards although the overlay
    // is visible, so the overlay lets the press through.
    auto* below = t->stage().hitTest({ 640, 400 });
    ASSERT_TRUE(below);
    CustomEvent::Broadcast(CustomEvent::OPEN_MUSIC_LOAD);
    ASSERT_TRUE(controller->MusicLoadForm && controller->MusicLoadForm->visible());
    EXPECT_EQ(t->stage().hitTest({ 640, 400 }), below);
    CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
}

TEST_F(Controller, RatingPromptOpensOnTopAndClosesOnItsEvent)
{
    start(1280, 800, 160, true);
    t->advance(20);
    CustomEvent::Broadcast(CustomEvent::OPEN_RATING);
    ASSERT_TRUE(controller->RatingForm);
    // The last child of the stage is drawn on top.
    EXPECT_EQ(t->stage().childAt(t->stage().numChildren() - 1), controller->RatingForm);
    CustomEvent::Broadcast(CustomEvent::CLOSE_RATING);
    EXPECT_FALSE(controller->RatingForm);
    // A close with no prompt open must be harmless.
    CustomEvent::Broadcast(CustomEvent::CLOSE_RATING);
}

TEST_F(Controller, ASecondOpenOfTheRatingPromptDoesNothing)
{
    start(1280, 800, 160, true);
    t->advance(20);
    auto children = t->stage().numChildren();
    CustomEvent::Broadcast(CustomEvent::OPEN_RATING);
    // Kept so that the comparison after the second open is against a live object; the child count
    // shows that no second prompt was added unseen.
    auto first = controller->RatingForm;
    CustomEvent::Broadcast(CustomEvent::OPEN_RATING);
    EXPECT_EQ(controller->RatingForm, first);
    EXPECT_EQ(t->stage().numChildren(), children + 1);
    CustomEvent::Broadcast(CustomEvent::CLOSE_RATING);
    EXPECT_EQ(t->stage().numChildren(), children);
}

TEST_F(Controller, TheGlobeRightAfterTheChooserClosedOpensAChooserThatStays)
{
    start(1280, 800, 160, true);
    t->advance(20);
    auto children = t->stage().numChildren();
    controller->butLang_MouseDown();
    auto old = controller->LanguageForm;
    ASSERT_TRUE(old && old->visible());
    // Choosing a language hides the chooser at once, while its removal follows on a timer.
    old->SetLanguage("ButLang_0");
    EXPECT_FALSE(old->visible());
    // The globe within the chooser's 10 ms close.
    t->advance(5);
    controller->butLang_MouseDown();
    auto fresh = controller->LanguageForm;
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    // The old chooser is off the stage as soon as the new one opens, without waiting for its
    // timer.
    EXPECT_FALSE(old->parent());
    // Runs well past the old chooser's 10 ms. Its pending close must not take the new chooser
    // away.
    t->advance(50);
    EXPECT_EQ(controller->LanguageForm, fresh);
    EXPECT_TRUE(fresh->visible());
    EXPECT_EQ(fresh->parent(), &t->stage());
    EXPECT_EQ(t->stage().numChildren(), children + 1);
}

TEST_F(Controller, BookFoldersAndReopening)
{
    struct Case {
        char const* preview;
        char const* folder;
    };
    // The last entry shows that an unknown preview name gives an empty folder, not an error.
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
    // The child turns two pages, makes the text larger and leaves; the same preview brings the
    // book back where it was left.
    first->ButBookRight_mouseDown();
    first->ButBookRight_mouseDown();
    first->ButPlus_mouseDown();
    int const layout = first->CurrentLayout();
    // Two turns from page 1. ASSERT, because the check after reopening compares with this page.
    ASSERT_EQ(first->CurrentPage, 3);
    first->ButBookBack_mouseDown();
    EXPECT_FALSE(first->visible());
    controller->LoadBook("ClassPreviewTheBoredDog");
    EXPECT_EQ(controller->CurrentBook, first);
    EXPECT_TRUE(first->visible());
    EXPECT_EQ(first->CurrentPage, 3);
    EXPECT_EQ(first->CurrentLayout(), layout);
    // Another preview replaces the book: the container holds just the new one, and the first has
    // left the tree although this test still owns it.
    controller->LoadBook("ClassPreviewTheMagicBox");
    EXPECT_NE(controller->CurrentBook, first);
    EXPECT_EQ(controller->BookContainer->numChildren(), 1u);
    EXPECT_FALSE(first->parent());
    // With no folder for the name, the current book is dropped and none takes its place.
    controller->LoadBook("ClassPreviewNoSuchBook");
    EXPECT_FALSE(controller->CurrentBook);
}

// Bottom to top: the sky, the sun, the menu layer, the book layer; what opens later goes above.
// The toolbar sits on the menu layer: the language button at half a gap from the corner, the
// music toggle a gap to its right, both a button high with their drawn aspect.
TEST_F(Controller, LayersAndToolbar)
{
    start(1280, 800, 160, true);
    t->advance(20);
    ASSERT_TRUE(controller->MainMenu);
    auto& stage = t->stage();
    // The position among the stage's children is the drawing order, higher meaning further up.
    // Returns -1 for an object that is not a direct child.
    auto indexOf = [&](platform::DisplayObject const* o) {
        for (size_t i = 0; i < stage.numChildren(); ++i) {
            if (stage.childAt(i).get() == o)
                return static_cast<long>(i);
        }
        return -1L;
    };
    long sky = indexOf(controller->Sky.get()), sun = indexOf(controller->Sun.get());
    long menu = indexOf(controller->MainMenu.get()), books = indexOf(controller->BookContainer.get());
    // Only the sky needs a check for -1: each later layer must have a higher index, so a missing
    // one fails its comparison.
    ASSERT_GE(sky, 0);
    EXPECT_LT(sky, sun);
    EXPECT_LT(sun, menu);
    EXPECT_LT(menu, books);
    controller->butLang_MouseDown();
    EXPECT_GT(indexOf(controller->LanguageForm.get()), books);

    // A tenth of the 1280 width, which lies between the 9 mm minimum (about 57 pixels at 160 dpi)
    // and the cap of 160. The gap is 25.6.
    double const size = 128, gap = size / 5;
    struct Button {
        char const* what;
        platform::ClipPtr clip;
        char const* artClass;
        double x;
    };
    // A fresh clip of the same art class, not yet scaled, gives the aspect the toolbar button has
    // to keep.
    auto natural = [&](char const* artClass) {
        auto clip = t->rt().art().create(artClass);
        return clip->width() / clip->height();
    };
    ASSERT_TRUE(controller->butLang);
    std::vector<Button> buttons = {
        { "language", controller->butLang, "ClassButLang", gap / 2 },
        { "music", controller->butMusic, "ClassButMusic", controller->butLang->width() + gap },
    };
    for (auto const& b : buttons) {
        SCOPED_TRACE(b.what);
        ASSERT_TRUE(b.clip);
        EXPECT_EQ(b.clip->parent(), controller->MainMenu.get());
        EXPECT_DOUBLE_EQ(b.clip->x(), b.x);
        EXPECT_DOUBLE_EQ(b.clip->y(), gap / 2);
        EXPECT_DOUBLE_EQ(b.clip->height(), size);
        EXPECT_NEAR(b.clip->width() / b.clip->height(), natural(b.artClass), 1e-9);
    }
    EXPECT_GT(controller->butMusic->x(), gap / 2 + controller->butLang->width());
}

// The music starts 500 ms after the main screen was built, not sooner.
TEST_F(Controller, MusicStartsHalfASecondAfterTheMainScreen)
{
    start(1280, 800, 160, true);
    // Steps of 1 ms catch the moment the main screen appears to the millisecond, which the 499 + 1
    // split below needs. The limit of 1000 ms ends the loop if it never appears.
    while (!controller->MainMenu && t->rt().now() < 1000)
        t->advance(1);
    ASSERT_TRUE(controller->MainMenu);
    double const built = t->rt().now();
    ASSERT_TRUE(controller->musicModule);
    t->advance(499);
    EXPECT_FALSE(controller->musicModule->HasGroup()) << "started at " << t->rt().now() - built << " ms or sooner";
    t->advance(1);
    EXPECT_TRUE(controller->musicModule->HasGroup()) << "not started " << t->rt().now() - built << " ms after the main screen";
}
