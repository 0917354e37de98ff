#pragma once

#include <cstddef>

namespace talvani {

enum class LanguageButtonShape { Wide, Tall };

// The column of language buttons: 7 % of the stage high and 3 % apart, centred, as drawn; a
// button grows to a fingertip where 7 % is less, and a stage too narrow for the wide button
// takes the two-row one across its width, so every name stays on the stage and large enough
// to read.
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
    double buttonHeight = 0;
    double buttonWidth = 0;
    double gap = 0;
    double top = 0;

    // The centre of button i, from the top.
    double centreY(size_t i) const;

    static ChooserLayout Compute(Input const& in);
};

}
