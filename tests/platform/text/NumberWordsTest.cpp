#include "platform/text/NumberWords.h"

#include <gtest/gtest.h>

using platform::text::NumberWords;

TEST(NumberWords, SpelledDigitsReadBackToThemselves)
{
    struct Case {
        char const* language;
        long value;
        char const* words;
    };
    Case const cases[] = {
        { "en", 7, "seven" },
        { "ar", 7, "سبعة" },
        { "hi", 2, "दो" },
        { "ja", 5, "五" },
        { "iw", 7, "שבע" },
        { "zh-tw", 2, "二" },
        { "tl", 7, "pitó" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.language);
        auto words = NumberWords::spell(c.value, c.language);
        ASSERT_TRUE(words);
        EXPECT_EQ(*words, c.words);
        EXPECT_EQ(NumberWords::read(*words, c.language), c.value);
    }
    // Every digit the gate can ask for, in the languages of its acceptance.
    for (char const* language : { "en", "ar", "hi", "ja" }) {
        for (long digit = 1; digit <= 9; ++digit)
            EXPECT_EQ(NumberWords::read(NumberWords::spell(digit, language).value(), language), digit) << language << " " << digit;
    }
}

TEST(NumberWords, NoRulesOfItsOwnMeansNoWords)
{
    // ICU would answer these in English or French; the caller chooses the fallback itself.
    for (char const* language : { "gu", "ht", "yo", "zu", "xx" })
        EXPECT_FALSE(NumberWords::spell(3, language)) << language;
    EXPECT_FALSE(NumberWords::read("seven and a half", "en"));
    EXPECT_FALSE(NumberWords::read("", "en"));
}
