#pragma once

namespace talvani {

// Where a page picture goes: it fills the free height above the text panel with the book's
// reference ratio, and when that leaves it narrower than the stage it is widened, hiding at most
// what both the book-wide and the page's own allowances let go above the stage and behind the panel.
struct PictureFit {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    struct Input {
        double stageWidth = 0;
        double stageHeight = 0;
        double panelHeight = 0;
        // OriginalHeight ÷ OriginalWidth.
        double ratio = 1;
        double smallestCrop = 100;
        // Percentages of the picture's height; NaN when the page has no usable allowance.
        double cropUp = 0;
        double cropDown = 0;
    };

    static PictureFit Compute(Input const& in);
};

}
