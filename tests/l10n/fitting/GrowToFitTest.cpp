/*
 * Fills text boxes through GrowToFit and checks the size it settles on, the maximum it saves under
 * a key, and the font, direction and rendering it leaves on the box. The size tests run over a
 * table of boxes and measure the text again with the real fonts, so their bounds come from layout
 * and not from stored results. The growth they describe begins at a start size, goes up by 3 while
 * the text stays below 95 % of the box height, and is capped at the saved maximum. The map of
 * saved sizes belongs to the caller and has to be passed again for a later fill to see the earlier
 * maximum.
 */
#include "FittingFixture.h"

#include "l10n/TextFitting.h"

#include <cmath>
#include <map>
#include <ostream>

using namespace platform;
using talvani::FitOwner;
using talvani::GrowToFit;

namespace {

// In each row startSize is half of designSize, rounded up: 51 gives 26 and 16 gives 8.
struct GrowCase {
    char const* box;
    double width;
    double height;
    double designSize;
    double startSize;
};

// Heights of the reader's layouts other than the first are not fixed here; these keep each
// layout's proportions of height to design size.
const GrowCase kBoxes[] = {
    { "reader layout 1", 1015, 188, 51, 26 },
    { "reader layout 2", 1015, 166, 45, 23 },
    { "reader layout 3", 1015, 125, 34, 17 },
    { "reader layout 4", 1015, 103, 28, 14 },
    { "reader layout 5", 1015, 81, 22, 11 },
    { "reader layout 6", 1015, 59, 16, 8 },
    { "preview title", 891.95, 54.4, 45, 23 },
    { "preview description", 890.45, 55.9, 38, 19 },
};

std::string const kPage = "Once upon a time a little rabbit lived at the edge of a big green wood. "
                          "Every morning he ran to the river to drink. One day he saw a shiny red balloon.";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GrowCase; failures then show the box name instead of raw bytes.
void PrintTo(GrowCase const& c, std::ostream* os)
{
    *os << c.box;
}

std::string repeated(std::string const& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class GrowToFitBounds : public FittingTest, public ::testing::WithParamInterface<GrowCase> {
protected:
    std::shared_ptr<TextBox> box() const
    {
        auto b = designBox("line", GetParam().width, GetParam().height, GetParam().designSize, 10);
        b->setLineHeight(LineHeight::EqualsSize);
        return b;
    }
    // Leaves the box at the measured size. A test must therefore read the size GrowToFit chose
    // before calling this, or fill the box again afterwards.
    static double heightAt(TextBox& b, double size)
    {
        TextFormat f = b.currentFormat();
        f.size = size;
        b.setTextFormat(f);
        return b.textHeight();
    }
};

TEST_P(GrowToFitBounds, EmptyTextEndsAtTheDesignSize)
{
    auto b = box();
    std::map<int, double> saved;
    GrowToFit(*b, "", saved, 1, FitOwner::Book);
    // With nothing to stop the growth, the cap decides. For the first layout the steps run 26, 29
    // and on to 50, then 53, so 51 is reached by the cap and not by a step.
    EXPECT_EQ(saved.at(1), GetParam().designSize);
    EXPECT_EQ(b->currentFormat().size, GetParam().designSize);
}

TEST_P(GrowToFitBounds, TextThatFillsTheBoxAtTheStartEndsOneStepBelowIt)
{
    auto b = box();
    std::map<int, double> saved;
    std::string const full = repeated(kPage, 20);
    GrowToFit(*b, full, saved, 1, FitOwner::Book);
    // Checks the premise: at the start size the text must already reach the limit, or the expected
    // step back would not happen.
    ASSERT_GE(heightAt(*b, GetParam().startSize), 0.95 * GetParam().height) << "fixture text too short";
    // The measurement above changed the size of the box, so it is filled again before the result
    // is read.
    GrowToFit(*b, full, saved, 1, FitOwner::Book);
    // The step back is taken once, without going on until the text fits: the first layout ends at
    // 26 - 3 = 23 however long the text is.
    EXPECT_EQ(b->currentFormat().size, GetParam().startSize - 3);
}

TEST_P(GrowToFitBounds, ResultIsTheLargestStepBelowNinetyFivePercent)
{
    auto b = box();
    std::map<std::string, double> saved;
    GrowToFit(*b, kPage, saved, std::string("Line1"), FitOwner::Controller);
    double const s = b->currentFormat().size;
    double const limit = 0.95 * GetParam().height;
    EXPECT_LE(s, GetParam().designSize);
    // s sits on the sequence start, start + 3, ... or is the design size.
    double const steps = (s - GetParam().startSize) / 3;
    // The step count may be -1, when the text was too tall at the start. For the first layout a
    // size of 32 gives (32 - 26) / 3 = 2, a whole number.
    EXPECT_TRUE(s == GetParam().designSize || steps == std::floor(steps)) << s;
    // Below the start size nothing is promised about the height, since that result is a plain step
    // back and may still overflow.
    if (s >= GetParam().startSize) {
        EXPECT_LT(heightAt(*b, s), limit);
    }
    if (s < GetParam().designSize) {
        // The next step must reach the limit, otherwise the growth stopped too early.
        EXPECT_GE(heightAt(*b, s + 3), limit);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, GrowToFitBounds, ::testing::ValuesIn(kBoxes),
    [](auto const& paramInfo) {
        std::string n = paramInfo.param.box;
        // Test names may not contain spaces, so "reader layout 1" becomes reader_layout_1. The
        // cast is needed because isalnum is undefined for negative char values.
        for (auto& c : n)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

TEST_F(FittingTest, ReaderLayoutSixFullBoxEndsAtFive)
{
    auto b = designBox("line", 1015, 20, 16, 10);
    std::map<int, double> saved;
    GrowToFit(*b, kPage + kPage, saved, 6, FitOwner::Book);
    // The limit is 0.95 × 20 = 19, which two copies of the page already reach at the start size 8,
    // so the result is 8 - 3 = 5.
    EXPECT_EQ(b->currentFormat().size, 5);
}

TEST_F(FittingTest, SavedMaximumIsWrittenOnceAndLaterFillsStartFromIt)
{
    auto b = designBox("Title", 891.95, 54.4, 45, 10);
    std::map<std::string, double> saved;
    GrowToFit(*b, "", saved, std::string("ClassPreviewTheMagicBox"), FitOwner::Controller);
    EXPECT_EQ(saved.at("ClassPreviewTheMagicBox"), 45);

    // A box whose next text comes in smaller still grows up to the saved 45.
    TextFormat f = b->defaultTextFormat();
    f.size = 20;
    b->setDefaultTextFormat(f);
    GrowToFit(*b, "", saved, std::string("ClassPreviewTheMagicBox"), FitOwner::Controller);
    EXPECT_EQ(saved.at("ClassPreviewTheMagicBox"), 45);
    EXPECT_EQ(b->currentFormat().size, 45);

    // A new key takes the size the box has now.
    GrowToFit(*b, "", saved, std::string("ClassPreviewTheMagicBoxDesc"), FitOwner::Controller);
    // The new key gets 20, the size in the default format, and not the 45 that the previous fill
    // left as the current size.
    EXPECT_EQ(saved.at("ClassPreviewTheMagicBoxDesc"), 20);
}

TEST_F(FittingTest, GrowToFitTakesTheLanguageFontAndKeepsColourAndAlignment)
{
    G::LangDefaultFont = "Noto Sans";
    auto b = designBox("Title", 891.95, 54.4, 45, 10, TextAlign::Left);
    std::map<std::string, double> saved;
    GrowToFit(*b, "The <b>magic</b> box", saved, std::string("k"), FitOwner::Controller);
    EXPECT_EQ(b->text(), "The magic box");
    EXPECT_EQ(b->currentFormat().font, "Noto Sans");
    EXPECT_EQ(b->currentFormat().color, 0x224466u);
    EXPECT_EQ(b->currentFormat().align, TextAlign::Left);
    EXPECT_EQ(b->verticalAlign(), VerticalAlign::Middle);
}

struct OwnerCase {
    FitOwner owner;
    TextDirection direction;
    bool embed;
    AntiAlias antiAlias;
};

class GrowToFitOwner : public FittingTest, public ::testing::WithParamInterface<OwnerCase> { };

// Both owners run under the same right-to-left, non-embedded settings. Book takes them over;
// Controller stays left to right with embedded fonts and normal anti-aliasing.
TEST_P(GrowToFitOwner, OnlyTheReaderFollowsTheLanguageSettings)
{
    G::LangRightToLeft = true;
    G::LangEmbed = false;
    auto b = designBox("line", 1015, 188, 51, 10);
    std::map<int, double> saved;
    GrowToFit(*b, "שלום", saved, 1, GetParam().owner);
    EXPECT_EQ(b->direction(), GetParam().direction);
    EXPECT_EQ(b->embedFonts(), GetParam().embed);
    EXPECT_EQ(b->antiAlias(), GetParam().antiAlias);
}

INSTANTIATE_TEST_SUITE_P(Owners, GrowToFitOwner,
    ::testing::Values(OwnerCase { FitOwner::Book, TextDirection::RightToLeft, false, AntiAlias::Advanced },
        OwnerCase { FitOwner::Controller, TextDirection::LeftToRight, true, AntiAlias::Normal }));

// The same box is filled twice, so the direction has to be written on each fill. Setting it only
// for right-to-left languages would leave the second text reversed.
TEST_F(FittingTest, ReaderRefillInALeftToRightLanguageIsLeftToRightAgain)
{
    auto b = designBox("line", 1015, 188, 51, 10);
    std::map<int, double> saved;
    G::LangRightToLeft = true;
    GrowToFit(*b, "שלום", saved, 1, FitOwner::Book);
    G::LangRightToLeft = false;
    GrowToFit(*b, "Hello", saved, 1, FitOwner::Book);
    EXPECT_EQ(b->direction(), TextDirection::LeftToRight);
}

}
