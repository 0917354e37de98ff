#include "l10n/ChooserLayout.h"

#include <algorithm>
#include <optional>

namespace talvani {

namespace {

// One way to place the buttons, if it gives every button a fingertip.
std::optional<ChooserLayout> tryLayout(ChooserLayout::Input const& in, size_t columns, LanguageButtonShape shape)
{
    double const W = in.stageWidth;
    double const H = in.stageHeight;
    ChooserLayout out;
    out.shape = shape;
    out.columns = columns;
    out.rows = (in.count + columns - 1) / columns;
    double const rows = static_cast<double>(out.rows);
    double const cols = static_cast<double>(columns);
    out.gap = 0.03 * H;
    out.columnGap = std::max(out.gap, in.margin);
    double const columnWidth = (W - 2 * in.margin - (cols - 1) * out.columnGap) / cols;
    double const aspect = shape == LanguageButtonShape::Wide ? in.wideAspect : in.tallAspect;
    double const byWidth = columnWidth / aspect;
    // The wide button keeps its drawn 7 % where it can; the two-row one spans its column.
    double b = shape == LanguageButtonShape::Wide ? std::min(std::max(0.07 * H, in.touchTarget), byWidth) : byWidth;
    double const room = H - 2 * in.margin;
    if (rows * b + (rows - 1) * out.gap > room)
        b = (room - (rows - 1) * out.gap) / rows;
    // A column a little too long closes its gaps to a third before it gives up height.
    if (b < in.touchTarget && rows > 1) {
        double const closer = (room - rows * in.touchTarget) / (rows - 1);
        if (closer >= out.gap / 3 && in.touchTarget <= byWidth) {
            out.gap = closer;
            b = in.touchTarget;
        }
    }
    if (b < in.touchTarget - 1e-9)
        return std::nullopt;
    out.buttonHeight = b;
    out.buttonWidth = b * aspect;
    out.top = H / 2 - (rows * (b + out.gap) - out.gap) / 2;
    out.left = W / 2 - (cols * (out.buttonWidth + out.columnGap) - out.columnGap) / 2;
    return out;
}

}

platform::Point ChooserLayout::centre(size_t i) const
{
    size_t const column = rows > 0 ? i / rows : 0;
    size_t const row = rows > 0 ? i % rows : 0;
    return { left + buttonWidth / 2 + static_cast<double>(column) * (buttonWidth + columnGap),
        top + buttonHeight / 2 + static_cast<double>(row) * (buttonHeight + gap) };
}

ChooserLayout ChooserLayout::Compute(Input const& in)
{
    for (size_t columns = 1; columns <= MostColumns; ++columns) {
        for (auto shape : { LanguageButtonShape::Wide, LanguageButtonShape::Tall }) {
            if (auto layout = tryLayout(in, columns, shape))
                return *layout;
        }
    }
    // Nothing gives a fingertip: one column of fingertip buttons, centred, its ends beyond the stage.
    ChooserLayout out;
    double const W = in.stageWidth;
    double const H = in.stageHeight;
    double const n = static_cast<double>(in.count);
    out.rows = in.count;
    out.gap = 0.03 * H;
    out.buttonHeight = in.touchTarget;
    out.shape = in.touchTarget * in.wideAspect <= W - 2 * in.margin ? LanguageButtonShape::Wide : LanguageButtonShape::Tall;
    out.buttonWidth = out.buttonHeight * (out.shape == LanguageButtonShape::Wide ? in.wideAspect : in.tallAspect);
    out.top = H / 2 - (n * (out.buttonHeight + out.gap) - out.gap) / 2;
    out.left = W / 2 - out.buttonWidth / 2;
    return out;
}

}
