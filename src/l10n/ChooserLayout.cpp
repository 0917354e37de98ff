#include "l10n/ChooserLayout.h"

#include <algorithm>

namespace talvani {

double ChooserLayout::centreY(size_t i) const
{
    return top + buttonHeight / 2 + static_cast<double>(i) * (buttonHeight + gap);
}

ChooserLayout ChooserLayout::Compute(Input const& in)
{
    double const W = in.stageWidth;
    double const H = in.stageHeight;
    double const n = static_cast<double>(in.count);
    double const room = W - 2 * in.margin;

    ChooserLayout out;
    out.gap = 0.03 * H;
    double b = std::max(0.07 * H, in.touchTarget);
    if (b * in.wideAspect > room) {
        out.shape = LanguageButtonShape::Tall;
        b = room / in.tallAspect;
    }
    // A long column gives up height down to the fingertip; a column longer still stands as it
    // is, centred, with its ends beyond the stage.
    if (n > 0) {
        double const fits = (H - 2 * in.margin - (n - 1) * out.gap) / n;
        b = std::max(std::min(b, fits), in.touchTarget);
    }
    out.buttonHeight = b;
    out.buttonWidth = b * (out.shape == LanguageButtonShape::Wide ? in.wideAspect : in.tallAspect);
    out.top = H / 2 - (n * (b + out.gap) - out.gap) / 2;
    return out;
}

}
