/*
 * Sets texts into boxes at a size that suits them, in two ways. The ProcessTextBox methods
 * estimate a size from the old and new character counts, lay the text out and shrink it if its ink
 * leaves the box. GrowToFitFrom instead tries growing sizes on text already in place and measures
 * the height. Both take the font, and in part the direction, from the language fields of
 * GlobalVarContainer.
 */
#include "l10n/TextFitting.h"

#include "platform/Log.h"
#include "platform/text/Layout.h"
#include "state/GlobalVarContainer.h"

#include <cmath>

namespace talvani {

namespace {

using G = GlobalVarContainer;

enum class Form { ByName, GivenText };
enum class Alignment { AsBox, ForceLeft };

// Length in UTF-16 units of the text exactly as written, markup and line ends included.
size_t length16(std::string const& text)
{
    size_t n = 0;
    for (unsigned char c : text) {
        // Continuation bytes add nothing and a four-byte lead counts as a surrogate pair: "é" is
        // two bytes but gives 1, a four-byte emoji gives 2.
        if ((c & 0xC0) != 0x80)
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

void applySize(platform::TextBox& box, double size)
{
    platform::TextFormat f = box.currentFormat();
    f.size = size;
    f.font = G::LangDefaultFont;
    box.setTextFormat(f);
}

// Whether the letters of the laid-out text are drawn inside the box.
bool fits(platform::TextBox const& box)
{
    // Allow for rounding, and for the slant and weight that synthetic styles add.
    double const slack = 0.02 * box.currentFormat().size;
    auto const ink = box.laidOut().inkBounds();
    if (ink.empty())
        return true;
    return ink.x >= -slack && ink.y >= -slack && ink.right() <= box.boxWidth() + slack && ink.bottom() <= box.boxHeight() + slack;
}

// The estimate from character counts knows nothing of the script: Tamil or Thai letters are far
// wider and taller than Latin ones. Where it overflows, the size shrinks until the text fits.
void shrinkUntilItFits(platform::TextBox& box, platform::TextFormat f)
{
    constexpr double Step = 0.95;
    constexpr double Smallest = 4;
    if (box.boxWidth() <= 2 * platform::TextBox::Margin || box.boxHeight() <= 2 * platform::TextBox::Margin)
        return;
    // The next size is tested before it is applied, so shrinking never goes below 4: from 4.1 the
    // next would be 3.895, and the loop stops even if the text still overflows.
    while (!fits(box) && f.size * Step >= Smallest) {
        f.size *= Step;
        box.setTextFormat(f);
    }
}

void oneStep(platform::TextBox& box, std::string const& text, Form form, Alignment alignment)
{
    platform::TextFormat const current = box.currentFormat();
    // Reads the length and size the box has from its earlier text, so this comes before the new
    // text is set.
    double size = OneStepSize(box.length(), current.size, length16(text));
    if (form == Form::GivenText && size > 0.99 * box.boxHeight())
        size = 0.99 * box.boxHeight();

    platform::TextFormat f;
    f.size = size;
    f.color = current.color;
    f.align = alignment == Alignment::ForceLeft ? platform::TextAlign::Left : current.align;
    f.font = G::LangDefaultFont;

    box.setVerticalAlign(platform::VerticalAlign::Middle);
    bool const rtl = G::LangRightToLeft && alignment != Alignment::ForceLeft;
    box.setDirection(rtl ? platform::TextDirection::RightToLeft : platform::TextDirection::LeftToRight);
    box.setDefaultTextFormat(f);
    box.setText("");
    box.setHtmlText(text);
    shrinkUntilItFits(box, f);
    box.setEmbedFonts(G::LangEmbed);
    box.setAntiAlias(platform::AntiAlias::Advanced);
}

}

// For 20 characters at size 30 and 40 new ones, floor(600 / 40) is 15 and the result 18. With 10
// new ones the 60 is cut to 30, giving 36. A box that holds no text yields 0 for a non-empty text.
double OneStepSize(size_t currentLength, double currentSize, size_t newLength)
{
    double n = currentSize;
    if (newLength > 0)
        n = std::floor(static_cast<double>(currentLength) * currentSize / static_cast<double>(newLength));
    if (n > currentSize)
        n = currentSize;
    return n * 1.2;
}

void GlobalVarContainer::ProcessTextBox(platform::TextBox* Box)
{
    if (!Box) {
        platform::log("Missing - (no box)");
        return;
    }
    oneStep(*Box, GetStringFromLang(Box->name()), Form::ByName, Alignment::AsBox);
}

void GlobalVarContainer::ProcessTextBoxManual(platform::TextBox* Box, std::optional<std::string> const& ManualText, bool ForceLeft)
{
    if (!Box) {
        platform::log("Missing - (no box)");
        return;
    }
    if (!ManualText) {
        platform::log("Missing - " + Box->name());
        return;
    }
    oneStep(*Box, UpperFirst(*ManualText), Form::GivenText, ForceLeft ? Alignment::ForceLeft : Alignment::AsBox);
}

void GrowToFitFrom(platform::TextBox& box, double maxSize, FitOwner owner)
{
    double const target = 0.95 * box.boxHeight();
    double s = std::floor(maxSize * 0.5 + 0.5);
    applySize(box, s);
    // With maxSize 40 the trial sizes run 20, 23 and so on up to 44 if the text stays low;
    // stepping back gives 41, which is cut to 40. If 20 is already too tall, the result is 17.
    while (box.textHeight() < target && s < maxSize + 3) {
        s += 3;
        applySize(box, s);
    }
    s -= 3;
    if (s > maxSize)
        s = maxSize;
    applySize(box, s);
    box.setVerticalAlign(platform::VerticalAlign::Middle);
    if (owner != FitOwner::Book)
        return;
    box.setDirection(G::LangRightToLeft ? platform::TextDirection::RightToLeft : platform::TextDirection::LeftToRight);
    box.setEmbedFonts(G::LangEmbed);
    box.setAntiAlias(platform::AntiAlias::Advanced);
}

}
