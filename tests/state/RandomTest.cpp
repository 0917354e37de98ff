/*
 * Checks the static random generator against known number sequences, its range and error rules,
 * and the way it seeds itself from the clock. The tests share one generator, so each first seeds
 * or resets it, and every draw moves it on. Several tests find out how many raw steps a call used
 * by comparing the next nextInt() with a known sequence.
 */
#include "state/Random.h"

#include <gtest/gtest.h>

#include <stdexcept>

using talvani::Random;

namespace {

// Reseeds the shared generator and leaves it n steps into the sequence, so a value drawn earlier
// must be saved before calling this.
std::vector<int32_t> firstSteps(int32_t seed, int n)
{
    Random::RandomByNow(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::nextInt());
    return out;
}

}

TEST(Random, KnownSequences)
{
    Random::ResetForTests();
    struct Case {
        int32_t seed;
        std::vector<int32_t> steps;
    };
    std::vector<Case> cases = {
        { 0, { 1559595546, 1755192844, 1649316166 } },
        { 1, { 534011718, 237820880, 1002897798 } },
    };
    for (auto& c : cases)
        EXPECT_EQ(firstSteps(c.seed, 3), c.steps) << "seed " << c.seed;
    // Drawing does not alter the recorded seed: it is still the one given last.
    EXPECT_EQ(Random::seed(), 1);
}

TEST(Random, SignOfTheSeedDoesNotMatterAndSeedingRepeats)
{
    EXPECT_EQ(firstSteps(5, 20), firstSteps(-5, 20));
    EXPECT_EQ(firstSteps(123456, 20), firstSteps(123456, 20));
    // Seeds beyond MSEED wrap while mixing: exact values, from a separate implementation, and
    // every later value in range.
    struct Case {
        int32_t seed;
        std::vector<int32_t> steps;
    };
    // Three or more steps are needed here. Seed 2147483647 gives the same first two values as seed
    // 0 and differs only at the third, 1649316172 against 1649316166. The lowest seed is written
    // as a subtraction because 2147483648 does not fit an int literal.
    std::vector<Case> beyond = {
        { 2147483647, { 1559595546, 1755192844, 1649316172, 1198642031 } },
        { -2147483647 - 1, { 534011718, 237820880, 1002897804, 1657007234 } },
        { 161803399, { 613510103, 1016357251, 1046844936, 471173604 } },
        { -161803399, { 613510103, 1016357251, 1046844936, 471173604 } },
    };
    for (auto const& c : beyond) {
        EXPECT_EQ(firstSteps(c.seed, 4), c.steps) << "seed " << c.seed;
        for (int32_t v : firstSteps(c.seed, 200)) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, Random::MBIG);
        }
    }
    // |-2147483648| is one more than 2147483647, so these two seeds differ.
    EXPECT_NE(firstSteps(-2147483647 - 1, 5), firstSteps(2147483647, 5));
}

TEST(Random, SampleAndSessionNumber)
{
    Random::RandomByNow(0);
    // nextNumber would reseed from the clock on its first call, so read the scaled step directly.
    double first = Random::nextInt() * (1.0 / Random::MBIG);
    EXPECT_DOUBLE_EQ(first, 0.7262432699679598);
    EXPECT_EQ(static_cast<int>(first * 1000000), 726243);
}

TEST(Random, RangesAndErrors)
{
    Random::RandomByNow(0);
    EXPECT_EQ(Random::nextMax(0), 0);
    // nextMax(0) still took one step.
    Random::RandomByNow(0);
    // Passes over the first step, so that the next value is what must follow a nextMax(0) that
    // used up one step.
    Random::nextInt();
    int32_t secondStep = Random::nextInt();
    Random::RandomByNow(0);
    Random::nextMax(0);
    EXPECT_EQ(Random::nextInt(), secondStep);

    EXPECT_EQ(Random::nextMinMax(7, 7), 7);
    // Ranges wider than MBIG take two raw steps per draw and reach the whole 32 bits; exact
    // values, from a separate implementation.
    struct LargeCase {
        int32_t seed;
        int32_t min;
        int32_t max;
        std::vector<int32_t> draws;
    };
    std::vector<LargeCase> large = {
        { 0, -2147483647 - 1, 2147483647, { -1559595548, 1649316165, 442452828, -1945678310, 2099272108, 626863972 } },
        { 7, -2147483647 - 1, 2147483647, { 822959690, -1419354886, -786909591, -91104739, 1811545598, -964263067 } },
        { 0, -2000000000, 2000000000, { -1452486541, 1536045378, 412066307, -1812054133 } },
    };
    for (auto const& c : large) {
        Random::RandomByNow(c.seed);
        std::vector<int32_t> draws;
        for (size_t i = 0; i < c.draws.size(); ++i)
            draws.push_back(Random::nextMinMax(c.min, c.max));
        EXPECT_EQ(draws, c.draws) << "seed " << c.seed << ", range " << c.min << ".." << c.max;
    }
    Random::RandomByNow(0);
    for (int i = 0; i < 1000; ++i) {
        int32_t w = Random::nextMinMax(-10, 10);
        EXPECT_GE(w, -10);
        // The upper bound is exclusive, except that equal bounds return that value, as with 7 and
        // 7 above.
        EXPECT_LT(w, 10);
    }
    // The full range takes two raw steps.
    Random::RandomByNow(0);
    Random::nextMinMax(-2147483647 - 1, 2147483647);
    // Read before firstSteps reseeds the generator. Two steps are used up, so this is the third,
    // at index 2.
    int32_t afterLarge = Random::nextInt();
    EXPECT_EQ(afterLarge, firstSteps(0, 3)[2]);

    struct ErrorCase {
        std::function<void()> call;
        std::string message;
    };
    std::vector<ErrorCase> errors = {
        { [] { Random::nextMax(-1); }, "Argument \"maxValue\" must be positive." },
        { [] { Random::nextMinMax(2, 1); }, "Argument \"minValue\" must be less than or equal to \"maxValue\"." },
        { [] { Random::nextBytes(nullptr, 4); }, "Argument \"buffer\" cannot be null." },
    };
    for (auto& e : errors) {
        // Reseeding for each case makes the check at the end meaningful: 1559595546 is the first
        // step of seed 0, so the failed call drew nothing.
        Random::RandomByNow(0);
        try {
            e.call();
            ADD_FAILURE() << "no error for " << e.message;
        } catch (std::invalid_argument const& error) {
            // The std::string on the right makes this compare the text, not the pointers.
            EXPECT_EQ(error.what(), e.message);
        }
        // No step was taken.
        EXPECT_EQ(Random::nextInt(), 1559595546);
    }
}

TEST(Random, BytesAreLowBytesOfRawSteps)
{
    auto steps = firstSteps(1, 3);
    Random::RandomByNow(1);
    // One element of value 9, not nine elements. It shows that nextBytes appends to the buffer and
    // keeps what is there.
    std::vector<uint8_t> buffer { 9 };
    Random::nextBytes(&buffer, 3);
    ASSERT_EQ(buffer.size(), 4u);
    // The + 1 passes over the 9. The first step of seed 1, 534011718, leaves 70 when divided by
    // 256.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buffer[static_cast<size_t>(i) + 1], steps[static_cast<size_t>(i)] % 256);
}

TEST(Random, ExplicitSeedBeforeTheFirstNextNumberIsReplacedByTheClock)
{
    // Clears DidSeed, without which nextNumber would keep the explicit seed.
    Random::ResetForTests();
    Random::RandomByNow(0);
    double a = Random::nextNumber();
    EXPECT_TRUE(Random::DidSeed);
    EXPECT_NE(a, 0.7262432699679598);
    // Seeding after the first nextNumber stands.
    Random::RandomByNow(0);
    EXPECT_DOUBLE_EQ(Random::nextNumber(), 0.7262432699679598);
}

TEST(Random, DrawOnANeverSeededGeneratorSeedsFromTheClock)
{
    Random::ResetForTests();
    int32_t v = Random::nextInt();
    EXPECT_GE(v, 0);
    // After a reset even nextInt takes a seed from the clock, and that seed can be read back.
    EXPECT_NE(Random::seed(), 0);
}
