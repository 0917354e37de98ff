/*
 * Checks the rating prompt itself: its veil, panel and labels, where presses go, what each answer
 * does and in which order, and how the controller removes it. Most tests put the form on the stage
 * through OpenPrompt, and the last one lets the controller create it from a broadcast. Answers are
 * real taps at the buttons' positions; their effects are seen in the rating file, the opened
 * addresses and the CLOSE_RATING event. OpenPrompt does not ask whether a prompt is due, so a
 * single start is enough for several tests.
 */
#include "RatingAnswer.h"
#include "RatingStarts.h"

#include "platform/Container.h"
#include "platform/TextBox.h"
#include "rating/ClassRatingForm.h"
#include "rating/RatingArtClasses.h"
#include "shell/main.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"

#include <gtest/gtest.h>

using namespace rating_tests;
using talvani::ClassRatingForm;
using talvani::CustomEvent;
using G = talvani::GlobalVarContainer;

namespace {

// Walks from the panel to the holder clip, through the inner clip if one is named, to the text
// box. A missing child or one of another type makes the cast yield null, which the caller must
// check.
std::shared_ptr<platform::TextBox> label(ClassRatingForm& form, char const* holder, char const* inner, char const* box)
{
    auto clip = std::dynamic_pointer_cast<platform::Clip>(form.BackGround->timelineChild(holder));
    if (!clip)
        return nullptr;
    if (inner)
        clip = std::dynamic_pointer_cast<platform::Clip>(clip->timelineChild(inner));
    if (!clip)
        return nullptr;
    return std::dynamic_pointer_cast<platform::TextBox>(clip->timelineChild(box));
}

}

TEST(RatingForm, VeilPanelAndLabels)
{
    RatingStarts runs;
    runs.start();
    auto form = OpenPrompt(runs.t());
    ASSERT_EQ(form->numChildren(), 2u);
    // Child order is drawing order: the veil lies below and the panel on top of it.
    EXPECT_EQ(form->childAt(0), form->opacity);
    EXPECT_EQ(form->childAt(1), form->BackGround);
    auto const& fills = form->opacity->graphics().fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect.x, 0);
    EXPECT_EQ(fills[0].rect.y, 0);
    // The veil is 4 units wider and higher than a 1280 by 800 stage, so it reaches past the right
    // and bottom edges.
    EXPECT_EQ(fills[0].rect.width, 1284);
    EXPECT_EQ(fills[0].rect.height, 804);
    EXPECT_EQ(fills[0].rgb, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(fills[0].alpha, 0.7);

    auto b = form->BackGround->boundsOnStage();
    EXPECT_NEAR(b.height, 560, 1e-6);
    // The panel is centred: 640 and 400 are half of 1280 and 800.
    EXPECT_NEAR(b.x + b.width / 2, 640, 1e-6);
    EXPECT_NEAR(b.y + b.height / 2, 400, 1e-6);

    struct Case {
        char const* holder;
        char const* inner;
        char const* box;
        char const* text;
        double size;
    };
    // The question's text box hangs directly in its holder, hence the null inner name; the button
    // texts sit one clip deeper.
    Case cases[] = {
        { "Question", nullptr, "RateUs", "Did you like the app? Rate it", 26.4 },
        { "ButOk", "Label", "Ok", "Ok", 43.2 },
        { "ButLater", "Label", "Later", "Later", 43.2 },
        { "ButNever", "Label", "Never", "Never", 43.2 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.box);
        auto box = label(*form, c.holder, c.inner, c.box);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_NEAR(box->currentFormat().size, c.size, 1e-9);
    }
}

TEST(RatingForm, APressOnTheVeilDoesNothing)
{
    RatingStarts runs;
    runs.start();
    int closes = 0;
    auto sub = runs.t().stage().subscribe(CustomEvent::CLOSE_RATING, [&] { ++closes; });
    // A screen under the prompt that takes every press it gets.
    auto below = std::make_shared<platform::Shape>();
    below->graphics().fillRect({ 0, 0, 1280, 800 }, 0x00FF00);
    runs.t().stage().addChild(below);
    int reachedBelow = 0;
    auto press = below->onPress.subscribe([&](platform::TouchEvent const&) { ++reachedBelow; });
    runs.t().tap(10, 10);
    // Proves that the shape does receive presses before the prompt covers it. Without this, a
    // count that stays at 1 later would prove nothing.
    ASSERT_EQ(reachedBelow, 1);
    auto form = OpenPrompt(runs.t());
    runs.t().tap(10, 10);
    // The far corner of the stage, so the veil is tested at both ends and not just near its
    // origin.
    runs.t().tap(1275, 795);
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(reachedBelow, 1) << "a press beside the panel reached the screen under the prompt";
    EXPECT_EQ(runs.read(G::RatingFileName), "1");
}

TEST(RatingForm, RateOpensTheStoreFirstThenWritesThenCloses)
{
    RatingStarts runs;
    runs.start();
    runs.start();
    std::vector<std::string> steps;
    // Reads the file at the moment of the call, so each step records what was saved by then: still
    // "2" when the store opens, "10000" when the prompt closes. A missing file would show as "-".
    runs.onOpenUrl = [&](std::string const& url) { steps.push_back("open " + url + " with " + runs.read(G::RatingFileName).value_or("-")); };
    auto sub = runs.t().stage().subscribe(CustomEvent::CLOSE_RATING, [&] { steps.push_back("close with " + runs.read(G::RatingFileName).value_or("-")); });
    auto form = OpenPrompt(runs.t());
    Press(runs.t(), *form, Answer::Ok);
    EXPECT_EQ(steps, std::vector<std::string>({ "open " + G::AppAddress + " with 2", "close with 10000" }));
}

TEST(RatingForm, LaterAndNeverOpenNothing)
{
    // Only Ok leads to the gate, so one tap is the whole answer here.
    for (Answer a : { Answer::Later, Answer::Never }) {
        RatingStarts runs;
        runs.start();
        auto form = OpenPrompt(runs.t());
        Press(runs.t(), *form, a);
        EXPECT_FALSE(form->visible());
        EXPECT_TRUE(runs.openedUrls().empty());
    }
}

TEST(RatingForm, TheControllerTakesTheAnsweredPromptAway)
{
    RatingStarts runs;
    runs.start();
    auto& t = runs.t();
    t.rt().device().dpi = 160;
    t.rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
    t.rt().files().writeText(G::CountryFileName, "us|en,es");
    // The dpi and the language and country files are set up before the controller is created, so
    // they are there for anything it reads at start-up.
    G::ApplyStageSizeRule();
    talvani::Random::ResetForTests();
    auto controller = talvani::main::Create();
    talvani::RegisterRatingArtClasses();
    t.stage().addChild(controller);
    t.advance(20);
    // The broadcast makes the controller create and hold the form, which OpenPrompt would bypass,
    // leaving nothing for it to take away.
    CustomEvent::Broadcast(CustomEvent::OPEN_RATING);
    // This second reference keeps the form alive after the controller lets go, so its parent and
    // children can still be checked.
    auto form = controller->RatingForm;
    ASSERT_TRUE(form);
    t.advance(50);
    Press(t, *form, Answer::Later);
    EXPECT_FALSE(controller->RatingForm);
    EXPECT_FALSE(form->parent());
    // The form must also give up its own children, not just leave the stage.
    EXPECT_EQ(form->numChildren(), 0u);
    controller.reset();
}
