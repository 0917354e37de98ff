#pragma once

#include "platform/Geometry.h"

#include <cstddef>

namespace talvani {

enum class LanguageButtonShape { Wide, Tall };

// The language buttons: a centred column, 7 % of the stage high and 3 % apart, as drawn. A
// button grows to a fingertip where 7 % is less; a stage too narrow for the wide button takes the
// two-row one across its width; a column too long for the stage first closes its gaps, then
// stands in two or three columns, so every name stays on the stage and large enough to read.
struct ChooserLayout {
    struct Input {
        double stageWidth = 0;
        double stageHeight = 0;
        size_t count = 0;
        // Width ÷ height of the two buttons as drawn.
        double wideAspect = 1;
        double tallAspect = 1;
        double touchTarget = 0;
        double margin = 0;
    };

    LanguageButtonShape shape = LanguageButtonShape::Wide;
    size_t columns = 1;
    size_t rows = 0;
    double buttonHeight = 0;
    double buttonWidth = 0;
    double gap = 0;
    double columnGap = 0;
    double top = 0;
    double left = 0;

    // The centre of button i; buttons run down the first column, then down the next.
    platform::Point centre(size_t i) const;

    static ChooserLayout Compute(Input const& in);

    static constexpr size_t MostColumns = 3;
};

}
