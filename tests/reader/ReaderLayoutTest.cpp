/*
 * Checks the reader's layout arithmetic on plain numbers, with no book, runtime or clip behind it.
 * A helper turns a stage size, a DPI and a text size step into the layout's input; one Compute
 * call answers with the panel, text and button boxes, and that result then fits a picture of a
 * given ratio. Expected values are written as formulas or worked figures, in stage pixels. The
 * cases go from landscape as drawn, through picture cropping and the minimum font, to portrait and
 * the boundary between the two orientations.
 */
#include "platform/PhysicalSize.h"
#include "reader/ReaderLayout.h"

#include <gtest/gtest.h>

#include <array>

using talvani::PictureFit;
using talvani::ReaderLayout;
using talvani::ReaderOrientation;

namespace {

// The six panels as drawn: 1015 wide, largest text first.
std::array<ReaderLayout::Design, 6> const Drawn = { {
    { 1015, 188, 51 },
    { 1015, 145.95, 45 },
    { 1015, 107.25, 34 },
    { 1015, 75.55, 28 },
    { 1015, 43.15, 22 },
    { 1015, 28.8, 16 },
} };

// The step runs from 1, the largest text, to 6 and picks its row of Drawn by step - 1, so any
// other value would index outside the array. The picture ratio keeps its default; a test that
// depends on it sets it on the result.
ReaderLayout::Input stage(double w, double h, double dpi, int step)
{
    platform::PhysicalSize const physical(dpi);
    ReaderLayout::Input in;
    in.stageWidth = w;
    in.stageHeight = h;
    // A tenth of the width, cut to dpi pixels (one inch) and then raised to a touch target if it
    // is smaller. Before that last step, 1280 wide at 100 DPI gives 100 rather than 128, and 800
    // wide at 160 DPI gives 80.
    in.buttonSize = std::max(std::min(w / 10, dpi), physical.touchTarget());
    in.buttonGap = in.buttonSize / 5;
    in.touchTarget = physical.touchTarget();
    in.smallestFont = physical.smallestPageFont();
    in.step = step;
    in.design = Drawn[static_cast<size_t>(step - 1)];
    return in;
}

}

TEST(ReaderLayout, LandscapeWhereTheDrawnSizesSufficeIsExactlyAsDrawn)
{
    // At 100 DPI a 1280 × 800 stage already gives 3 mm capitals on the smallest step.
    for (int step = 1; step <= 6; ++step) {
        auto const in = stage(1280, 800, 100, step);
        auto const layout = ReaderLayout::Compute(in);
        double const B = in.buttonSize, G = in.buttonGap;
        EXPECT_EQ(layout.orientation, ReaderOrientation::Landscape);
        // The panel scales with the stage width: step 1 is 1280 × 188 / 1015, about 237 high, so
        // it starts near y 563.
        EXPECT_DOUBLE_EQ(layout.panel.height, 1280 * in.design.height / in.design.width) << step;
        EXPECT_DOUBLE_EQ(layout.panel.y, 800 - layout.panel.height) << step;
        EXPECT_DOUBLE_EQ(layout.lineScale, 1) << step;
        EXPECT_DOUBLE_EQ(layout.lineBoxWidth, in.design.width) << step;
        EXPECT_DOUBLE_EQ(layout.lineBoxHeight, in.design.height) << step;
        struct Button {
            platform::Rect box;
            platform::Rect drawn;
        };
        for (auto const& [box, drawn] : std::array<Button, 5> { {
                 { layout.back, { 0, 0, B, B } },
                 { layout.previous, { 0, 400 - B / 2, B, B } },
                 { layout.next, { 1280 - B, 400 - B / 2, B, B } },
                 { layout.smaller, { 1280 - 2 * G - 1.2 * B, 0, 0.6 * B, 0.6 * B } },
                 { layout.larger, { 1280 - 0.6 * B - 0.2 * G, 0, 0.6 * B, 0.6 * B } },
             } }) {
            EXPECT_NEAR(box.x, drawn.x, 1e-9);
            EXPECT_NEAR(box.y, drawn.y, 1e-9);
            EXPECT_NEAR(box.width, drawn.width, 1e-9);
            EXPECT_NEAR(box.height, drawn.height, 1e-9);
        }
    }
}

TEST(ReaderLayout, LandscapePicturesKeepTheWorkedFits)
{
    // The 1000 × 600 stage with a 75-high panel: the panel is drawn 1000 × 75 here.
    struct Case {
        double ratio, smallestCrop, up, down;
        PictureFit expected;
    };
    // The panel leaves 525 of 600. At ratio 0.75 the full width needs a height of 750, 225 too
    // much. The first case may hide 25% of 750, 187.5, split 10 to 15: 75 goes above the top edge,
    // the height is 712.5 and the width 950. A 10% limit hides 75, 30 of it above. Without
    // allowances the whole picture fits into 525. At ratio 0.5 the full width gives just 500, so
    // the height is filled and 25 is lost on each side.
    for (auto const& c : std::array<Case, 4> { {
             { 0.75, 25, 10, 15, { 25, -75, 950, 712.5 } },
             { 0.75, 10, 10, 15, { 100, -30, 800, 600 } },
             { 0.75, 25, 0, 0, { 150, 0, 700, 525 } },
             { 0.5, 25, 10, 15, { -25, 0, 1050, 525 } },
         } }) {
        auto in = stage(1000, 600, 100, 4);
        // A design as wide as the stage gives a panel of exactly 75, on which the figures above
        // rest. The assert ends the test if the minimum font has enlarged it.
        in.design = { 1000, 75, 40 };
        auto const layout = ReaderLayout::Compute(in);
        ASSERT_DOUBLE_EQ(layout.panel.height, 75);
        PictureFit::Input fit;
        fit.stageWidth = 1000;
        fit.stageHeight = 600;
        fit.ratio = c.ratio;
        fit.smallestCrop = c.smallestCrop;
        fit.cropUp = c.up;
        fit.cropDown = c.down;
        auto const got = layout.picture(fit);
        EXPECT_DOUBLE_EQ(got.x, c.expected.x);
        EXPECT_DOUBLE_EQ(got.y, c.expected.y);
        EXPECT_DOUBLE_EQ(got.width, c.expected.width);
        EXPECT_DOUBLE_EQ(got.height, c.expected.height);
    }
}

TEST(ReaderLayout, SmallStepsGrowToTheMinimumAndKeepTheirOrder)
{
    struct Case {
        double w, h, dpi;
        // Steps that stay exactly as drawn.
        int drawnUpTo;
    };
    for (auto const& c : std::array<Case, 3> { {
             { 1280, 800, 160, 4 },
             { 800, 480, 160, 0 },
             { 2340, 1080, 420, 0 },
         } }) {
        platform::PhysicalSize const physical(c.dpi);
        double larger = 0;
        for (int step = 1; step <= 6; ++step) {
            auto const layout = ReaderLayout::Compute(stage(c.w, c.h, c.dpi, step));
            // At 1280 wide, step 4 is drawn at 28 × 1280 / 1015, about 35.3 pixels, and must stay
            // there; step 5 would be about 27.7 and may be raised.
            double const drawnFont = Drawn[static_cast<size_t>(step - 1)].fontSize * c.w / 1015;
            EXPECT_GE(layout.fontPixels(), physical.smallestPageFont() - 1e-9) << c.w << " step " << step;
            if (step <= c.drawnUpTo) {
                EXPECT_DOUBLE_EQ(layout.fontPixels(), drawnFont) << c.w << " step " << step;
            }
            // Strictly smaller, because two steps raised to the same minimum would leave a text
            // size press that changes nothing.
            if (step > 1) {
                EXPECT_LT(layout.fontPixels(), larger) << c.w << " step " << step;
            }
            larger = layout.fontPixels();
            // The panel grows with its text, so the text still has its drawn room.
            EXPECT_NEAR(layout.panel.height, layout.lineBoxHeight * layout.lineScale * layout.clipScale, 1e-9);
            EXPECT_NEAR(layout.panel.bottom(), c.h, 1e-9);
        }
    }
}

TEST(ReaderLayout, PortraitShowsTheWholePictureAndTheTextBelowIt)
{
    for (auto const& [w, h, dpi] : std::array<std::array<double, 3>, 2> { { { 1080, 2340, 420 }, { 720, 1600, 320 } } }) {
        for (int step = 1; step <= 6; ++step) {
            auto in = stage(w, h, dpi, step);
            in.pictureRatio = 0.75;
            auto const layout = ReaderLayout::Compute(in);
            ASSERT_EQ(layout.orientation, ReaderOrientation::Portrait) << w;
            PictureFit::Input fit;
            fit.stageWidth = w;
            fit.stageHeight = h;
            fit.ratio = 0.75;
            // A page allowance never crops in portrait.
            fit.smallestCrop = 25;
            fit.cropUp = 10;
            fit.cropDown = 15;
            auto const picture = layout.picture(fit);
            EXPECT_DOUBLE_EQ(picture.x, 0);
            EXPECT_DOUBLE_EQ(picture.y, 0);
            EXPECT_DOUBLE_EQ(picture.width, w);
            EXPECT_DOUBLE_EQ(picture.height, w * 0.75);
            // On the 1080 × 2340 stage the picture is 810 high and the panel takes the remaining
            // 1530.
            EXPECT_DOUBLE_EQ(layout.panel.y, picture.height);
            EXPECT_DOUBLE_EQ(layout.panel.bottom(), h);
            // The text lies between the picture and the row of arrows along the bottom edge.
            double const textTop = layout.panel.y + layout.lineY * layout.clipScale;
            double const textBottom = textTop + layout.lineBoxHeight * layout.lineScale * layout.clipScale;
            EXPECT_GE(textTop, picture.height);
            EXPECT_LE(textBottom, layout.previous.y + 1e-9);
            // The line box is in drawn units; lineScale and clipScale together bring it to stage
            // pixels, where it must span the full width.
            EXPECT_NEAR(layout.lineBoxWidth * layout.lineScale * layout.clipScale, w, 1e-9);
            EXPECT_DOUBLE_EQ(layout.previous.bottom(), layout.next.bottom());
            EXPECT_GE(layout.previous.y, h / 2);
        }
    }
}

TEST(ReaderLayout, ANearlySquareUprightStageKeepsTheLandscapeLayout)
{
    // 1000 × 1050: below a whole 4:3 picture there is no room for the text and the arrows.
    auto const layout = ReaderLayout::Compute(stage(1000, 1050, 160, 4));
    // Being taller than wide is therefore not enough for portrait: the picture would take 750 of
    // the 1050.
    EXPECT_EQ(layout.orientation, ReaderOrientation::Landscape);
}
