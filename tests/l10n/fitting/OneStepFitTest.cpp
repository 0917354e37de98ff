/*
 * Fills boxes either by their name or with a given text and checks the resulting size, format,
 * direction and text. The size is estimated in one step: the placeholder's length times its size
 * is divided by the length of the new text, rounded down, capped at the old size and multiplied by
 * 1.2. The given-text form also caps this at 0.99 of the box height, and both forms then shrink
 * the text if its letters leave the box. Because the estimate reads the text and size the box has
 * at that moment, a second fill of the same box starts from the result of the first. Language,
 * tables and font settings are shared state, so each test sets them after the fixture's reset and
 * before the fill.
 */
#include "FittingFixture.h"

#include "l10n/Languages.h"
#include "platform/Log.h"
#include "platform/text/Layout.h"

#include <optional>
#include <vector>

using namespace platform;

namespace {

// ByName goes through ProcessTextBox, which looks the text up under the name of the box; GivenText
// hands the text to ProcessTextBoxManual.
enum class Form { ByName, GivenText };

// The key becomes the name of the box in both forms, while text is read only for GivenText. The
// expected size includes the factor 1.2.
struct OneStepCase {
    char const* label;
    Form form;
    char const* key;
    char const* text;
    double width;
    double height;
    double size;
    size_t placeholder;
    double expected;
};

class OneStepSizes : public FittingTest, public ::testing::WithParamInterface<OneStepCase> { };

TEST_P(OneStepSizes, SetsTheEstimatedSize)
{
    auto const& c = GetParam();
    // The RateUs row depends on this entry: with an empty text the size would stay 23 and end at
    // 27.6 instead of 26.4.
    G::LangCode_To_TextBoxDic["en"] = { { "Later", "Later" }, { "RateUs", "Did you like the app? Rate it" } };
    auto box = designBox(c.key, c.width, c.height, c.size, c.placeholder);
    // The question is drawn with lines as high as the text size.
    if (std::string(c.key) == "RateUs")
        box->setLineHeight(LineHeight::EqualsSize);
    if (c.form == Form::ByName)
        G::ProcessTextBox(box.get());
    else
        G::ProcessTextBoxManual(box.get(), std::string(c.text), false);
    // Multiplying by 1.2 is not exact in binary, so the sizes are compared with a tolerance.
    EXPECT_NEAR(box->currentFormat().size, c.expected, 1e-9) << c.label;
}

// The Hebrew row has 16 letters, so 288 / 16 = 18; counted as 32 UTF-8 bytes it would come out as
// 9.
INSTANTIATE_TEST_SUITE_P(Worked, OneStepSizes,
    ::testing::Values(
        // floor(252 / 5) = 50, capped to 36.
        OneStepCase { "Later", Form::ByName, "Later", "", 236.2, 61.45, 36, 7, 43.2 },
        // floor(644 / 29) = 22.
        OneStepCase { "RateUs", Form::ByName, "RateUs", "", 272.35, 59.4, 23, 28, 26.4 },
        // floor(288 / 7) = 41, capped to 36; 43.2 is under 0.99 × 70.55.
        OneStepCase { "English", Form::GivenText, "TextBox", "English", 284.95, 70.55, 36, 8, 43.2 },
        // A key no table has gives the empty text: the size stays, times 1.2.
        OneStepCase { "missing key", Form::ByName, "NewMusic", "", 447.9, 70.55, 36, 15, 43.2 },
        OneStepCase { "empty given", Form::GivenText, "TextBox", "", 284.95, 70.55, 36, 8, 43.2 },
        // Markup counts: 16 characters share 288.
        OneStepCase { "markup counted", Form::GivenText, "TextBox", "<b>Long</b> name", 284.95, 70.55, 36, 8, 18 * 1.2 },
        // UTF-16 units, not bytes: 4 Hebrew letters are 4, not 8.
        OneStepCase { "units not bytes", Form::GivenText, "TextBox", "אבגדהוזחטיכלמנסע", 284.95, 70.55, 36, 8, 18 * 1.2 }));

// Filling by name is not idempotent. The first result replaces both the placeholder and the size
// that the second estimate is made from, so the same text grows from 43.2 to 51.6.
TEST_F(FittingTest, SecondFitStartsFromTheFirstResult)
{
    G::LangCode_To_TextBoxDic["en"] = { { "Later", "Later" } };
    // Tall enough for both sizes to fit.
    auto box = designBox("Later", 236.2, 80, 36, 7);
    G::ProcessTextBox(box.get());
    ASSERT_NEAR(box->currentFormat().size, 43.2, 1e-9);
    // floor(5 × 43.2 / 5) = 43.
    G::ProcessTextBox(box.get());
    // Rounding down gives 43, just under the cap of 43.2, and 43 × 1.2 = 51.6.
    EXPECT_NEAR(box->currentFormat().size, 51.6, 1e-9);
}

TEST_F(FittingTest, ByNameUsesTheLookupOfTheBoxName)
{
    G::LangCode_To_TextBoxDic["en"] = { { "Yes", "Yes" } };
    G::LangCode_To_TextBoxDic["fr"] = { { "Yes", "oui" } };
    G::Language = "fr";
    auto box = designBox("Yes", 200, 60, 30, 3);
    G::ProcessTextBox(box.get());
    // The table holds "oui", so this shows both that the current language was used and that the
    // first letter was raised.
    EXPECT_EQ(box->text(), "Oui");
}

struct UpperCase {
    char const* given;
    char const* shown;
};

// A one-character text stays as given. The é of "éire" takes two bytes in UTF-8, so the change has
// to work on whole characters, and digits or scripts without case pass through unchanged.
class GivenTextFirstLetter : public FittingTest, public ::testing::WithParamInterface<UpperCase> { };

TEST_P(GivenTextFirstLetter, IsUpperCasedWhenLongerThanOneCharacter)
{
    auto box = designBox("TextBox", 284.95, 70.55, 36, 8);
    G::ProcessTextBoxManual(box.get(), std::string(GetParam().given), false);
    EXPECT_EQ(box->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, GivenTextFirstLetter,
    ::testing::Values(UpperCase { "x", "x" }, UpperCase { "english", "English" }, UpperCase { "éire", "Éire" },
        UpperCase { "3 cats", "3 cats" }, UpperCase { "日本語", "日本語" }));

// Whether the letters of the laid-out text are drawn inside the box.
::testing::AssertionResult InsideTheBox(TextBox const& box)
{
    // Letters may overshoot by 2 % of the text size, which is 0.864 at size 43.2.
    double const slack = 0.02 * box.currentFormat().size;
    // The bounds of the drawn letters are tested, not those of the lines, so empty space above or
    // below the letters does not count as overflow.
    auto const ink = box.laidOut().inkBounds();
    if (ink.x < -slack || ink.y < -slack || ink.right() > box.boxWidth() + slack || ink.bottom() > box.boxHeight() + slack)
        return ::testing::AssertionFailure() << "letters from (" << ink.x << ", " << ink.y << ") to (" << ink.right() << ", "
                                             << ink.bottom() << ") in a box " << box.boxWidth() << " × " << box.boxHeight();
    return ::testing::AssertionSuccess();
}

// The estimate column holds what the formula gives before any shrinking. "English" in a box 30
// high is capped at 0.99 × 30 = 29.7, while by name "Later" keeps 43.2 in the same height.
TEST_F(FittingTest, AnEstimateThatOverflowsShrinksUntilTheTextFits)
{
    struct Case {
        char const* what;
        Form form;
        char const* key;
        char const* text;
        double width;
        double height;
        double size;
        size_t placeholder;
        double estimate;
    };
    Case cases[] = {
        // The cap belongs to the given-text form only; by name the line is taller than the box.
        { "by name in a low box", Form::ByName, "Later", "", 236.2, 30, 36, 7, 43.2 },
        { "height cap in a low box", Form::GivenText, "TextBox", "English", 284.95, 30, 36, 8, 29.7 },
        // Eight wide letters at the size of eight narrow ones: wider than the box.
        { "wide letters", Form::GivenText, "TextBox", "WWWWWWWW", 284.95, 70.55, 36, 8, 43.2 },
        { "too long for one line", Form::GivenText, "TextBox", "Internationalisation", 284.95, 70.55, 36, 20, 43.2 },
    };
    G::LangCode_To_TextBoxDic["en"] = { { "Later", "Later" } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = designBox(c.key, c.width, c.height, c.size, c.placeholder);
        if (c.form == Form::ByName)
            G::ProcessTextBox(box.get());
        else
            G::ProcessTextBoxManual(box.get(), std::string(c.text), false);
        // A size strictly below the estimate shows that the shrinking took place.
        EXPECT_LT(box->currentFormat().size, c.estimate);
        // The lower bound catches a shrink that goes much too far: an estimate of 43.2 must end
        // above 17.28.
        EXPECT_GT(box->currentFormat().size, 0.4 * c.estimate);
        EXPECT_TRUE(InsideTheBox(*box));
    }
}

TEST_F(FittingTest, CaptionsAndTheRatingQuestionFitInEveryScript)
{
    // The wanted languages have to be in place before LoadTables, which parses only those.
    G::LanguagesSupported.emplace();
    for (char const* code : { "ta", "hy", "th", "lo", "ka", "ja", "km", "my", "ml", "si", "te", "kn" })
        G::LanguagesSupported->emplace(code, "");
    // Stops the test on failure, since the loop below runs over the loaded tables and would check
    // nothing if there were none.
    ASSERT_TRUE(talvani::Languages::LoadTables(talvani::Languages::Language));
    struct Box {
        char const* key;
        double width;
        double height;
        double size;
        size_t placeholder;
        TextAlign align;
        LineHeight lineHeight;
    };
    // As the artwork draws them.
    Box const boxes[] = {
        { "NotHumans", 654.95, 65.95, 35, 22, TextAlign::Left, LineHeight::Font },
        // The note of the two-row button of narrow stages.
        { "NotHumans", 580, 65.95, 33, 22, TextAlign::Left, LineHeight::Font },
        { "RateUs", 272.35, 59.4, 23, 28, TextAlign::Center, LineHeight::EqualsSize },
        { "Ok", 236.2, 61.45, 36, 7, TextAlign::Center, LineHeight::Font },
        { "Later", 236.2, 61.45, 36, 7, TextAlign::Center, LineHeight::Font },
        { "Never", 232.75, 61.45, 36, 7, TextAlign::Center, LineHeight::Font },
    };
    // Each loaded language is tried in each box with its real translations, so a changed catalogue
    // text that no longer fits fails here with its code and key.
    for (auto const& [code, table] : G::LangCode_To_TextBoxDic) {
        for (auto const& b : boxes) {
            SCOPED_TRACE(code + " " + b.key + " " + std::to_string(b.width));
            // Set again for each box, because the NotHumans branch below changes the shared
            // language.
            G::Language = code;
            auto box = designBox(b.key, b.width, b.height, b.size, b.placeholder, b.align);
            box->setLineHeight(b.lineHeight);
            // These captions must stay on one line, so the word wrapping that designBox turns on
            // is taken off and a long caption has to shrink instead.
            if (std::string(b.key) == "Ok" || std::string(b.key) == "Later" || std::string(b.key) == "Never")
                box->setWrap(Wrap::None);
            if (std::string(b.key) == "NotHumans") {
                // The chooser fills the note by name in the current language, then again with
                // the button's own language's note, from the size the first fill left.
                G::Language = "en";
                G::ProcessTextBox(box.get());
                // Taken from the table of the loop, not through the shared language, which is en
                // at this point.
                auto own = table.find("NotHumans");
                ASSERT_NE(own, table.end());
                G::ProcessTextBoxManual(box.get(), own->second, false);
            } else {
                G::ProcessTextBox(box.get());
            }
            // A missing key gives an empty text, which would fit in any box, so that case is ruled
            // out first.
            EXPECT_FALSE(box->text().empty());
            EXPECT_TRUE(InsideTheBox(*box)) << box->text() << " at " << box->currentFormat().size;
        }
    }
    // The chooser's name label, with each language's own name.
    for (char const* name : { "தமிழ்", "Հայերեն", "ქართული", "ภาษาไทย", "ພາສາລາວ", "日本語", "ភាសាខ្មែរ", "മലയാളം" }) {
        SCOPED_TRACE(name);
        // The placeholder has 8 characters, so a name of up to 8 UTF-16 units starts from the full
        // 36 and a longer one from less, before the factor and the shrinking.
        auto box = designBox("TextBox", 284.95, 70.55, 36, 8);
        G::ProcessTextBoxManual(box.get(), std::string(name), false);
        EXPECT_TRUE(InsideTheBox(*box)) << " at " << box->currentFormat().size;
    }
}

// The colour and alignment come from the format of the box, the font from the shared language
// settings. With embedding off, the box is expected to switch to advanced anti-aliasing as well.
TEST_F(FittingTest, FormatKeepsColourAndAlignmentAndTakesTheLanguageFont)
{
    G::LangDefaultFont = "Noto Sans";
    G::LangEmbed = false;
    auto box = designBox("TextBox", 284.95, 70.55, 36, 8, TextAlign::Right);
    G::ProcessTextBoxManual(box.get(), std::string("Name"), false);
    TextFormat const& f = box->currentFormat();
    EXPECT_EQ(f.color, 0x224466u);
    EXPECT_EQ(f.align, TextAlign::Right);
    EXPECT_EQ(f.font, "Noto Sans");
    EXPECT_EQ(box->verticalAlign(), VerticalAlign::Middle);
    EXPECT_FALSE(box->embedFonts());
    EXPECT_EQ(box->antiAlias(), AntiAlias::Advanced);
    EXPECT_EQ(box->direction(), TextDirection::LeftToRight);
}

// The first two fields are the input, the last two the expected state of a box that starts out
// centred.
struct DirectionCase {
    bool rightToLeft;
    bool forceLeft;
    TextDirection direction;
    TextAlign align;
};

// Forcing left overrides the language and also moves the alignment to the left. Without it a
// right-to-left language changes the direction alone, so the box stays centred.
class OneStepDirection : public FittingTest, public ::testing::WithParamInterface<DirectionCase> { };

TEST_P(OneStepDirection, FollowsTheLanguageUnlessForcedLeft)
{
    auto const& c = GetParam();
    G::LangRightToLeft = c.rightToLeft;
    auto box = designBox("TextBox", 284.95, 70.55, 36, 8, TextAlign::Center);
    G::ProcessTextBoxManual(box.get(), std::string("עברית"), c.forceLeft);
    EXPECT_EQ(box->direction(), c.direction);
    EXPECT_EQ(box->currentFormat().align, c.align);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneStepDirection,
    ::testing::Values(DirectionCase { true, false, TextDirection::RightToLeft, TextAlign::Center },
        DirectionCase { true, true, TextDirection::LeftToRight, TextAlign::Left },
        DirectionCase { false, true, TextDirection::LeftToRight, TextAlign::Left },
        DirectionCase { false, false, TextDirection::LeftToRight, TextAlign::Center }));

// A box outlives a language switch, so a fill by name must also undo the right-to-left direction
// left by an earlier one.
TEST_F(FittingTest, RefillAfterSwitchingToALeftToRightLanguageIsLeftToRightAgain)
{
    G::LangCode_To_TextBoxDic["en"] = { { "Later", "Later" } };
    G::LangCode_To_TextBoxDic["iw"] = { { "Later", "מאוחר יותר" } };
    G::Language = "iw";
    G::LangRightToLeft = true;
    auto box = designBox("Later", 236.2, 61.45, 36, 7);
    G::ProcessTextBox(box.get());
    EXPECT_EQ(box->direction(), TextDirection::RightToLeft);
    G::Language = "en";
    G::LangRightToLeft = false;
    G::ProcessTextBox(box.get());
    EXPECT_EQ(box->direction(), TextDirection::LeftToRight);
    EXPECT_EQ(box->text(), "Later");
}

TEST_F(FittingTest, AbsentGivenTextLeavesTheBoxAndLogsItsName)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it must be removed before this test
    // returns.
    platform::setLogSink([&](std::string const& l) { lines.push_back(l); });
    auto box = designBox("PleaseWait", 447.9, 70.55, 36, 15);
    // An unchanged revision shows that the box was not touched at all, not merely that it ended up
    // with the same text.
    uint64_t const revision = box->revision();
    G::ProcessTextBoxManual(box.get(), std::nullopt, false);
    // Removed ahead of the checks, because a failing ASSERT returns at once and would leave the
    // sink pointing at a dead vector.
    platform::setLogSink(nullptr);
    EXPECT_EQ(box->revision(), revision);
    EXPECT_EQ(box->text(), std::string(15, 'x'));
    EXPECT_EQ(box->currentFormat().size, 36);
    // Has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Missing - PleaseWait");
}

TEST_F(FittingTest, TextIsSetAsHtml)
{
    auto box = designBox("TextBox", 284.95, 70.55, 36, 8);
    G::ProcessTextBoxManual(box.get(), std::string("Tom &amp; <b>Jerry</b>"), false);
    // Tags are dropped and entities decoded in the text the box reports, though the estimate
    // counts the markup.
    EXPECT_EQ(box->text(), "Tom & Jerry");
}

}
