/*
 * Checks where text lands in a box: direction, shaping, font fallback, line breaking, alignment
 * and measured height. Tests build a box with box(), set its text, then read the lines and glyphs
 * from laidOut(). Offsets in lines and glyph clusters are positions in the text, in logical order,
 * while x positions are visual; comparing the two shows how bidirectional text was reordered.
 * Expectations mostly compare positions or heights with each other, so few depend on the exact
 * metrics of a font.
 */
#include "TextTestFonts.h"

#include "platform/TextBox.h"
#include "platform/text/Layout.h"

#include <cmath>
#include <map>
#include <set>

using namespace platform;

namespace {

class LayoutTest : public TextTest {
protected:
    // The default format has to be set before the text, since setText() gives new text that
    // format.
    static std::unique_ptr<TextBox> box(double w, double h, double size, Wrap wrap = Wrap::Words)
    {
        auto b = std::make_unique<TextBox>(w, h);
        TextFormat f;
        f.size = size;
        b->setDefaultTextFormat(f);
        b->setWrap(wrap);
        b->setMultiline(true);
        return b;
    }
    // Left edge of the first glyph of each character offset.
    static std::map<size_t, double> xByCluster(TextBox const& b)
    {
        // try_emplace keeps the first glyph met for an offset, so further glyphs of the same
        // cluster do not move its position.
        std::map<size_t, double> out;
        for (auto const& g : b.laidOut().glyphs())
            out.try_emplace(g.cluster, g.x);
        return out;
    }
    // Gives "(none)" when no glyph starts at the offset, so a wrong offset in a case shows up as a
    // failed comparison.
    static std::string familyAt(TextBox const& b, size_t cluster)
    {
        for (auto const& g : b.laidOut().glyphs()) {
            if (g.cluster == cluster)
                return g.face->family();
        }
        return "(none)";
    }
};

TEST_F(LayoutTest, RightToLeftParagraphPutsHebrewOnTheRightAndKeepsLatinInOrder)
{
    auto b = box(600, 100, 20, Wrap::None);
    b->setDirection(TextDirection::RightToLeft);
    b->setText("אבג abc");
    // Offsets 0 to 2 are the Hebrew letters, 3 is the space and 4 to 6 are "abc". From left to
    // right the expected order is a, b, c, then the Hebrew from its last letter to its first.
    auto x = xByCluster(*b);
    ASSERT_EQ(x.size(), 7u);
    EXPECT_LT(x[4], x[5]);
    EXPECT_LT(x[5], x[6]);
    EXPECT_LT(x[6], x[2]);
    EXPECT_LT(x[2], x[1]);
    EXPECT_LT(x[1], x[0]);
}

TEST_F(LayoutTest, LeftToRightParagraphReversesOnlyTheHebrewRun)
{
    auto b = box(600, 100, 20, Wrap::None);
    b->setText("abc אבג!");
    // Offsets 4 to 6 are the Hebrew letters and 7 is the "!". The mark follows the paragraph's
    // direction, so it stays at the far right instead of joining the reversed run.
    auto x = xByCluster(*b);
    EXPECT_LT(x[0], x[2]);
    EXPECT_LT(x[2], x[6]);
    EXPECT_LT(x[6], x[4]);
    EXPECT_LT(x[4], x[7]);
}

TEST_F(LayoutTest, ATextThatStartsRightToLeftIsARightToLeftParagraphInAnyBox)
{
    struct Case {
        char const* text;
        size_t question; // offset of the "?"
    };
    Case cases[] = { { "מי יותר טוב?", 11 }, { "من الأفضل؟", 9 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        // A start-aligned box drawn for left-to-right text, as the preview titles are.
        auto b = box(600, 100, 20, Wrap::Words);
        b->setText(c.text);
        // The direction is never set here, so it has to come from the text itself.
        auto x = xByCluster(*b);
        // The question mark ends the sentence at its left, and the line starts at the right.
        EXPECT_LT(x[c.question], x[0]);
        for (auto const& [cluster, at] : x)
            EXPECT_LE(x[c.question], at) << cluster;
        ASSERT_EQ(b->laidOut().lines().size(), 1u);
        auto const& line = b->laidOut().lines()[0];
        // The right edge of the line touches the right margin, although the format does not ask
        // for right alignment.
        EXPECT_NEAR(line.x + line.width, 600 - TextBox::Margin, 0.01);
    }
    // A left-to-right text in the same box stays at the left.
    auto b = box(600, 100, 20, Wrap::Words);
    b->setText("Who is better?");
    EXPECT_NEAR(b->laidOut().lines()[0].x, TextBox::Margin, 0.01);
}

TEST_F(LayoutTest, ArabicLettersTakeTheirJoinedForms)
{
    auto alone = box(600, 100, 20, Wrap::None);
    alone->setText("ن");
    auto joined = box(600, 100, 20, Wrap::None);
    joined->setText("نعم");
    ASSERT_FALSE(alone->laidOut().glyphs().empty());
    // The letter by itself takes its isolated form. The same letter at the start of a word must
    // map to another glyph of the font.
    uint32_t isolated = alone->laidOut().glyphs()[0].id;
    uint32_t initial = 0;
    for (auto const& g : joined->laidOut().glyphs()) {
        if (g.cluster == 0)
            initial = g.id;
    }
    // Fails if no glyph was found for the first letter, and also if it got glyph 0, which fonts
    // use for a missing character.
    EXPECT_NE(initial, 0u);
    EXPECT_NE(initial, isolated);
    // Read right to left: the first letter is drawn rightmost.
    auto x = xByCluster(*joined);
    EXPECT_GT(x[0], x[2]);
}

TEST_F(LayoutTest, DevanagariConjunctShapesToFewerGlyphsThanCharacters)
{
    auto b = box(600, 100, 20, Wrap::None);
    b->setText("क्षत्रिय");
    // The consonants joined by a virama merge into conjuncts, so a shaped word has fewer glyphs
    // than its 8 characters.
    EXPECT_LT(b->laidOut().glyphs().size(), b->length());
}

// family is the font expected for the one character at offset cluster, not for the whole text.
struct FallbackCase {
    char const* text;
    size_t cluster;
    char const* family;
};

class FontFallback : public LayoutTest, public ::testing::WithParamInterface<FallbackCase> { };

TEST_P(FontFallback, PicksTheFontPerCharacter)
{
    auto b = box(800, 100, 20, Wrap::None);
    b->setText(GetParam().text);
    EXPECT_EQ(familyAt(*b, GetParam().cluster), GetParam().family) << GetParam().text;
}

// Several texts mix fonts: the Hebrew and Georgian fonts have no question mark, so in "כן?"
// offsets 0 and 1 stay with the Hebrew font while offset 2 goes to Noto Sans.
INSTANTIATE_TEST_SUITE_P(Scripts, FontFallback,
    ::testing::Values(FallbackCase { "Yes", 0, "Noto Sans" }, FallbackCase { "中文", 0, "Droid Sans Fallback" },
        FallbackCase { "はい", 0, "Droid Sans Fallback" }, FallbackCase { "예", 0, "NanumGothic" },
        FallbackCase { "כן?", 0, "Noto Sans Hebrew" }, FallbackCase { "כן?", 2, "Noto Sans" },
        FallbackCase { "დიახ?", 0, "Noto Sans Georgian" }, FallbackCase { "დიახ?", 4, "Noto Sans" },
        FallbackCase { "ok ใช่", 3, "Noto Sans Thai" }, FallbackCase { "ok ใช่", 0, "Noto Sans" },
        FallbackCase { "یہ", 0, "Noto Naskh Arabic" }, FallbackCase { "ಹೌದು", 0, "Noto Sans Kannada" }));

TEST_F(LayoutTest, ThaiBreaksBetweenWordsWithoutSpaces)
{
    // ฉัน|รัก|ภาษา|ไทย|มาก: the words start at these offsets.
    std::set<size_t> const wordStarts = { 0, 3, 6, 10, 13 };
    auto b = box(70, 400, 20);
    b->setText("ฉันรักภาษาไทยมาก");
    auto const& lines = b->laidOut().lines();
    // Without this the loop would prove nothing: a single line starts at 0, which is always a word
    // start.
    ASSERT_GE(lines.size(), 2u);
    for (auto const& line : lines)
        EXPECT_TRUE(wordStarts.count(line.start)) << line.start;
}

TEST_F(LayoutTest, JapaneseWrapsWithoutSpaces)
{
    auto b = box(120, 400, 20);
    b->setText("アプリは気に入りましたか");
    EXPECT_GE(b->laidOut().lines().size(), 2u);
}

TEST_F(LayoutTest, JapaneseBreaksBetweenPhrasesNeverInsideANameOrWord)
{
    // この子は|ポポ。|ポポには、|フワフワ|という|白い|ちいさな|うさぎが|います。
    std::string const text = "この子はポポ。ポポには、フワフワという白いちいさなうさぎがいます。";
    // Offsets inside the names ポポ and フワフワ and the words ちいさな and うさぎ.
    std::set<size_t> const inside = { 5, 8, 13, 14, 15, 22, 23, 24, 26, 27 };
    // Each width moves the point where a line is full, so the breaks are tried at many places in
    // the sentence.
    for (int chars = 6; chars <= 14; ++chars) {
        SCOPED_TRACE(chars);
        // At size 20 a full-width character is 20 wide, so the box holds exactly this many between
        // its margins; the extra 1 absorbs rounding.
        auto b = box(2 * TextBox::Margin + 20.0 * chars + 1, 800, 20);
        b->setText(text);
        auto const& lines = b->laidOut().lines();
        ASSERT_GE(lines.size(), 2u);
        for (auto const& line : lines)
            EXPECT_FALSE(inside.contains(line.start)) << "a line starts at " << line.start;
    }
    // Chinese text, without kana, still breaks between any two characters.
    auto b = box(2 * TextBox::Margin + 20.0 * 3 + 1, 800, 20);
    // Eight characters with room for three on a line give lines of 3, 3 and 2.
    b->setText("我们一起去公园玩");
    EXPECT_EQ(b->laidOut().lines().size(), 3u);
}

TEST_F(LayoutTest, WrapsAtTheBoxWidthLessBothMargins)
{
    auto wide = box(2000, 100, 30, Wrap::None);
    wide->setText("Hello world");
    // The natural width, measured without wrapping, lets the boxes below sit just above and just
    // below the limit whatever the font's metrics are.
    double const w = wide->laidOut().lines().at(0).width;

    auto fits = box(w + 2 * TextBox::Margin + 0.01, 100, 30);
    fits->setText("Hello world");
    EXPECT_EQ(fits->laidOut().lines().size(), 1u);

    auto tight = box(w + 2 * TextBox::Margin - 1, 100, 30);
    tight->setText("Hello world");
    // "Hello" covers 0 to 5 with the end exclusive, the space is at 5, and "world" starts at 6.
    ASSERT_EQ(tight->laidOut().lines().size(), 2u);
    // The space where the line breaks is not part of either line.
    EXPECT_EQ(tight->laidOut().lines()[0].end, 5u);
    EXPECT_EQ(tight->laidOut().lines()[1].start, 6u);
}

TEST_F(LayoutTest, MeasuredHeightGrowsWithSizeAndLines)
{
    auto b = box(600, 100, 20);
    b->setText("Once upon a time");
    double const small = b->textHeight();
    TextFormat f = b->currentFormat();
    f.size = 40;
    b->setTextFormat(f);
    double const large = b->textHeight();
    EXPECT_GT(small, 0);
    EXPECT_NEAR(large, 2 * small, 1e-9) << "one line at twice the size";

    b->setHtmlText("Once<br>upon<br>a time");
    // New text goes back to the default size of 20, not the 40 set on the text before it, so three
    // lines measure 3 * small.
    EXPECT_NEAR(b->textHeight(), 3 * small, 1e-9);

    // Narrower, the same text wraps.
    b->setText("Once upon a time");
    // Changing the box wraps the text it already holds again, without setting it anew.
    b->setBoxSize(120, 100);
    EXPECT_GT(b->laidOut().lines().size(), 1u);
    EXPECT_NEAR(b->textHeight(), static_cast<double>(b->laidOut().lines().size()) * small, 1e-9);

    b->setText("");
    // An empty text measures 0, not the height of one empty line.
    EXPECT_EQ(b->textHeight(), 0);
}

TEST_F(LayoutTest, LineHeightEqualsSizeGivesLinesTimesSize)
{
    auto b = box(300, 100, 24);
    b->setLineHeight(LineHeight::EqualsSize);
    b->setHtmlText("one<br>two<br><br>four");
    // The two breaks in a row leave an empty line, which counts like the others: 4 lines of 24
    // give 96.
    EXPECT_EQ(b->laidOut().lines().size(), 4u);
    EXPECT_DOUBLE_EQ(b->textHeight(), 4 * 24.0);
}

TEST_F(LayoutTest, OneLineBoxShowsLineBreaksAsSpaces)
{
    auto b = box(600, 100, 20, Wrap::None);
    b->setMultiline(false);
    b->setHtmlText("one<br>two");
    // With multiline off, the break in the markup must not start a second line.
    EXPECT_EQ(b->laidOut().lines().size(), 1u);
}

// edge names the side of the box the line must touch as seen on screen, which differs from align
// when the direction is right to left.
struct AlignCase {
    TextAlign align;
    TextDirection direction;
    char const* edge;
};

class Alignment : public LayoutTest, public ::testing::WithParamInterface<AlignCase> { };

TEST_P(Alignment, PlacesTheLineInsideTheMargins)
{
    auto b = box(400, 100, 20, Wrap::None);
    TextFormat f = b->defaultTextFormat();
    f.align = GetParam().align;
    // Goes in before setText(), because changing the default format does not alter text that is
    // already set.
    b->setDefaultTextFormat(f);
    b->setDirection(GetParam().direction);
    b->setText("Short");
    auto const& line = b->laidOut().lines().at(0);
    std::string edge = GetParam().edge;
    // For a centred line the free space must be equal on both sides, each measured from its own
    // margin.
    if (edge == "left")
        EXPECT_DOUBLE_EQ(line.x, TextBox::Margin);
    else if (edge == "right")
        EXPECT_NEAR(line.x + line.width, 400 - TextBox::Margin, 1e-9);
    else
        EXPECT_NEAR(line.x - TextBox::Margin, 400 - TextBox::Margin - (line.x + line.width), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Edges, Alignment,
    ::testing::Values(AlignCase { TextAlign::Left, TextDirection::LeftToRight, "left" },
        AlignCase { TextAlign::Right, TextDirection::LeftToRight, "right" },
        AlignCase { TextAlign::Center, TextDirection::LeftToRight, "center" },
        // In a right-to-left box Left is the start of the line, which is on the right.
        AlignCase { TextAlign::Left, TextDirection::RightToLeft, "right" },
        AlignCase { TextAlign::Right, TextDirection::RightToLeft, "left" },
        AlignCase { TextAlign::Center, TextDirection::RightToLeft, "center" }));

TEST_F(LayoutTest, VerticalAlignmentCentresOrStartsBelowTheMargin)
{
    auto b = box(400, 100, 20);
    b->setText("Middle");
    b->setVerticalAlign(VerticalAlign::Top);
    EXPECT_DOUBLE_EQ(b->laidOut().lines().at(0).top, TextBox::Margin);
    b->setVerticalAlign(VerticalAlign::Middle);
    // Looked up again, because the new alignment calls for a new layout.
    auto const& line = b->laidOut().lines().at(0);
    // The gap above the line equals the gap below it in the box of height 100.
    EXPECT_NEAR(line.top - 0, 100 - (line.top + line.height), 1e-9);
}

TEST_F(LayoutTest, BoldUsesTheShippedBoldFaceAndSynthesisesWhereNoneIs)
{
    auto b = box(600, 100, 20, Wrap::None);
    b->setHtmlText("<b>a</b>b<b>כ</b>");
    // The paragraph runs left to right and each run is one character long, so glyph order matches
    // text order: bold a, plain b, bold כ.
    auto const& glyphs = b->laidOut().glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].face->style(), text::FontStyle::Bold);
    EXPECT_FALSE(glyphs[0].syntheticBold);
    EXPECT_EQ(glyphs[1].face->style(), text::FontStyle::Regular);
    // No bold Hebrew face is available, so the glyph is marked to be thickened when drawn.
    EXPECT_TRUE(glyphs[2].syntheticBold);
}

TEST_F(LayoutTest, LengthCountsUtf16Units)
{
    auto b = box(100, 100, 20);
    b->setText("a\U0001F600é");
    // 1 for "a", 2 for the emoji's surrogate pair and 1 for "é".
    EXPECT_EQ(b->length(), 4u);
    b->setHtmlText("x&amp;<b>y</b>");
    // Tags count for nothing and a reference counts as the character it stands for, leaving x, &
    // and y.
    EXPECT_EQ(b->length(), 3u);
    EXPECT_EQ(b->text(), "x&y");
}

TEST_F(LayoutTest, TextTakesTheDefaultFormatAndFormatChangesApplyToTheCurrentText)
{
    auto b = box(100, 100, 20);
    TextFormat f;
    f.size = 30;
    b->setDefaultTextFormat(f);
    b->setText("x");
    EXPECT_EQ(b->currentFormat().size, 30);
    f.size = 10;
    // Changes only the text now in the box. The default stays at 30, which the next setHtmlText()
    // picks up again.
    b->setTextFormat(f);
    EXPECT_EQ(b->currentFormat().size, 10);
    EXPECT_EQ(b->defaultTextFormat().size, 30);
    b->setHtmlText("y");
    EXPECT_EQ(b->currentFormat().size, 30);
}

}
