/*
 * Compares PictureFit::Compute with placements worked out by hand for one stage size.
 */
#include "reader/PictureFit.h"

#include <gtest/gtest.h>

#include <cmath>

using talvani::PictureFit;

// The panel leaves 600 - 75 = 525 of height, and at full width a ratio of 0.75 makes the picture
// 750 high. Allowances of 10 and 15 percent of 750 add 187.5, giving 712.5 high and 950 wide, so x
// is 25 and y is -75. A book-wide limit of 10 adds only 75, shared 10 to 15, so y is -30. An
// allowance of 40 would pass full width, so the height stops at 750.
TEST(PictureFit, WorkedFitsOnAThousandBySixHundredStage)
{
    double const nan = std::nan("");
    struct Case {
        char const* name;
        double ratio;
        double smallestCrop;
        double up;
        double down;
        PictureFit expected;
    };
    std::vector<Case> cases = {
        { "both allowances large enough", 0.75, 25, 10, 15, { 25, -75, 950, 712.5 } },
        { "book-wide limit below the page's", 0.75, 10, 10, 15, { 100, -30, 800, 600 } },
        { "page without an allowance", 0.75, 25, 0, 0, { 150, 0, 700, 525 } },
        { "page whose allowance could not be read", 0.75, 25, nan, 15, { 150, 0, 700, 525 } },
        { "wide reference: sides cut, nothing hidden above or below", 0.5, 25, 10, 15, { -25, 0, 1050, 525 } },
        { "allowance only at the top", 0.75, 100, 40, 0, { 0, -225, 1000, 750 } },
        { "no page of the book may be cropped", 0.75, 0, 10, 15, { 150, 0, 700, 525 } },
    };
    for (auto const& c : cases) {
        PictureFit::Input in;
        in.stageWidth = 1000;
        in.stageHeight = 600;
        in.panelHeight = 75;
        in.ratio = c.ratio;
        in.smallestCrop = c.smallestCrop;
        in.cropUp = c.up;
        in.cropDown = c.down;
        PictureFit const fit = PictureFit::Compute(in);
        EXPECT_DOUBLE_EQ(fit.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(fit.y, c.expected.y) << c.name;
        EXPECT_DOUBLE_EQ(fit.width, c.expected.width) << c.name;
        EXPECT_DOUBLE_EQ(fit.height, c.expected.height) << c.name;
    }
}
