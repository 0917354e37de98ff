/*
 * Simulates app starts and follows two stored counters, one for the rating prompt and one for all
 * openings, along with the in-memory count. A start raises both; the answer to the prompt then
 * decides whether the rating counter goes on or jumps to 10000, which ends the asking. The tests
 * read the files after each start, so a start must come before the checks that rely on it.
 */
#include "RatingAnswer.h"
#include "RatingStarts.h"

#include "reader/ClassBook.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>

using namespace rating_tests;
using G = talvani::GlobalVarContainer;
using talvani::ClassBook;

namespace {

// The first three fields are what must hold right after a start; the answer is given only after
// they are checked, so its effect on the files shows in the next entry.
struct Start {
    char const* rating;
    char const* times;
    bool mayPrompt;
    Answer answer;
};

struct Scenario {
    char const* what;
    std::vector<Start> starts;
};

}

TEST(OpenCounters, CountsAndTheAnswersOverSeveralStarts)
{
    // Prompts fall on starts 2 and 4. 10002 is even too and yet must not prompt, so the jump past
    // 10000 is what silences it, while the opening count goes on as 3 and 4.
    std::vector<Scenario> scenarios = {
        { "never answered", { { "1", "1", false, Answer::None }, { "2", "2", true, Answer::None }, { "3", "3", false, Answer::None }, { "4", "4", true, Answer::None } } },
        { "later on start 2", { { "1", "1", false, Answer::None }, { "2", "2", true, Answer::Later }, { "3", "3", false, Answer::None }, { "4", "4", true, Answer::None } } },
        { "rated on start 2", { { "1", "1", false, Answer::None }, { "2", "2", true, Answer::Ok }, { "10001", "3", false, Answer::None }, { "10002", "4", false, Answer::None } } },
        { "never on start 2", { { "1", "1", false, Answer::None }, { "2", "2", true, Answer::Never }, { "10001", "3", false, Answer::None }, { "10002", "4", false, Answer::None } } },
    };
    for (auto const& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        // A new RatingStarts for each scenario starts the counts over; inside a scenario it is
        // shared, so they add up.
        RatingStarts runs;
        int n = 0;
        for (auto const& s : scenario.starts) {
            SCOPED_TRACE(++n);
            runs.start();
            EXPECT_EQ(runs.read(G::RatingFileName), s.rating);
            EXPECT_EQ(runs.read(G::OpenedAppTimesFile), s.times);
            EXPECT_EQ(ClassBook::MayAskForRating(), s.mayPrompt);
            if (s.answer == Answer::None)
                continue;
            auto form = OpenPrompt(runs.t());
            Press(runs.t(), *form, s.answer);
            EXPECT_FALSE(form->visible());
            EXPECT_EQ(runs.read(G::RatingFileName), s.answer == Answer::Later ? std::string(s.rating) : std::string("10000"));
            // Asked once, the run asks no more; and past that, only a "later" leaves the door open.
            EXPECT_FALSE(ClassBook::MayAskForRating());
            // Clears the mark that OpenPrompt set for this run, so the next check rests on the
            // stored answer alone. After Later the count is still 2 and due; after Ok or Never it
            // is 10000 and is not.
            G::ShowedRating = false;
            EXPECT_EQ(ClassBook::MayAskForRating(), s.answer == Answer::Later);
        }
    }
}

TEST(OpenCounters, AFileIsReadAsANumberAndOnlyTextThatIsNoneCountsAsZero)
{
    struct Case {
        char const* text;
        char const* after;
    };
    // Each result is the number read plus one, without its fraction: " 2.0E1 " is 20 and gives 21,
    // "1.5" gives 2. Negative, infinite, overflowing and half-numeric texts all start again from
    // zero and give 1, so "-3" does not become -2.
    Case cases[] = {
        { "", "1" },
        { " 7\n", "8" },
        { "41", "42" },
        { "NaN", "1" },
        { "abc", "1" },
        { "12abc", "1" },
        { "-3", "1" },
        { "1.5", "2" },
        { "+3", "4" },
        { "1e3", "1001" },
        { " 2.0E1 ", "21" },
        { "0x10", "1" },
        { "inf", "1" },
        { "1e999", "1" },
        { "+", "1" },
        { "+-3", "1" },
        { "1.2.3", "1" },
        { ".", "1" },
        { "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999", "1" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        RatingStarts runs;
        runs.write(G::RatingFileName, c.text);
        runs.write(G::OpenedAppTimesFile, c.text);
        runs.start();
        EXPECT_EQ(runs.read(G::RatingFileName), c.after);
        EXPECT_EQ(runs.read(G::OpenedAppTimesFile), c.after);
        // The count in memory must agree with what was written to the files.
        EXPECT_EQ(G::CurrentTimesOpened, std::stod(c.after));
    }
}

TEST(OpenCounters, AnUnwritableStorageKeepsTheCountsInMemory)
{
    RatingStarts runs(RatingStarts::Storage::IsAFile);
    runs.start();
    EXPECT_EQ(G::CurrentTimesOpened, 1);
    // No file may appear, which proves that the count of 1 above lives in memory only.
    EXPECT_FALSE(runs.t().rt().files().exists(platform::Area::Storage, G::RatingFileName));
    // Every start due: only the answer can keep the prompt away.
    G::ShowRatingEvery = 1;
    ASSERT_TRUE(ClassBook::MayAskForRating());
    auto form = OpenPrompt(runs.t());
    Press(runs.t(), *form, Answer::Never);
    EXPECT_EQ(G::CurrentTimesOpened, 10000);
    EXPECT_FALSE(form->visible());
    // The answer holds for the rest of the run though it could not be saved.
    G::ShowedRating = false;
    EXPECT_FALSE(ClassBook::MayAskForRating());
}
