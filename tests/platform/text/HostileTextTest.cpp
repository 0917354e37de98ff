/*
 * Feeds text boxes broken markup, invalid UTF-8, extreme sizes and very long input, and checks
 * that layout and drawing still give sane results. Most tests build a wrapping box with fitted(),
 * set its text, then read the text, lines or height back. Many also call rasterize() without
 * looking at the image, since getting through the drawing is the check.
 */
#include "TextTestFonts.h"

#include "platform/TextBox.h"
#include "platform/text/Layout.h"

#include <random>

using namespace platform;

namespace {

class HostileText : public TextTest {
protected:
    // The size goes in through the default format before any text is set, because new text takes
    // its format from there.
    static std::unique_ptr<TextBox> fitted(double w, double h, double size)
    {
        auto b = std::make_unique<TextBox>(w, h);
        TextFormat f;
        f.size = size;
        b->setDefaultTextFormat(f);
        b->setWrap(Wrap::Words);
        b->setMultiline(true);
        return b;
    }
};

TEST_F(HostileText, RandomMarkupNeverShowsATag)
{
    // Pieces of good and broken markup; none of them has a '<' or '>' that is meant as text.
    std::vector<std::string> const pieces = { "<b>", "</b>", "<i>", "</i>", "<br>", "<br/>", "<b", "</i", "<font size='3'>",
        "</font>", "<p align=\"left\"", "<!--", "<x-y z=1>", "word", " ", "שלום", "مرحبا", "ไทย", "&amp;", "&lt;",
        "&#x41;", "&#55296;", "&", ";", "\xED\xA0\x80", "\xCC\x81", "\n" };
    // A fixed seed gives the same 400 inputs on each run, so a failure can be repeated; the
    // assertions also print the markup.
    std::mt19937 rng(1234);
    for (int round = 0; round < 400; ++round) {
        std::string html;
        int n = static_cast<int>(rng() % 40);
        for (int k = 0; k < n; ++k)
            html += pieces[rng() % pieces.size()];
        // Widths run from 120 to 419 and sizes from 6 to 45, so the same pieces wrap in many ways.
        auto b = fitted(static_cast<double>(120 + rng() % 300), 80, static_cast<double>(6 + rng() % 40));
        b->setHtmlText(html);
        std::string shown = b->text();
        // "&lt;" is the one way to show a '<'.
        if (html.find("&lt;") == std::string::npos) {
            ASSERT_EQ(shown.find('<'), std::string::npos) << html;
        }
        ASSERT_EQ(shown.find('>'), std::string::npos) << html;
        ASSERT_GE(b->textHeight(), 0);
        b->rasterize(1.0);
    }
}

TEST_F(HostileText, VeryLongWordIsCutIntoLinesThatFit)
{
    auto b = fitted(100, 50, 20);
    b->setText(std::string(5000, 'm'));
    auto const& lines = b->laidOut().lines();
    ASSERT_GT(lines.size(), 100u);
    size_t covered = 0;
    for (auto const& line : lines) {
        EXPECT_GT(line.end, line.start);
        EXPECT_LE(line.width, 100 - 2 * TextBox::Margin + 0.01);
        // The word has no spaces that a break could drop, so the line ranges must add up to
        // exactly its 5000 characters.
        covered += line.end - line.start;
    }
    EXPECT_EQ(covered, 5000u);
}

TEST_F(HostileText, BoxNarrowerThanOneCharacterStillShowsEveryCharacterOnce)
{
    auto b = fitted(3, 50, 40);
    b->setText("abc");
    EXPECT_EQ(b->laidOut().lines().size(), 3u);
}

TEST_F(HostileText, OnlyCombiningMarksAndLoneSurrogates)
{
    // 2000 combining accents of two bytes each, with no base character to sit on.
    std::string marks;
    for (int i = 0; i < 2000; ++i)
        marks += "\xCC\x81";
    auto b = fitted(200, 50, 20);
    b->setText(marks);
    EXPECT_GT(b->textHeight(), 0);
    b->rasterize(1.0);

    b->setHtmlText("&#xD800;x&#xDFFF;\xED\xB0\x80");
    // Each surrogate reference gives one replacement character, while the three raw bytes of the
    // encoded surrogate give one each: 1, then x, then 1 + 3.
    EXPECT_EQ(b->text(), "\uFFFDx\uFFFD\uFFFD\uFFFD\uFFFD");
    b->rasterize(1.0);
}

TEST_F(HostileText, HundredThousandCharactersOfMixedScripts)
{
    std::string const words[] = { "Once ", "upon ", "שלום ", "مرحبا ", "ภาษาไทย", "日本語", "क्षत्रिय ", "\xCC\x81", "<br>" };
    std::string html;
    std::mt19937 rng(99);
    // This counts bytes, while length() counts UTF-16 units. Hebrew and Arabic letters take two
    // bytes and Thai, Japanese and Devanagari three, hence the lower bound below.
    while (html.size() < 300000)
        html += words[rng() % 9];
    auto b = fitted(1015, 188, 26);
    b->setHtmlText(html);
    EXPECT_GT(b->length(), 100000u);
    EXPECT_GT(b->laidOut().lines().size(), 100u);
    TextFormat f = b->currentFormat();
    // Changing the size makes the whole long text be laid out a second time.
    f.size = 51;
    b->setTextFormat(f);
    EXPECT_GT(b->textHeight(), 0);
}

TEST_F(HostileText, ZeroAndNegativeSizesAndBoxes)
{
    for (double size : { 0.0, -5.0, 1e-9, 1e6 }) {
        auto b = fitted(100, 50, size);
        b->setText("text");
        EXPECT_GE(b->textHeight(), 0) << size;
        b->rasterize(1.0);
    }
    TextBox empty(0, 0);
    empty.setText("x");
    // A box without area still yields an image object, with width 0.
    EXPECT_EQ(empty.rasterize(1.0)->width, 0);
}

}
