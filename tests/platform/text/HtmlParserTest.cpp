/*
 * Checks how markup turns into plain text and style runs: character references, tags, broken
 * markup and invalid UTF-8. The table cases parse a string and compare the text, converted back to
 * UTF-8. The style tests look at the runs, whose offsets count from the start of the parsed text
 * and not of the markup.
 */
#include "platform/text/HtmlParser.h"

#include <gtest/gtest.h>

using platform::text::FontStyle;
using platform::text::HtmlParser;

namespace {

struct Case {
    char const* html;
    char const* plain;
};

class HtmlPlainText : public ::testing::TestWithParam<Case> { };

TEST_P(HtmlPlainText, GivesTheTextWithoutMarkup)
{
    auto parsed = HtmlParser::parse(GetParam().html);
    EXPECT_EQ(HtmlParser::toUtf8(parsed.text), GetParam().plain) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(References, HtmlPlainText,
    ::testing::Values(Case { "Tom &amp; Jerry", "Tom & Jerry" }, Case { "&lt;b&gt;", "<b>" },
        Case { "&quot;hi&quot; &apos;x&apos;", "\"hi\" 'x'" }, Case { "a&nbsp;b", "a\u00A0b" },
        Case { "&#65;&#x42;&#X43;", "ABC" }, Case { "&#x1F600;", "\U0001F600" },
        Case { "&hellip;&mdash;&euro;", "\u2026\u2014\u20AC" },
        // Values that are no character become the replacement character, never a lone surrogate.
        Case { "&#xD800;&#0;&#x110000;", "\uFFFD\uFFFD\uFFFD" },
        // Unknown or unterminated references stay as written.
        Case { "&bogus; &amp &#xZZ;", "&bogus; &amp &#xZZ;" }, Case { "AT&T", "AT&T" }));

// Only br adds a line break; p and unknown tags vanish without leaving a space. A CR LF pair
// counts as one break, and so does a CR alone.
INSTANTIATE_TEST_SUITE_P(Tags, HtmlPlainText,
    ::testing::Values(Case { "one<br>two", "one\ntwo" }, Case { "one<BR/>two<br />three", "one\ntwo\nthree" },
        Case { "<b>bold</b> and <i>it</i>", "bold and it" },
        Case { "<font color='#ff0000'>red</font><p>x</p>", "redx" }, Case { "a <span class=\"k\">b</span>", "a b" },
        Case { "x<!-- note -->y", "xy" }, Case { "line\r\nnext\rlast", "line\nnext\nlast" }));

// A tag that never closes swallows the rest of the text, and one that does runs to the next '>',
// so "a<b<i>c" loses "<b<i>" as a single tag. A '<' followed by a space, by another '<' or by
// nothing is text.
INSTANTIATE_TEST_SUITE_P(BrokenMarkup, HtmlPlainText,
    ::testing::Values(Case { "Hello <b", "Hello " }, Case { "a</i", "a" }, Case { "a<b<i>c", "ac" },
        Case { "<<b>>x", "<>x" }, Case { "1 < 2 > 0", "1 < 2 > 0" }, Case { "x<", "x<" },
        Case { "</b></i></b>text", "text" }, Case { "<unknown attr='1'>t</unknown>", "t" }));

TEST(HtmlStyles, BoldAndItalicRunsCoverTheirText)
{
    // In "abcdef" the runs are 1 to 3 bold, 3 to 4 both, and 5 to 6 italic, with the end
    // exclusive. The plain "a" and "e" get no run.
    auto parsed = HtmlParser::parse("a<b>bc<i>d</i></b>e<i>f</i>");
    ASSERT_EQ(HtmlParser::toUtf8(parsed.text), "abcdef");
    ASSERT_EQ(parsed.runs.size(), 3u);
    EXPECT_EQ(parsed.runs[0].start, 1u);
    EXPECT_EQ(parsed.runs[0].end, 3u);
    EXPECT_EQ(parsed.runs[0].style, FontStyle::Bold);
    EXPECT_EQ(parsed.runs[1].start, 3u);
    EXPECT_EQ(parsed.runs[1].style, FontStyle::BoldItalic);
    EXPECT_EQ(parsed.runs[2].start, 5u);
    EXPECT_EQ(parsed.runs[2].style, FontStyle::Italic);
}

TEST(HtmlStyles, UnclosedBoldRunsToTheEnd)
{
    auto parsed = HtmlParser::parse("x<b>yz");
    ASSERT_EQ(parsed.runs.size(), 1u);
    EXPECT_EQ(parsed.runs[0].start, 1u);
    EXPECT_EQ(parsed.runs[0].end, 3u);
}

// The literal below is split before "b" because b is a hex digit and would become part of the \x80
// escape.
TEST(HtmlUtf8, InvalidBytesBecomeReplacementCharacters)
{
    // A surrogate encoded in UTF-8 and a cut multi-byte sequence.
    EXPECT_EQ(HtmlParser::plain("a\xED\xA0\x80" "b\xC3"), u"a\uFFFD\uFFFD\uFFFDb\uFFFD");
    // Four valid bytes make one character outside the basic plane, which UTF-16 stores as a
    // surrogate pair.
    EXPECT_EQ(HtmlParser::plain("\xF0\x9F\x98\x80").size(), 2u);
}

}
