/*
 * Drives the shell's roller, a wrapping row of ten previews numbered 0 to 9, through simulated
 * touches and frame ticks and checks where the row ends up. Each test calls start(), which builds
 * a fresh runtime and main screen and waits until three previews are shown. The gesture helpers
 * then send touches to the runtime, and tick() lets the roller react to them. Some tests skip the
 * gestures and call the roller's own methods. The checks read main's fields directly, chiefly
 * Roller_VisibleMovies, the ordered list of shown previews, and LatestNums, the recent steps of
 * movement.
 */
#include "shell/main.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

struct Screen {
    double w;
    double h;
    double dpi;
};

constexpr Screen Tablet { 1280, 800, 160 };
constexpr Screen Phone { 1080, 2340, 420 };

class Roller : public ::testing::Test {
protected:
    // Called by the tests themselves instead of from SetUp, so that a test can choose its screen
    // and can start again for each case. A failed ASSERT in here leaves only this function, not
    // the test that called it.
    void start(Screen s = Tablet)
    {
        // The global container and the random generator are static, so what an earlier test or
        // case left in them would carry over.
        G::ResetForTests();
        Random::ResetForTests();
        platform::Device d;
        d.dpi = s.dpi;
        d.screenWidth = s.w;
        d.screenHeight = s.h;
        d.visibleBounds = { 0, 0, s.w, s.h };
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d);
        ASSERT_TRUE(t->loadArt());
        t->stage().setFrameRate(main::FrameRate);
        // These two files must be written before main::Create, so that the screen finds a saved
        // language when it starts and the chooser can close without a touch.
        t->rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        t->rt().files().writeText(G::CountryFileName, "us|en,es");
        // The stage gets its size and the size rule is applied before main exists, because the
        // previews are laid out from the stage size.
        t->resize(s.w, s.h);
        G::ApplyStageSizeRule();
        c = main::Create();
        t->stage().addChild(c);
        // The chooser takes the saved language and closes by itself; the main screen follows.
        t->advance(20);
        // Later helpers dereference MainMenu and index the row without checking, so both are
        // established here.
        ASSERT_TRUE(c->MainMenu);
        ASSERT_EQ(c->Roller_VisibleMovies.size(), 3u);
    }
    // Loops over cases also call this by hand between two cases, and GoogleTest calls it once more
    // at the end. Resetting an empty pointer does nothing, so the repeated call has no further
    // effect on c and t.
    void TearDown() override
    {
        // The test's hold on the screen goes before the runtime that the screen was built on.
        c.reset();
        t.reset();
        G::ResetForTests();
    }

    platform::Runtime& rt() { return t->rt(); }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            rt().frameTick();
    }
    // Needs a preview that has already been made: at() checks the index, but the slot of a preview
    // that has not been shown yet is null.
    platform::Clip& preview(int index) { return *c->RollerMovies.at(static_cast<size_t>(index)); }
    platform::Clip& slider(int index)
    {
        return *std::dynamic_pointer_cast<platform::Clip>(preview(index).timelineChild("Slider"));
    }
    platform::TextBox& titleBox(int index, char const* name)
    {
        auto details = std::dynamic_pointer_cast<platform::Clip>(preview(index).timelineChild("Details"));
        return *std::dynamic_pointer_cast<platform::TextBox>(details->timelineChild(name));
    }
    // The middle of the row only while exactly three previews are shown, as right after start().
    int centre() const { return c->Roller_VisibleMovies.at(1); }
    // A point in the middle of the preview at the centre of the row.
    double pressX() const { return G::_stageWidth / 2; }
    double pressY() const { return G::_stageHeight / 2; }

    // Presses, moves the pointer by `dx` on each of `ticks` ticks, and keeps the finger down.
    void press(double x) { rt().touchDown(x, pressY()); }
    // Each tick sees exactly one move, sent just before it. A dx of 0 keeps the finger down
    // without shifting it. The final x is returned so that the next drag or the release continues
    // from there: drag(-25, 6, 640) returns 490.
    double drag(double dx, int ticks, double x)
    {
        for (int i = 0; i < ticks; ++i) {
            x += dx;
            rt().touchMove(x, pressY());
            tick();
        }
        return x;
    }
    void release(double x) { rt().touchUp(x, pressY()); }
    // The same frame handler serves dragging and coasting, so the running flag alone does not tell
    // them apart.
    bool coasting() const { return c->Running_RollerCurrentEnterFrame && !c->Roller_dragging; }

    // Checks what must hold after any tick: the indices run upward and wrap from 9 to 0,
    // neighbours touch at the same height, and the list agrees with what is attached to the menu.
    // The ASSERT on an empty row also protects callers' use of front() and back().
    void expectRowInvariants()
    {
        auto const& row = c->Roller_VisibleMovies;
        ASSERT_FALSE(row.empty());
        for (size_t k = 1; k < row.size(); ++k) {
            EXPECT_EQ(row[k], (row[k - 1] + 1) % 10);
            auto& left = preview(row[k - 1]);
            auto& right = preview(row[k]);
            // Neighbours overlap by half a pixel. With the left one at 100 and 600 wide, the right
            // one starts at 699.5.
            EXPECT_NEAR(right.x(), left.x() + left.width() - 0.5, 1e-9);
            EXPECT_EQ(right.y(), left.y());
        }
        // Exactly the previews in the list are on the menu layer.
        int attached = 0;
        for (int i = 0; i < 10; ++i) {
            auto const& p = c->RollerMovies[static_cast<size_t>(i)];
            bool listed = std::find(row.begin(), row.end(), i) != row.end();
            // A slot that is still null counts as not on the menu, which is right for a preview
            // that was not needed so far.
            bool onMenu = p && p->parent() == c->MainMenu.get();
            EXPECT_EQ(listed, onMenu) << "preview " << i;
            attached += onMenu;
        }
        // The loop above asks only whether an index is listed, not how often. A row longer than
        // ten would repeat an index and pass there, but its size would exceed the attached count
        // here.
        EXPECT_EQ(attached, static_cast<int>(row.size()));
    }

    // Declared before c, so that plain member destruction also releases c first, as TearDown does.
    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<main> c;
};

}

TEST_F(Roller, StartsAtRestWithNineZeroOneAndOnlyZeroPlaying)
{
    start();
    // Preview 0 sits in the middle, and its left neighbour is 9 because the indices wrap.
    EXPECT_EQ(c->Roller_VisibleMovies, (std::vector<int> { 9, 0, 1 }));
    expectRowInvariants();
    // Only the three shown previews exist yet.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(static_cast<bool>(c->RollerMovies[static_cast<size_t>(i)]), i == 9 || i == 0 || i == 1) << i;
    EXPECT_TRUE(slider(0).isPlaying());
    EXPECT_FALSE(slider(9).isPlaying());
    EXPECT_FALSE(slider(1).isPlaying());
    EXPECT_EQ(slider(9).currentFrame(), 1);
    EXPECT_FALSE(c->Running_RollerCurrentEnterFrame);
    EXPECT_NEAR(preview(0).x(), (G::_stageWidth - preview(0).width()) / 2, 1e-9);
    // Resting rows cost nothing per tick: the rest of the screen keeps its own ticks only.
    auto before = preview(0).x();
    tick(5);
    EXPECT_EQ(preview(0).x(), before);
}

TEST_F(Roller, TheFrameTickIsHeardOnlyWhileDraggingOrCoasting)
{
    start();
    tick();
    // Other parts of the screen listen to the frame tick too, so the test compares against this
    // count instead of a fixed number.
    size_t resting = rt().onEnterFrame().size();
    press(pressX());
    EXPECT_EQ(rt().onEnterFrame().size(), resting + 1);
    double x = drag(30, 5, pressX());
    release(x);
    tick();
    EXPECT_TRUE(coasting());
    // Still one more than at rest: coasting goes on with the listener that the press added and
    // does not add a second one.
    EXPECT_EQ(rt().onEnterFrame().size(), resting + 1);
    // The limit only stops a row that fails to settle from hanging the test. At 0.91 a tick, a
    // step of 30 falls to 1 or less after 37 ticks.
    for (int i = 0; i < 200 && c->Running_RollerCurrentEnterFrame; ++i)
        tick();
    EXPECT_FALSE(c->Running_RollerCurrentEnterFrame);
    EXPECT_EQ(rt().onEnterFrame().size(), resting);
    // At rest again, the previews more than half on screen play.
    bool anyPlaying = false;
    for (int i : c->Roller_VisibleMovies)
        anyPlaying = anyPlaying || slider(i).isPlaying();
    EXPECT_TRUE(anyPlaying);
}

TEST_F(Roller, DraggingBringsPreviewsInFromTheTrailingSideAndWrapsAround)
{
    // The expected arrivals begin with the preview already at that end. A drag to the right brings
    // lower numbers in at the front, a drag to the left higher ones in at the back. Twelve entries
    // go past a full round of ten.
    struct Case {
        double dx;
        std::vector<int> arrivals;
    };
    // The pointer may leave the stage here: only its moves count.
    std::vector<Case> cases = {
        { +40, { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 8 } },
        { -40, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 } },
    };
    for (auto const& k : cases) {
        SCOPED_TRACE(k.dx);
        start();
        std::vector<int> arrivals { k.dx > 0 ? c->Roller_VisibleMovies.front() : c->Roller_VisibleMovies.back() };
        press(pressX());
        double x = pressX();
        std::set<platform::Clip*> created;
        for (int step = 0; step < 400 && arrivals.size() < k.arrivals.size(); ++step) {
            // A copy, since drag() changes the live list that the reference after refers to.
            auto before = c->Roller_VisibleMovies;
            x = drag(k.dx, 1, x);
            auto const& after = c->Roller_VisibleMovies;
            // One attach and one detach per tick at most.
            ASSERT_LE(std::max(after.size(), before.size()) - std::min(after.size(), before.size()), 1u);
            int end = k.dx > 0 ? after.front() : after.back();
            // The end preview stays the same over many ticks, so only a change counts as an
            // arrival.
            if (end != arrivals.back())
                arrivals.push_back(end);
            expectRowInvariants();
            for (int i : after)
                created.insert(&preview(i));
        }
        EXPECT_EQ(arrivals, k.arrivals);
        // Coming round again reuses the previews made the first time.
        EXPECT_EQ(created.size(), 10u);
        release(x);
        TearDown();
    }
}

TEST_F(Roller, OnlyAPressWhoseFingerStayedNearOpensTheBookOnARestingRoller)
{
    // What decides is the farthest point the finger reached, not where it was lifted: the path
    // ending at { 10, 0 } passes through 120 and must not open the book. The diagonal { 11, 11 }
    // lies about 15.6 pixels from the press, just under the limit of 16.
    struct Case {
        char const* name;
        bool flickFirst;
        std::vector<platform::Point> path; // pointer positions relative to the press, one a tick
        bool opens;
    };
    // At 160 DPI a tenth of an inch is 16 pixels, in any direction.
    std::vector<Case> cases = {
        { "still tap", false, {}, true },
        { "a finger's jitter", false, { { 5, 3 }, { -4, 8 }, { 2, -6 } }, true },
        { "net move under a tenth of an inch", false, { { 15.9, 0 } }, true },
        { "diagonal under a tenth of an inch", false, { { 11, 11 } }, true },
        { "net move of a tenth of an inch", false, { { -16, 0 } }, false },
        { "wander and come back", false, { { 60, 0 }, { 120, 0 }, { 40, 0 }, { 10, 0 } }, false },
        { "out and back to the very start", false, { { -40, 0 }, { 0, 0 } }, false },
        { "vertical swipe", false, { { 0, 40 }, { 0, 80 }, { 2, 120 } }, false },
        { "up and back down", false, { { 0, -60 }, { 0, 0 } }, false },
        { "drag", false, { { 40, 0 }, { 80, 0 }, { 120, 0 } }, false },
        { "still tap on a coasting roller", true, {}, false },
    };
    for (auto const& k : cases) {
        SCOPED_TRACE(k.name);
        start();
        int centred = centre();
        // Four fast moves and a release without a pause leave the row coasting. The preview under
        // the next press is then not known beforehand, which -1 records.
        if (k.flickFirst) {
            press(pressX());
            release(drag(-30, 4, pressX()));
            tick();
            ASSERT_TRUE(coasting());
            centred = -1;
        }
        platform::Point const p0 { pressX(), pressY() };
        // The preview under the press after a flick has moved; remember whichever is hit.
        press(p0.x);
        ASSERT_TRUE(c->LastestMouseDown);
        // The name is copied at the press, so the check after the release does not depend on what
        // LastestMouseDown holds by then.
        std::string pressedClass = c->LastestMouseDown->className();
        if (centred >= 0) {
            EXPECT_EQ(pressedClass, c->RollerClasses[static_cast<size_t>(centred)]);
        }
        // Starts at the press itself, so that a case with an empty path lifts the finger exactly
        // where it went down.
        platform::Point at = p0;
        for (auto const& p : k.path) {
            // Offsets count from the press, not from the previous point, so { 0, 0 } means back at
            // the start.
            at = { p0.x + p.x, p0.y + p.y };
            rt().touchMove(at.x, at.y);
            tick();
        }
        rt().touchUp(at.x, at.y);
        EXPECT_EQ(c->CurrentBookName, k.opens ? pressedClass : "");
        TearDown();
    }
}

TEST_F(Roller, HoldingStillBeforeTheReleaseStopsDeadAndAFlickCoasts)
{
    // The limit lies between one and two still ticks: one still tick before the release keeps the
    // flick alive, two end it.
    struct Case {
        char const* name;
        int stillTicks;
        bool coasts;
    };
    std::vector<Case> cases = {
        { "flick", 0, true },
        { "one still tick", 1, true },
        { "two still ticks", 2, false },
        { "many still ticks", 12, false },
    };
    for (auto const& k : cases) {
        SCOPED_TRACE(k.name);
        start();
        press(pressX());
        double x = drag(-25, 6, pressX());
        x = drag(0, k.stillTicks, x);
        release(x);
        double before = preview(c->Roller_VisibleMovies.front()).x();
        tick();
        double after = preview(c->Roller_VisibleMovies.front()).x();
        EXPECT_EQ(c->Running_RollerCurrentEnterFrame, k.coasts);
        // The flag alone could be right while the row still shifts, so the position must change
        // exactly when the row is meant to coast.
        EXPECT_EQ(after != before, k.coasts);
        TearDown();
    }
}

TEST_F(Roller, CoastingDampsByNinetyOnePercentAndRestsAtMagnitudeOne)
{
    start();
    press(pressX());
    release(drag(-20, 5, pressX()));
    // Five equal moves: the first coasting step is already damped once.
    ASSERT_EQ(c->LatestNums, (std::vector<double>(5, -20)));
    double x = preview(0).x();
    tick();
    // The first coasting tick replaces the five drag samples by one damped step, -20 * 0.91 =
    // -18.2, and moves the row by that same amount.
    ASSERT_EQ(c->LatestNums.size(), 1u);
    EXPECT_NEAR(c->LatestNums[0], -20 * 0.91, 1e-9);
    EXPECT_NEAR(preview(0).x() - x, -20 * 0.91, 1e-9);
    // Starts at 1 because the tick above was already the first coasting one.
    int ticks = 1;
    while (c->Running_RollerCurrentEnterFrame && ticks < 500) {
        tick();
        ++ticks;
    }
    // 20 × 0.91^n first reaches magnitude 1 or less at n = 32.
    EXPECT_EQ(ticks, 32);
    EXPECT_LE(std::abs(c->LatestNums.at(0)), 1);
    // The last step above 1, damped once, is still above 0.91. The bound of 0.91 squared therefore
    // leaves room for one further damping, but not for two.
    EXPECT_GT(std::abs(c->LatestNums.at(0)), 0.91 * 0.91);
}

TEST_F(Roller, APressHeldOnACoastingRollerDropsTheOldVelocityWithinTwoTicks)
{
    start();
    press(pressX());
    double x = drag(-30, 5, pressX());
    release(x);
    tick(3);
    ASSERT_TRUE(coasting());
    ASSERT_EQ(c->LatestNums.size(), 1u);
    // Makes sure that the next press catches a row that is really moving; below magnitude 1 it
    // would be about to stop by itself.
    ASSERT_LT(c->LatestNums[0], -1);
    press(x);
    EXPECT_TRUE(c->Roller_dragging);
    // A press that catches a moving row may only stop or drag it, so opening a book is ruled out
    // from the moment of the press.
    EXPECT_FALSE(c->EnableEnterBook);
    tick();
    ASSERT_EQ(c->LatestNums.size(), 2u);
    tick();
    // Compares the whole list: after two held ticks it contains two zeros and nothing of the
    // coasting step, so the release has no speed to go on with.
    EXPECT_EQ(c->LatestNums, (std::vector<double> { 0, 0 }));
    double before = preview(c->Roller_VisibleMovies.front()).x();
    release(x);
    tick();
    EXPECT_FALSE(c->Running_RollerCurrentEnterFrame);
    EXPECT_EQ(preview(c->Roller_VisibleMovies.front()).x(), before);
    EXPECT_EQ(c->CurrentBookName, "");
}

TEST_F(Roller, FirstPreviewSizingFollowsTheFreeAreaAndLaterOnesShareItsHeight)
{
    struct Case {
        char const* name;
        Screen screen;
        bool heightLimited;
    };
    std::vector<Case> cases = {
        { "tablet, landscape", Tablet, true },
        { "phone, landscape", { 2340, 1080, 420 }, true },
        { "phone, portrait", Phone, false },
    };
    for (auto const& k : cases) {
        SCOPED_TRACE(k.name);
        start(k.screen);
        double W = k.screen.w, H = k.screen.h;
        // The expected size is worked out here from the screen. The first preview takes this width
        // unless its height would then exceed limit, in which case the height is set to limit and
        // the width shrinks in proportion. Exactly one of the two bounds is met in each case.
        double startWidth = W - 0.5 * G::ButtonSize - 3 * G::ButtonGap;
        double limit = H - G::ButtonSize - 2 * G::ButtonGap;
        auto& first = preview(0);
        if (k.heightLimited) {
            EXPECT_NEAR(first.height(), limit, 1e-9);
            EXPECT_LT(first.width(), startWidth);
        } else {
            EXPECT_NEAR(first.width(), startWidth, 1e-9);
            EXPECT_LT(first.height(), limit);
        }
        EXPECT_NEAR(c->PreviewWidth, first.width(), 1e-9);
        EXPECT_NEAR(c->PreviewHeight, first.height(), 1e-9);
        EXPECT_NEAR(first.scaleX(), first.scaleY(), 1e-12);
        // Centred vertically, but no higher than a button and a gap from the top. At the full
        // height limit, centring would give only half a button plus a gap, so the lower bound wins
        // and the preview ends one gap above the bottom edge.
        EXPECT_NEAR(first.y(), std::max((H - first.height()) / 2, G::ButtonSize + G::ButtonGap), 1e-9);
        press(pressX());
        // Forty moves of 60 pixels, 2400 in all, bring in previews that did not exist at the
        // start, so their sizing is checked as well.
        release(drag(-60, 40, pressX()));
        for (int i = 0; i < 10; ++i) {
            if (c->RollerMovies[static_cast<size_t>(i)]) {
                EXPECT_NEAR(preview(i).height(), c->PreviewHeight, 1e-9) << i;
            }
        }
        TearDown();
    }
}

TEST_F(Roller, APreviewPlaysAtRestOnlyWhenMoreThanHalfOfItIsOnScreen)
{
    struct Case {
        char const* name;
        // With a width of 600 and a nudge of 1, -0.5 from the left edge gives x = -299, and from
        // the right edge of a 1080 stage x = 779. Both leave 301 of the 600 pixels on screen.
        double x; // of preview 0, as a multiple of its width, from the left or the right edge
        bool fromRight;
        double nudge; // pixels more on screen
        bool plays;
    };
    std::vector<Case> cases = {
        // Halving is exact in binary, so this is exactly half on screen.
        { "half off the left", -0.5, false, 0, false },
        { "a pixel more than half, left", -0.5, false, 1, true },
        { "a pixel less than half, right", -0.5, true, -1, false },
        { "a pixel more than half, right", -0.5, true, 1, true },
        { "entirely on screen", 0, false, 10, true },
    };
    // On a portrait phone a preview is narrower than the screen, so it can be entirely on it.
    start(Phone);
    auto& p = preview(0);
    double w = p.width();
    // The last case puts the preview at x = 10, so its width plus 10 must fit on the stage for it
    // to be entirely visible.
    ASSERT_LT(w + 10, G::_stageWidth);
    for (auto const& k : cases) {
        SCOPED_TRACE(k.name);
        // Only the preview's own place counts, so it is set alone.
        p.setX(k.fromRight ? G::_stageWidth + k.x * w - k.nudge : k.x * w + k.nudge);
        // Stops the slider left playing by the case before, so that a playing slider afterwards is
        // the work of Resume_Visible_Movie alone.
        c->StopAll_Visible_Movies();
        ASSERT_FALSE(slider(0).isPlaying());
        c->Resume_Visible_Movie();
        EXPECT_EQ(slider(0).isPlaying(), k.plays);
        EXPECT_EQ(slider(0).currentFrame(), 1);
    }
}

TEST_F(Roller, RandomDragsKeepTheRowWhole)
{
    start();
    // The fixed seed repeats the same gestures on every run with the same standard library. The
    // distributions may give other values with another library.
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> speed(-150, 150);
    std::uniform_int_distribution<int> length(1, 30);
    double x = pressX();
    for (int gesture = 0; gesture < 60; ++gesture) {
        press(pressX());
        x = pressX();
        if (!c->Roller_dragging)
            continue; // the press fell in a gap of the row; nothing to drag
        double v = speed(gen);
        int n = length(gen);
        for (int i = 0; i < n; ++i) {
            auto before = c->Roller_VisibleMovies;
            x = drag(v, 1, x);
            // The sizes are unsigned, so they are converted before subtracting; otherwise a
            // shrinking row would give a huge difference.
            ASSERT_LE(std::abs(static_cast<long>(c->Roller_VisibleMovies.size()) - static_cast<long>(before.size())), 1);
            expectRowInvariants();
        }
        release(x);
        // Often shorter than the coast itself: a step of 150 needs 54 ticks to fall to 1. Many of
        // the next presses therefore land on a moving row.
        int coast = length(gen);
        for (int i = 0; i < coast; ++i) {
            tick();
            expectRowInvariants();
        }
    }
    // After many rounds of leaving and rejoining the row, a preview must still have the common
    // height, so reuse may not scale it again.
    for (int i = 0; i < 10; ++i) {
        if (c->RollerMovies[static_cast<size_t>(i)]) {
            EXPECT_NEAR(preview(i).height(), c->PreviewHeight, 1e-9);
        }
    }
}

TEST_F(Roller, TitlesFollowTheLanguageAndLatePreviewsGetTheCurrentOne)
{
    start();
    auto english = titleBox(0, "Title").text();
    // Without this, an empty title could match an empty lookup and the comparison below would
    // prove nothing.
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(english, G::GetStringFromLang("ClassPreviewPopoAndTheRabbit"));
    EXPECT_EQ(titleBox(0, "Details").text(), G::GetStringFromLang("ClassPreviewPopoAndTheRabbitDesc"));
    // The text may be set smaller to fit its box, so the size is only bounded from above, while
    // SavedMaxSize keeps the cap itself under the string's key.
    EXPECT_LE(titleBox(0, "Title").currentFormat().size, 45);
    EXPECT_LE(titleBox(0, "Details").currentFormat().size, 38);
    EXPECT_EQ(c->SavedMaxSize.at("ClassPreviewPopoAndTheRabbit"), 45);
    EXPECT_EQ(c->SavedMaxSize.at("ClassPreviewPopoAndTheRabbitDesc"), 38);

    G::Language = "es";
    // The titles are refreshed by this call, made after the language is set.
    c->UpdateTitleAllTitles();
    auto spanish = titleBox(0, "Title").text();
    EXPECT_NE(spanish, english);
    EXPECT_EQ(spanish, G::GetStringFromLang("ClassPreviewPopoAndTheRabbit"));
    // Preview 2 must not exist yet, or it would have been made in English and the check below
    // would not cover creation after the language change.
    ASSERT_FALSE(c->RollerMovies[2]);
    press(pressX());
    release(drag(-60, 40, pressX()));
    ASSERT_TRUE(c->RollerMovies[2]);
    EXPECT_EQ(titleBox(2, "Title").text(), G::GetStringFromLang("ClassPreviewWhoIsBetter"));
    // The cap of a key stays the design size whatever the box shows later.
    EXPECT_EQ(c->SavedMaxSize.at("ClassPreviewPopoAndTheRabbit"), 45);
}

// The row keeps previews out to a fifth of the stage's width beyond either edge: on the trailing
// side a preview joins while the end one starts inside that band; on the leading side the end one
// leaves once it lies wholly beyond it. Each case starts from the two previews 9 and 0 and puts
// one preview edge a pixel to one side of the band's edge.
TEST_F(Roller, TheRowReachesAFifthOfTheWidthBeyondEachEdge)
{
    // Names the preview edge that a case places: the left or right side of the first or last
    // preview in the row.
    enum class Edge { FirstLeft, LastLeft, FirstRight, LastRight };
    struct Case {
        char const* what;
        // True fills the row for a move to the right, where previews join at the front and leave
        // at the back. False is the mirror image.
        bool after;
        Edge edge;
        // On a stage 1280 wide, -0.2 and 1.2 put the band's edges at -256 and 1536.
        double band; // in stage widths
        double nudge; // pixels
        std::vector<int> row;
    };
    std::vector<Case> cases = {
        { "moving right, first starts inside the band", true, Edge::FirstLeft, -0.2, 1, { 8, 9, 0 } },
        { "moving right, first starts beyond it", true, Edge::FirstLeft, -0.2, -1, { 9, 0 } },
        { "moving right, last starts beyond the band", true, Edge::LastLeft, 1.2, 1, { 8, 9 } },
        { "moving right, last starts inside it", true, Edge::LastLeft, 1.2, -1, { 8, 9, 0 } },
        { "moving left, last ends inside the band", false, Edge::LastRight, 1.2, -1, { 9, 0, 1 } },
        { "moving left, last ends beyond it", false, Edge::LastRight, 1.2, 1, { 9, 0 } },
        { "moving left, first ends beyond the band", false, Edge::FirstRight, -0.2, -1, { 0, 1 } },
        { "moving left, first ends inside it", false, Edge::FirstRight, -0.2, 1, { 9, 0, 1 } },
    };
    for (auto const& cs : cases) {
        SCOPED_TRACE(cs.what);
        start();
        // Takes the preview at the back off the row, turning { 9, 0, 1 } into { 9, 0 }, so that
        // both ends have room for a new one.
        c->Roller_RemoveMovie(true);
        ASSERT_EQ(c->Roller_VisibleMovies, (std::vector<int> { 9, 0 }));
        double W = G::_stageWidth;
        auto& first = preview(9);
        auto& last = preview(0);
        ASSERT_LT(first.width(), W) << "the cases assume previews narrower than the stage";
        double edge = cs.edge == Edge::FirstLeft ? first.x()
            : cs.edge == Edge::LastLeft          ? last.x()
            : cs.edge == Edge::FirstRight        ? first.x() + first.width()
                                                 : last.x() + last.width();
        // Shifts the whole row by the distance from the edge's present place to its target. With a
        // target of -255 and an edge at -700, that is 445 to the right.
        c->MoveAndSync_Visible_Movies(cs.band * W + cs.nudge - edge);
        c->Roller_FillMissingMovies(cs.after);
        // One call can both add and remove. With the last preview starting at 1537, preview 0
        // leaves at the back while 8 joins at the front, giving { 8, 9 }.
        EXPECT_EQ(c->Roller_VisibleMovies, cs.row);
        expectRowInvariants();
    }
}
