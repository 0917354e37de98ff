/*
 * Drives the gate that stands between the prompt's Ok button and the store. A tap on Ok puts the
 * gate on the form, the gate shows three digits as words, and the keys must be tapped in that
 * order; only then is the address opened, the counter set to 10000 and the prompt closed. A wrong
 * digit or the close button leads back to the prompt with nothing recorded. Further tests cover
 * layout on many screens and the texts by language. Language and screen size are globals, so they
 * must be set before the gate opens.
 */
#include "RatingAnswer.h"
#include "RatingStarts.h"

#include "l10n/ExtraTexts.h"
#include "l10n/Endonyms.h"
#include "l10n/Languages.h"
#include "platform/TextBox.h"
#include "rating/ClassParentGate.h"
#include "rating/ClassRatingForm.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "support/ScreenSizes.h"

#include <gtest/gtest.h>

using namespace rating_tests;
using talvani::ClassParentGate;
using talvani::ClassRatingForm;
using talvani::CustomEvent;
using G = talvani::GlobalVarContainer;

namespace {

// Two starts leave the rating file at "2", the value the tests expect while nothing has been
// recorded. The subscription's callback captures this, so a Prompt must not be copied or moved.
// Members are destroyed in reverse order, so closeSub and form go before the runtime inside runs.
struct Prompt {
    RatingStarts runs;
    std::shared_ptr<ClassRatingForm> form;
    int closes = 0;
    platform::Subscription closeSub;

    // A second start, so that answering is possible, with the prompt open.
    Prompt()
    {
        runs.start();
        runs.start();
        closeSub = runs.t().stage().subscribe(CustomEvent::CLOSE_RATING, [this] { ++closes; });
        form = OpenPrompt(runs.t());
    }
    testing_support::TestRuntime& t() { return runs.t(); }
};

// Taps the middle of the target in stage coordinates instead of calling its handler, so whatever
// lies on top there gets the press. The test for taps outside the gate depends on this.
void tapOn(testing_support::TestRuntime& t, platform::DisplayObject const& target)
{
    auto b = target.boundsOnStage();
    t.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// A failed ASSERT here leaves only this helper, not the calling test, which then goes on without
// the tap.
void tapKey(testing_support::TestRuntime& t, ClassParentGate& gate, int digit)
{
    auto key = gate.BackGround->timelineChild("Key" + std::to_string(digit));
    ASSERT_TRUE(key);
    tapOn(t, *key);
}

// Shared edges count as inside, so a key may sit flush with the panel's border.
bool inside(platform::Rect const& inner, platform::Rect const& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

// The comparisons are strict, so keys that merely touch do not overlap: spans 0 to 10 and 10 to 20
// fail the test 10 < 10.
bool overlap(platform::Rect const& a, platform::Rect const& b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The prompt's Ok alone, as a child's finger would press it.
void pressOk(testing_support::TestRuntime& t, ClassRatingForm& form)
{
    tapOn(t, *form.BackGround->timelineChild("ButOk"));
}

// Stays within 1 to 9 for a digit from that range and always differs from it: 4 gives 5, and 9
// wraps to 1.
int wrongDigit(int right)
{
    return right == 9 ? 1 : right + 1;
}

}

TEST(ParentGate, OkShowsTheGateAndNothingElse)
{
    Prompt p;
    pressOk(p.t(), *p.form);
    ASSERT_TRUE(p.form->Gate);
    EXPECT_TRUE(p.form->Gate->visible());
    EXPECT_EQ(p.form->Gate->parent(), p.form.get());
    EXPECT_TRUE(p.runs.openedUrls().empty());
    // Still the count from the two starts: Ok alone records nothing until the gate is answered.
    EXPECT_EQ(p.runs.read(G::RatingFileName), "2");
    EXPECT_EQ(p.closes, 0);
    // The words of the task, not digits, are what a grown-up reads.
    auto task = std::dynamic_pointer_cast<platform::TextBox>(p.form->Gate->BackGround->timelineChild("GateTask"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->text(), talvani::UpperFirst(ClassParentGate::WordsOf(p.form->Gate->task())));
    EXPECT_EQ(task->text().find_first_of("0123456789"), std::string::npos);
}

TEST(ParentGate, TheRightAnswerRatesTheApp)
{
    Prompt p;
    pressOk(p.t(), *p.form);
    // Keeps its own reference, because the form drops its Gate during the last tap while tapKey is
    // still working with it.
    auto gate = p.form->Gate;
    ASSERT_TRUE(gate);
    auto task = gate->task();
    tapKey(p.t(), *gate, task[0]);
    tapKey(p.t(), *gate, task[1]);
    EXPECT_TRUE(p.runs.openedUrls().empty()) << "two digits are not the answer";
    tapKey(p.t(), *gate, task[2]);
    // Comparing the whole list also catches a second opening of the same address.
    EXPECT_EQ(p.runs.openedUrls(), std::vector<std::string> { G::AppAddress });
    EXPECT_EQ(p.runs.read(G::RatingFileName), "10000");
    EXPECT_EQ(G::CurrentTimesOpened, 10000);
    EXPECT_EQ(p.closes, 1);
    EXPECT_FALSE(p.form->visible());
    EXPECT_FALSE(p.form->Gate);
}

TEST(ParentGate, WrongAnswerCloseAndOutsideRecordNothing)
{
    enum class Way { WrongFirst, WrongLast, Close, Outside };
    for (Way way : { Way::WrongFirst, Way::WrongLast, Way::Close, Way::Outside }) {
        SCOPED_TRACE(static_cast<int>(way));
        // A new Prompt for each way, so the counts and the number of closes start from the same
        // point.
        Prompt p;
        pressOk(p.t(), *p.form);
        auto gate = p.form->Gate;
        ASSERT_TRUE(gate);
        auto task = gate->task();
        switch (way) {
        // One wrong digit must end the gate at once, without waiting for the other two.
        case Way::WrongFirst:
            tapKey(p.t(), *gate, wrongDigit(task[0]));
            break;
        // The mistake comes only at the end: for the task 7, 2, 5 the taps are 7, 2, 6. Two right
        // digits must not earn anything.
        case Way::WrongLast:
            tapKey(p.t(), *gate, task[0]);
            tapKey(p.t(), *gate, task[1]);
            tapKey(p.t(), *gate, wrongDigit(task[2]));
            break;
        case Way::Close:
            tapOn(p.t(), *gate->BackGround->timelineChild("ButClose"));
            break;
        case Way::Outside:
            // Where the prompt's own Ok button is drawn, and a corner of the stage.
            tapOn(p.t(), *p.form->BackGround->timelineChild("ButOk"));
            p.t().tap(5, 5);
            break;
        }
        EXPECT_TRUE(p.runs.openedUrls().empty());
        EXPECT_EQ(p.runs.read(G::RatingFileName), "2");
        EXPECT_EQ(G::CurrentTimesOpened, 2);
        EXPECT_EQ(p.closes, 0);
        EXPECT_TRUE(p.form->visible());
        if (way == Way::Outside) {
            // The same gate object must remain, so the tap over the prompt's Ok neither closed it
            // nor opened another one.
            EXPECT_EQ(p.form->Gate, gate) << "a press outside leaves the gate up";
            continue;
        }
        EXPECT_FALSE(p.form->Gate) << "back to the prompt";
        // The gate must have left the display tree too, not just the form's field; the local
        // reference keeps it alive for this check.
        EXPECT_FALSE(gate->parent());
        // The prompt works as before: Later still closes it without a word.
        Press(p.t(), *p.form, Answer::Later);
        EXPECT_EQ(p.closes, 1);
        EXPECT_EQ(p.runs.read(G::RatingFileName), "2");
    }
}

TEST(ParentGate, EveryShowingHasANewTask)
{
    Prompt p;
    ClassParentGate::Task previous {};
    // Only neighbouring showings are compared, so a task may come back later. The form is reused
    // throughout, since a fresh one would not show that it changes the task between showings.
    for (int showing = 0; showing < 20; ++showing) {
        pressOk(p.t(), *p.form);
        auto gate = p.form->Gate;
        ASSERT_TRUE(gate);
        // The first showing has nothing before it to differ from.
        if (showing > 0) {
            EXPECT_NE(gate->task(), previous);
        }
        for (int digit : gate->task()) {
            EXPECT_GE(digit, 1);
            EXPECT_LE(digit, 9);
        }
        previous = gate->task();
        tapOn(p.t(), *gate->BackGround->timelineChild("ButClose"));
    }
}

TEST(ParentGate, FitsEveryScreenWithKeysAFingertipWide)
{
    for (auto const& s : testing_support::Screens) {
        SCOPED_TRACE(testing_support::describe(s));
        RatingStarts runs;
        runs.start();
        // The size and dpi are in place before the prompt and gate are built, so that both are
        // laid out for this screen.
        runs.t().resize(s.width, s.height);
        G::_stageWidth = s.width;
        G::_stageHeight = s.height;
        runs.t().rt().device().dpi = s.dpi;
        auto form = OpenPrompt(runs.t());
        pressOk(runs.t(), *form);
        auto gate = form->Gate;
        ASSERT_TRUE(gate);
        // Pixels per millimetre, from 25.4 mm to the inch: 160 dpi gives about 6.3.
        double const mm = s.dpi / 25.4;
        auto panel = gate->BackGround->boundsOnStage();
        EXPECT_GE(panel.x, 0);
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.x + panel.width, s.width);
        EXPECT_LE(panel.y + panel.height, s.height);
        std::vector<platform::Rect> targets;
        // Zero has a key although no task contains it, so with the close button there are eleven
        // targets to check.
        for (int digit = 0; digit <= 9; ++digit)
            targets.push_back(gate->BackGround->timelineChild("Key" + std::to_string(digit))->boundsOnStage());
        targets.push_back(gate->BackGround->timelineChild("ButClose")->boundsOnStage());
        for (size_t i = 0; i < targets.size(); ++i) {
            auto const& r = targets[i];
            // The shorter side decides, so a wide but flat key fails.
            EXPECT_GE(std::min(r.width, r.height), ClassParentGate::KeyMinMm * mm) << "target " << i;
            EXPECT_TRUE(inside(r, panel)) << "target " << i;
            // Starting at i + 1 checks each pair once and never a target against itself.
            for (size_t j = i + 1; j < targets.size(); ++j)
                EXPECT_FALSE(overlap(r, targets[j])) << "targets " << i << " and " << j;
        }
    }
}

TEST(ParentGate, TextsInTheLanguageAndItsDirection)
{
    struct Case {
        char const* language;
        bool rightToLeft;
        char const* title;
    };
    Case const cases[] = { { "en", false, "For grown-ups" }, { "iw", true, "למבוגרים" }, { "th", false, "สำหรับผู้ใหญ่" },
        { "gu", false, "મોટાઓ માટે" } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.language);
        Prompt p;
        // The prompt is already open by now; only the gate, built on the Ok press, has to pick up
        // this language and direction.
        G::Language = c.language;
        G::LangRightToLeft = c.rightToLeft;
        pressOk(p.t(), *p.form);
        auto gate = p.form->Gate;
        ASSERT_TRUE(gate);
        auto title = std::dynamic_pointer_cast<platform::TextBox>(gate->BackGround->timelineChild("GateTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.title);
        EXPECT_EQ(title->direction(), c.rightToLeft ? platform::TextDirection::RightToLeft : platform::TextDirection::LeftToRight);
        // Guards against a long title wrapping to more lines than its box can hold.
        EXPECT_LE(title->textHeight(), title->boxHeight());
    }
}

TEST(ParentGate, EveryCatalogueLanguageHasTheGateTexts)
{
    // Marks every language in the endonym table as supported before the tables are loaded, so that
    // the loop covers the full catalogue and not a subset left by another test.
    G::LanguagesSupported.emplace();
    for (auto const& [code, name] : talvani::EndonymTable())
        G::LanguagesSupported->emplace(code, "1");
    talvani::Languages::LoadTables(talvani::Languages::Language);
    // A copy, so the loop does not depend on the global map while the language is switched.
    auto const languages = G::LangCode_To_LangName;
    ASSERT_EQ(languages.size(), 74u);
    // Both texts in every language the app speaks, so no one meets English by surprise.
    for (auto const& [code, name] : languages) {
        SCOPED_TRACE(code);
        G::Language = code;
        for (char const* key : { "GateTitle", "GateAsk" }) {
            auto text = talvani::ExtraTexts::Get(key);
            EXPECT_FALSE(text.empty()) << key;
            // Get takes the language from the global, so it is switched to English for one lookup
            // and put back before the next key is read.
            G::Language = "en";
            auto english = talvani::ExtraTexts::Get(key);
            G::Language = code;
            if (code != "en") {
                EXPECT_NE(text, english) << key;
            }
        }
    }
    // The global outlives this test, so English is restored for the ones that follow.
    G::Language = "en";
}

TEST(ParentGate, WordsFallBackToEnglishWhereICUHasNoSpellOut)
{
    G::Language = "gu";
    // Gujarati has no spell-out rules of its own, so both the words and the comma between them are
    // English; Japanese below brings its own separator as well.
    EXPECT_EQ(ClassParentGate::WordsOf({ 7, 2, 5 }), "seven, two, five");
    G::Language = "ja";
    EXPECT_EQ(ClassParentGate::WordsOf({ 7, 2, 5 }), "七、二、五");
    G::Language = "en";
}
