/*
 * Checks music together with the main screen: the loading overlay, the music button, the saved
 * mute choice and the move to the background and back. start writes the saved files, builds the
 * controller on a fresh runtime and records when the open and close events come; the tests then
 * advance the virtual clock, tap the button or switch the foreground state. What they compare is
 * the sound manager's state, the mute flag, the mute file and the button's frame, which have to
 * agree with each other.
 */
#include "MusicInstall.h"

#include "music/ClassMusic.h"
#include "music/ClassMusicLoad.h"
#include "platform/TextBox.h"
#include "shell/main.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"

#include <gtest/gtest.h>

using namespace talvani;
using music_tests::MusicInstall;
using music_tests::TrackNames;
using G = GlobalVarContainer;

namespace {

constexpr double TrackMs = 60000;

// The whole main module on a 1280 × 800 screen, with five quick tracks in its assets folder.
class MusicWithController : public ::testing::Test {
protected:
    // Saved files and the stage size are in place before the controller is created. A null
    // savedMute writes no mute file. A failed ASSERT in here ends only this function, not the test
    // that called it.
    void start(char const* savedMute = nullptr)
    {
        G::ResetForTests();
        Random::ResetForTests();
        platform::Device d;
        d.dpi = 160;
        d.screenWidth = 1280;
        d.screenHeight = 800;
        d.visibleBounds = { 0, 0, 1280, 800 };
        install = std::make_unique<MusicInstall>(TrackNames(5), MusicInstall::Assets::Present, d);
        for (auto const& name : TrackNames(5))
            install->track(name, 100, TrackMs);
        auto& t = *install->t;
        ASSERT_TRUE(t.loadArt());
        t.rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        t.rt().files().writeText(G::CountryFileName, "us|en,es");
        if (savedMute)
            t.rt().files().writeText(G::MusicMuteFileName, savedMute);
        t.resize(1280, 800);
        G::ApplyStageSizeRule();
        m_open = t.stage().subscribe(CustomEvent::OPEN_MUSIC_LOAD, [this] { openedAt = now(); });
        m_close = t.stage().subscribe(CustomEvent::CLOSE_MUSIC_LOAD, [this] { closedAt = now(); });
        controller = main::Create();
        t.stage().addChild(controller);
        t.advance(20);
        ASSERT_TRUE(controller->MainMenu);
    }
    void TearDown() override
    {
        m_open.reset();
        m_close.reset();
        // The controller goes before the runtime whose stage holds it.
        controller.reset();
        install.reset();
        G::ResetForTests();
        Random::ResetForTests();
    }
    double now() const { return install->t->rt().now(); }
    void advance(double ms) { install->t->advance(ms); }
    void pressMusic()
    {
        // Taps the screen at the button's middle instead of calling the controller, so the press
        // takes the same way as a user's.
        auto b = controller->butMusic->boundsOnStage();
        install->t->tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Empty until a choice has been saved.
    std::optional<std::string> muteFile() const { return install->t->rt().files().readText(platform::Area::Storage, G::MusicMuteFileName); }
    // Runs until playback has started and the overlay has closed.
    void loadFully()
    {
        // 500 ms until the music start-up, 1300 for five quick tracks and the close event, and 1
        // to get past the boundary.
        advance(500 + 1300 + 1);
        ASSERT_GE(closedAt, 0);
    }
    platform::SilentSoundManager& sound() { return *install->sound; }

    std::unique_ptr<MusicInstall> install;
    std::shared_ptr<main> controller;
    double openedAt = -1;
    double closedAt = -1;

private:
    platform::Subscription m_open;
    platform::Subscription m_close;
};

std::shared_ptr<platform::TextBox> box(ClassMusicLoad& form, char const* name)
{
    // Null if the child is missing or is not a text box. The callers dereference the result
    // directly, so the names must exist in the artwork.
    return std::dynamic_pointer_cast<platform::TextBox>(form.Gra->timelineChild(name));
}

}

TEST_F(MusicWithController, OverlayCountsToFiveAndClosesAfterTheFifthTrack)
{
    start();
    advance(500);
    ASSERT_GE(openedAt, 0);
    // This copy keeps the form alive after the controller drops its own, so the checks at the end
    // can still look at its timer and children.
    auto form = controller->MusicLoadForm;
    ASSERT_TRUE(form);
    EXPECT_EQ(install->t->stage().childAt(install->t->stage().numChildren() - 1), form);

    // Half the stage high, in its middle.
    auto b = form->Gra->boundsOnStage();
    EXPECT_NEAR(b.height, 400, 1e-6);
    EXPECT_NEAR(b.x + b.width / 2, 640, 1e-6);
    EXPECT_NEAR(b.y + b.height / 2, 400, 1e-6);
    EXPECT_FALSE(box(*form, "NewMusic")->visible());
    EXPECT_EQ(box(*form, "PlayingMusic")->text(), "Loading music");
    EXPECT_EQ(box(*form, "PleaseWait")->text(), "Please wait");

    std::vector<std::string> shown;
    double fifthShownAt = -1;
    // The time limit ends the loop if the overlay does not close. Steps of 10 ms are finer than
    // the 50 ms refresh, so no count is missed.
    while (controller->MusicLoadForm && now() < openedAt + 5000) {
        auto text = box(*form, "Count")->text();
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
            if (text == "5")
                fifthShownAt = now();
        }
        advance(10);
    }
    EXPECT_EQ(shown, std::vector<std::string>({ "0", "1", "2", "3", "4", "5" }));
    // The fifth track is seen at 1.2 s and the count shows it within one refresh.
    EXPECT_LE(fifthShownAt, openedAt + 1200 + 50 + 1e-6);
    EXPECT_NEAR(closedAt, openedAt + 1300, 1e-6);
    EXPECT_FALSE(controller->MusicLoadForm);
    EXPECT_FALSE(form->timer.pending());
    EXPECT_EQ(form->numChildren(), 0u);
    EXPECT_EQ(sound().playing(), "Music0");
    EXPECT_FALSE(sound().paused());
}

TEST_F(MusicWithController, APressInTheFirst500MsChangesNothing)
{
    start();
    advance(100);
    pressMusic();
    EXPECT_EQ(controller->butMusic->currentFrame(), 1);
    EXPECT_FALSE(G::MuteMusicForce);
    EXPECT_FALSE(muteFile());
}

TEST_F(MusicWithController, PressingTwiceResumesWhereItStoppedAndLeavesZero)
{
    start();
    loadFully();
    advance(1000);
    pressMusic();
    EXPECT_EQ(muteFile(), "1");
    EXPECT_EQ(controller->butMusic->currentFrame(), 2);
    EXPECT_TRUE(sound().paused());
    // Only time actually played counts as heard, so the same value 3 s later shows that the pause
    // holds.
    double heard = sound().heardMs();
    advance(3000);
    EXPECT_EQ(sound().heardMs(), heard);
    pressMusic();
    EXPECT_EQ(muteFile(), "0");
    EXPECT_FALSE(G::MuteMusicForce);
    EXPECT_EQ(controller->butMusic->currentFrame(), 1);
    EXPECT_EQ(sound().playing(), "Music0");
    // One play in total: the second press continued the paused track instead of starting it again.
    EXPECT_EQ(sound().plays().size(), 1u);
    // The rest of the first track, and then the second one begins.
    advance(TrackMs - heard - 1);
    EXPECT_EQ(sound().playedNames(), std::vector<std::string>({ "Music0" }));
    advance(2);
    EXPECT_EQ(sound().playedNames(), std::vector<std::string>({ "Music0", "Music1" }));
}

TEST_F(MusicWithController, MutingDuringLoadingStartsPlaybackPaused)
{
    start();
    // 600 ms into the load the overlay is up, and the button still takes the press. Loading runs
    // on to its end, and the first track is started but paused.
    advance(500 + 600);
    ASSERT_TRUE(controller->MusicLoadForm);
    pressMusic();
    EXPECT_EQ(muteFile(), "1");
    advance(1000);
    EXPECT_FALSE(controller->MusicLoadForm);
    EXPECT_EQ(sound().playing(), "Music0");
    EXPECT_TRUE(sound().paused());
    EXPECT_EQ(sound().heardMs(), 0);
    EXPECT_TRUE(G::MuteMusicForce);
    EXPECT_EQ(controller->butMusic->currentFrame(), 2);
}

TEST_F(MusicWithController, SavedChoiceIsAppliedWhenTheOverlayCloses)
{
    struct Case {
        char const* file;
        bool muted;
    };
    // A 1 in the file means muted, even with other characters round it.
    for (Case c : { Case { "1", true }, Case { "x1y", true }, Case { "0", false }, Case { "", false } }) {
        SCOPED_TRACE(c.file);
        start(c.file);
        loadFully();
        advance(1000);
        EXPECT_EQ(G::MuteMusicForce, c.muted);
        EXPECT_EQ(sound().paused(), c.muted);
        EXPECT_EQ(controller->butMusic->currentFrame(), c.muted ? 2 : 1);
        // A saved mute lets the first track sound for the 100 ms before the overlay closes.
        if (c.muted) {
            EXPECT_NEAR(sound().heardMs(), 100, 1e-6);
        }
        TearDown();
    }
}

TEST_F(MusicWithController, BackgroundPausesAndForegroundResumesUnlessMuted)
{
    for (bool muted : { false, true }) {
        SCOPED_TRACE(muted);
        start();
        loadFully();
        if (muted)
            pressMusic();
        // Leaving pauses the sound without changing the mute flag or the button, so on return the
        // flag decides whether it plays again.
        install->t->rt().setForeground(false);
        EXPECT_TRUE(sound().paused());
        double heard = sound().heardMs();
        advance(2000);
        EXPECT_EQ(sound().heardMs(), heard);
        install->t->rt().setForeground(true);
        EXPECT_EQ(sound().paused(), muted);
        EXPECT_EQ(G::MuteMusicForce, muted);
        EXPECT_EQ(controller->butMusic->currentFrame(), muted ? 2 : 1);
        TearDown();
    }
}

TEST_F(MusicWithController, MusicThatStartsWhileInTheBackgroundStartsPaused)
{
    struct Case {
        char const* what;
        double leaveAt; // ms after the main screen was built
        double backAt; // < 0: still in the background when the overlay has closed
        bool playsBeforeReturn;
    };
    // The start-up comes at about 500 ms, playback at 1700 and the close at 1800. So the third
    // case is back before loading begins, and the fourth leaves and returns while it runs.
    Case cases[] = {
        { "before the music start-up", 100, -1, false },
        { "while the overlay loads", 500 + 600, -1, false },
        { "back before the start-up", 100, 300, true },
        { "back while it loads", 500 + 300, 500 + 900, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        advance(c.leaveAt);
        install->t->rt().setForeground(false);
        if (c.backAt >= 0) {
            advance(c.backAt - c.leaveAt);
            install->t->rt().setForeground(true);
        }
        // Brings the total to 3800 ms whatever the case has used up already, 2 s beyond the close.
        // After a return at 900 the remaining advance is 2900.
        advance(500 + 1300 + 2000 - (c.backAt >= 0 ? c.backAt : c.leaveAt));
        ASSERT_GE(closedAt, 0);
        EXPECT_EQ(sound().playing(), "Music0");
        if (c.playsBeforeReturn) {
            EXPECT_FALSE(sound().paused());
            EXPECT_GT(sound().heardMs(), 0);
        } else {
            EXPECT_TRUE(sound().paused());
            EXPECT_EQ(sound().heardMs(), 0) << "heard while in the background";
            install->t->rt().setForeground(true);
            EXPECT_FALSE(sound().paused());
            // The track was started in the background but held at its beginning, so 1000 ms after
            // the return exactly 1000 have been heard.
            advance(1000);
            EXPECT_NEAR(sound().heardMs(), 1000, 1e-6);
        }
        // Being in the background must not be taken for the user's own mute.
        EXPECT_FALSE(G::MuteMusicForce);
        EXPECT_EQ(controller->butMusic->currentFrame(), 1);
        TearDown();
    }
}
